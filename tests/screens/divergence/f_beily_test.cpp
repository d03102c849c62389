// The divergence scan window driven as a user drives it over a small market:
// a scan, its stop, the chart of a hit (probed by pixels), saving, exporting,
// the date and the parameter checks.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "common/stock_list_file.h"
#include "screens/divergence/divergence_fixture.h"
#include "screens/divergence/f_beily.h"
#include "screens/windows.h"
#include "support/scoped_platform.h"
#include "ui/dialogs.h"
#include "ui/timer.h"
#include "ui_support/harness.h"

namespace screens::divergence {
namespace {

constexpr ui::Color kMagenta = ui::RGB(255, 0, 255);
constexpr ui::Color kNavy = ui::RGB(0, 0, 128);
constexpr ui::Color kRed = ui::RGB(255, 0, 0);
constexpr ui::Color kGreen = ui::RGB(0, 192, 0);
constexpr ui::Color kLevel = ui::RGB(192, 192, 192);
constexpr ui::Color kSeparator = ui::RGB(96, 96, 96);
constexpr ui::Color kFlatBody = ui::RGB(255, 255, 192);

const std::vector<std::string> kAllHits{"1216 統一  上漲背離", "1301 台塑  下跌背離"};

class BeilyTest : public ui::test::WindowTest {
protected:
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    std::string last_key;

    BeilyTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        const auto peak = divergence_test::peak_days();
        last_key = peak.back().date;
        std::vector<test_support::day_bar> rising, flat;
        for (int d = 1; d <= 60; ++d) {
            const double c = 100 + d * 0.5;
            rising.push_back({peak[std::size_t(d - 1)].date, c - 0.2, c + 0.3, c - 0.4, c, 1000});
            flat.push_back({peak[std::size_t(d - 1)].date, 30, 30, 30, 30, 1000});
        }
        const std::vector<std::pair<const char*, const char*>> stocks{
            {"1216", "統一"}, {"1301", "台塑"}, {"1402", "遠東新"}, {"2330", "台積電"}, {"2412", "中華電"}};
        for (const auto& [code, name] : stocks) {
            folder.add_stock(code, name);
            folder.add_alldata(code, {{last_key, 50, 50, 50, 50, 1000}});
        }
        folder.add_day_bars("1216", peak);
        folder.add_day_bars("1301", divergence_test::trough_days());
        folder.add_day_bars("2330", rising);
        folder.add_day_bars("2412", flat);  // 1402 has no day table
    }
    ~BeilyTest() override {
        common::dialog_vars() = common::DialogVars{};
        common::stock_list() = common::StockList{};
    }

    F_beily& open() { return static_cast<F_beily&>(ui::show_form("F_beily")); }
    static std::vector<std::string> rows(const ui::ListBox& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.list_count(); ++i) out.push_back(list.list(i));
        return out;
    }
    static bool any_pixel(const ui::Canvas& c, double x, double y, ui::Color colour, int reach = 2) {
        for (int px = c.pixel_x(x) - reach; px <= c.pixel_x(x) + reach; ++px)
            for (int py = c.pixel_y(y) - reach; py <= c.pixel_y(y) + reach; ++py)
                if (ui::test::pixel_at(c, px, py) == colour) return true;
        return false;
    }
};

TEST_F(BeilyTest, ScansTheLatestDateAndChartsAClickedHit) {
    F_beily& w = open();
    EXPECT_NEAR(w.client_width(), 15255, 15);
    EXPECT_NEAR(w.client_height(), 9975, 15);
    EXPECT_NEAR(w.P_main_m.width(), 11835, 15);
    EXPECT_EQ(w.scan_date, last_key);
    EXPECT_EQ(w.C_date.caption(), "1070326");
    EXPECT_TRUE(w.Opt_day.value() && w.Opt_kd.value() && w.Chk_stkc.checked() && w.Chk_qty.checked());
    EXPECT_EQ(w.L_time.caption(), "100");
    for (const ui::Label* l : {&w.L_stk_date, &w.L_stk_o, &w.L_stk_h, &w.L_stk_l, &w.L_stk_c, &w.L_stk_diff})
        EXPECT_EQ(l->caption(), "") << "no bar is read out before a stock is drawn";

    ui::test::click(w.C_start);
    EXPECT_EQ(rows(w.List1), kAllHits);
    EXPECT_EQ(w.L_msg.caption(), "搜尋完成!!");
    EXPECT_TRUE(w.C_start.enabled());
    EXPECT_EQ(w.hit_count, 2);
    EXPECT_EQ(w.hit_dates, (std::vector<std::string>{"", "1070308", "1070308"}));
    EXPECT_EQ(w.hit_dirs, (std::vector<int>{0, 1, 0}));

    ui::test::choose(w.List1, 0);
    EXPECT_EQ(w.sel_text, "1216 統一  ");  // the first 9 characters of the row
    EXPECT_EQ(w.L_pt.caption(), "KD");
    EXPECT_EQ(w.L_date.caption(), "107/03/26");
    EXPECT_EQ(w.L_stk.caption(), "1216 統一  ");
    EXPECT_EQ(w.L_stk_date.caption(), "日期: 1070326");
    EXPECT_EQ(w.L_stk_h.caption(), "最高: 61");
    EXPECT_EQ(w.L_stk_c.caption(), "收盤: 58");
    EXPECT_EQ(w.L_stk_diff.caption(), "漲跌: -1.7");

    const ChartTable t = chart_table(w.chart_work, Period::day);
    const ChartScale sc = chart_scale(t, Indicator::kd, w.P_main_m.width(), w.P_main_m.height(), w.P_qty_m.height());
    EXPECT_FLOAT_EQ(sc.bar_step, 194.75f);
    EXPECT_EQ(sc.slot_x[60], 11540);
    // The highest high sits 0.075 / 1.15 of the height below the top.
    EXPECT_NEAR(sc.y(61, 5835), 5835 * 0.075 / 1.15, 1);
    EXPECT_NEAR(sc.yi(50), 1338, 1);

    const double h = w.P_main_m.height();
    const double half = sc.body_width / 2;
    auto x_mid = [&](int slot) { return sc.slot_x[std::size_t(slot)] + half; };
    // The magenta line from the peak of day 48 to the newest high, above the candles between.
    EXPECT_TRUE(any_pixel(w.P_main_m, (x_mid(48) + x_mid(60)) / 2, (sc.y(60.5f, h) + sc.y(61, h)) / 2, kMagenta));
    EXPECT_TRUE(any_pixel(w.P_qty_m, (x_mid(48) + x_mid(60)) / 2, (sc.yi(t.slot[48].ind) + sc.yi(t.slot[60].ind)) / 2,
                          kMagenta));
    // Red rising candles, the newest green one, the navy K line and the grey 50 level.
    EXPECT_EQ(ui::test::pixel(w.P_main_m, x_mid(47), sc.y(t.slot[47].close - 0.1f, h)), kRed);
    EXPECT_EQ(ui::test::pixel(w.P_main_m, sc.slot_x[60] + 20, sc.y(59, h)), kGreen);
    EXPECT_TRUE(any_pixel(w.P_qty_m, x_mid(30), sc.yi(t.slot[30].ind), kNavy));
    EXPECT_EQ(ui::test::pixel(w.P_qty_m, 20, sc.yi(50)), kLevel);
    // February begins at slot 23: a separator 30 twips left of it, down to the bottom.
    EXPECT_TRUE(any_pixel(w.P_main_m, sc.slot_x[23] - 30, h - 100, kSeparator, 1));
    ASSERT_TRUE(ui::test::save_png(w, QCoreApplication::applicationDirPath().toStdString() + "/f_beily.png"));

    // A falling divergence joins the lows.
    ui::test::choose(w.List1, 1);
    const ChartTable t2 = chart_table(w.chart_work, Period::day);
    const ChartScale sc2 = chart_scale(t2, Indicator::kd, w.P_main_m.width(), h, w.P_qty_m.height());
    EXPECT_TRUE(any_pixel(w.P_main_m, (x_mid(48) + x_mid(60)) / 2,
                          (sc2.y(t2.slot[48].low, h) + sc2.y(t2.slot[60].low, h)) / 2, kMagenta));
}

TEST_F(BeilyTest, DuringAScanTheSettingsAreLockedAndAChartLeavesTheScanAlone) {
    F_beily& w = open();
    bool settings_locked = false, stop_live = false;
    ui::run_later([&] {
        settings_locked = !w.C_date.enabled() && !w.T_KD.enabled() && !w.Opt_macd.enabled() && !w.C_del.enabled() &&
                          !w.C_save.enabled() && !w.C_start.enabled();
        stop_live = w.C_stop.enabled();
        ui::test::choose(w.List1, 0);  // the first stock's hit, charted mid-scan
    });
    ui::test::click(w.C_start);
    EXPECT_TRUE(settings_locked);
    EXPECT_TRUE(stop_live);
    EXPECT_EQ(w.L_stk.caption(), "1216 統一  ");
    EXPECT_EQ(rows(w.List1), kAllHits);
    EXPECT_TRUE(w.C_date.enabled() && w.T_KD.enabled() && w.C_save.enabled());

    // 中止 ends the scan before the next stock, keeping what it found.
    ui::run_later([&] { ui::test::click(w.C_stop); });
    ui::test::click(w.C_start);
    EXPECT_EQ(rows(w.List1), std::vector<std::string>{kAllHits[0]});
    EXPECT_EQ(w.L_msg.caption(), "搜尋完成!!");
    EXPECT_EQ(w.hit_count, 1);
}

TEST_F(BeilyTest, ResultsAreSavedAndExportedEvenAfterTheListIsCleared) {
    F_beily& w = open();
    for (ui::CommandButton* b : {&w.C_save, &w.C_exp}) {
        ui::test::answer_next_message(ui::Button::ok);
        ui::test::click(*b);
        EXPECT_EQ(ui::test::messages().back().text, "無任何股票!!");
        EXPECT_EQ(ui::test::messages().back().title, "注意");
    }

    ui::test::click(w.C_start);
    ui::test::click(w.C_del);
    EXPECT_EQ(w.List1.list_count(), 0);

    std::string proposed;
    ui::test::on_modal("F_save_stock", [&](ui::Form& f) {
        proposed = common::dialog_vars().file_dlg_path;
        common::dialog_vars().file_dlg_path = "C:\\tovek\\div.sel";
        f.unload();
    });
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_save);
    EXPECT_EQ(proposed, "0326_KD指標背離");
    EXPECT_EQ(ui::test::messages().back().text, "存檔完畢");
    EXPECT_EQ(common::read_stock_list(folder.file("div.sel").string()),
              (std::vector<std::string>{"1216 統一", "1301 台塑"}));

    auto& list = common::stock_list().stk_list;
    list[3] = "old";
    list[1401] = "kept";
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_exp);
    EXPECT_EQ(ui::test::messages().back().text, "匯出完成!");
    EXPECT_EQ(list[0], "1216 統一");
    EXPECT_EQ(list[1], "1216 統一");
    EXPECT_EQ(list[2], "1301 台塑");
    EXPECT_EQ(list[3], "");
    EXPECT_EQ(list[1401], "kept");
}

TEST_F(BeilyTest, DatesAndParametersAreCheckedBeforeAScan) {
    F_beily& w = open();
    ui::test::on_modal("F_monview", [](ui::Form& picker) {
        common::dialog_vars().picked_date = "1070309";
        picker.unload();
    });
    ui::test::click(w.C_date);
    EXPECT_EQ(w.C_date.caption(), "1070309");
    EXPECT_EQ(w.scan_date, "A70309");
    ui::test::on_modal("F_monview", [](ui::Form& picker) { picker.unload(); });
    ui::test::click(w.C_date);
    EXPECT_EQ(w.scan_date, "A70309");

    w.Slider1.set_value(60);
    EXPECT_EQ(w.L_time.caption(), "60");

    ui::test::answer_next_message(ui::Button::ok);
    w.T_KD.set_text("9a");
    ui::test::type(w.T_KD, "\r");
    EXPECT_EQ(ui::test::messages().back().text, "KD參數必須為數字!!");

    // A period that is no whole number above 0 starts nothing.
    for (const char* text : {"", "0", "99999"}) {
        w.T_KD.set_text(text);
        ui::test::answer_next_message(ui::Button::ok);
        ui::test::click(w.C_start);
        EXPECT_EQ(ui::test::messages().back().text, "KD參數必須為數字!!") << text;
        EXPECT_EQ(w.L_msg.caption(), "") << text;
    }
    // The periods of the other indicators are not needed for KD.
    w.T_KD.set_text("9");
    w.T_rsi.set_text("");
    ui::test::click(w.C_start);
    EXPECT_EQ(w.L_msg.caption(), "搜尋完成!!");
}

TEST_F(BeilyTest, FlatAndMissingStocksChartWithoutDividingByZero) {
    F_beily& w = open();
    w.scan_ind = "macd";
    w.sel_text = "2412 中華電";
    w.draw_stk_chart(0);
    const ChartTable t = chart_table(w.chart_work, Period::day);
    const ChartScale sc = chart_scale(t, Indicator::macd, w.P_main_m.width(), w.P_main_m.height(), w.P_qty_m.height());
    const double h = w.P_main_m.height();
    // Every price 30 and every DIF 0: both sit mid-pane.
    EXPECT_NEAR(sc.y(30, h), h / 2, 1);
    EXPECT_NEAR(sc.yi(0), w.P_qty_m.height() / 2 - 20, 1);
    EXPECT_TRUE(any_pixel(w.P_main_m, sc.slot_x[40] + 20, sc.y(30, h), kFlatBody, 1));
    EXPECT_TRUE(any_pixel(w.P_qty_m, sc.slot_x[40], sc.yi(0), kNavy, 1));
    EXPECT_EQ(w.L_stk_diff.caption(), "漲跌: 0.0");

    w.sel_text = "1402 遠東新";  // no day table
    w.draw_stk_chart(0);
    EXPECT_EQ(w.L_stk_date.caption(), "日期: 0");
    EXPECT_EQ(w.L_stk_c.caption(), "收盤: 0");
    EXPECT_EQ(w.L_stk_diff.caption(), "漲跌: 0.0");
}

}  // namespace
}  // namespace screens::divergence
