#pragma once
// The alert radar windows' fixture: stock 2330 with 100 weekday bars from
// 2 January 2018 (also the trading calendar), names for 2330 and 1101, and
// the date and stock pickers scripted through ui::test::on_modal.

#include <string>
#include <vector>

#include "app/f_monview.h"
#include "app/shell_state.h"
#include "common/dialog_protocol.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace alert_radar_test {

// Stands in for the stock picker: the test's script answers for it.
class StockPickerStandIn : public ui::Form {
public:
    StockPickerStandIn() : ui::Form("F_sel_stock2") {}
};

class AlertRadarTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;
    std::vector<std::string> keys = test_support::weekday_keys({2018, 1, 2}, 100);

    void SetUp() override {
        screens::register_windows();
        if (!ui::is_form_registered("F_monview")) ui::register_form<app::F_monview>("F_monview");
        if (!ui::is_form_registered("F_sel_stock2")) ui::register_form<StockPickerStandIn>("F_sel_stock2");
        app::shell().sugest_stk.clear();
        app::shell().sugest_date.clear();
        folder.add_stock("2330", "台積電");
        folder.add_stock("1101", "台泥");
        // Day k: open 50 + k % 7, close 1.5 below, equal to or above the open
        // by k % 3, shadows 1 beyond the body, volume rising by 50 a day.
        std::vector<test_support::day_bar> bars;
        for (int k = 0; k < 100; ++k) {
            const double o = 50 + k % 7, c = o + (k % 3 - 1) * 1.5;
            bars.push_back({keys[k], o, std::max(o, c) + 1, std::min(o, c) - 1, c, 1000.0 + 50 * k, c - 50});
        }
        folder.add_day_bars("2330", bars);
    }
    void add_alert(const std::string& code, const std::string& date, int star, const std::string& msg) {
        folder.insert(db::Database::comb, "sugest",
                      {{"stk_no", code}, {"stk_date", date}, {"star", star}, {"msg", msg}});
    }
    static void pick_date(const std::string& shown) {
        ui::test::on_modal("F_monview", [shown](ui::Form& f) {
            f.unload();
            common::dialog_vars().picked_date = shown;
        });
    }
    static void pick_stock(const std::string& text) {
        ui::test::on_modal("F_sel_stock2", [text](ui::Form& f) {
            common::dialog_vars().picked_stk = text;
            f.unload();
        });
    }
};

}  // namespace alert_radar_test
