// The online switch C_online: the quote-host dialog, the reload timer, and
// the fetch of the quote-order pages with its time-out.

#include <gtest/gtest.h>

#include "chart/chart_window_test.h"

#include <chrono>
#include <string>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/online_switch.h"
#include "chart/windows.h"
#include "common/dialog_protocol.h"
#include "common/records.h"
#include "common/stock_list.h"
#include "common/text_file.h"
#include "support/data_folder.h"
#include "support/http_server.h"
#include "support/scoped_platform.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui_support/harness.h"

namespace {

// Stands in for the quote-host dialog where the real one is not registered.
class QuoteHostDialog : public ui::Form {
public:
    QuoteHostDialog() : ui::Form("F_input91") {}
};

class OnlineSwitch : public ChartWindowTest {
protected:
    OnlineSwitch() {
        if (!ui::is_form_registered("F_input91")) ui::register_form<QuoteHostDialog>("F_input91");
        common::dialog_vars() = common::DialogVars{};
        folder.add_stock("1101", "台泥");
        folder.add_day_bars("1101", {{"A30102", 14, 14.5, 13.8, 14.1, 800}, {"A30103", 14.1, 15, 14, 14.8, 900}});
        set_source(data::exchange::DataSource::server);
    }
    // The dialog's answer: host and data mode, or cancel ("").
    static void answer_dialog(const std::string& host, const std::string& mode) {
        ui::test::on_modal("F_input91", [host, mode](ui::Form& f) {
            auto& dv = common::dialog_vars();
            dv.dlg_result = host;
            dv.dlg_result2 = mode;
            f.unload();
        });
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(OnlineSwitch, CancelledDialogLeavesTheChartOffline) {
    chart::f_pan& w = open();
    answer_dialog("", "");
    ui::test::click(w.C_online);
    EXPECT_EQ(common::dialog_vars().dlg_extra[1], "N");  // a day chart: no data-mode choice
    EXPECT_EQ(chart::chart_state().online_on, 0);
    EXPECT_FALSE(w.Timer4.running());
    EXPECT_EQ(w.C_online.back_color(), ui::colors::button_face);
}

TEST_F(OnlineSwitch, SwitchesOnWithTheDialogsAnswersAndOffOnTheNextClick) {
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    s.slot_count = 7;
    answer_dialog("2", "1");
    ui::test::click(w.C_online);
    EXPECT_EQ(s.online_on, -1);
    EXPECT_EQ(s.quote_host, 2);
    EXPECT_EQ(s.tick_resume, 1);
    EXPECT_EQ(s.slot_count, 0);
    EXPECT_TRUE(w.Timer4.running());
    EXPECT_EQ(w.Timer4.interval(), 5000);
    EXPECT_EQ(w.C_online.back_color(), ui::RGB(255, 255, 100));
    EXPECT_TRUE(w.C_online.enabled());

    ui::test::click(w.C_online);  // no dialog the second time
    EXPECT_EQ(s.online_on, 0);
    EXPECT_FALSE(w.Timer4.running());
    EXPECT_EQ(s.quote_host, 2);
    EXPECT_EQ(ui::test::modal_windows().size(), 1u);
}

TEST_F(OnlineSwitch, HostOneFetchesBothOrderPages) {
    test_support::HttpServer server;
    test_support::HttpReply listed;
    listed.body = "<td>1101</td>";
    test_support::HttpReply others;
    others.body = "<td>6488</td>";
    server.route("/rt/stk1000_1.htm", listed);
    server.route("/rt/stk2000_1.htm", others);
    common::RecordWriter setting;
    setting.text_line(server.url("/rt/"));
    setting.save((folder.data() / "online.inf").string());

    chart::f_pan& w = open();
    answer_dialog("1", "2");
    ui::test::click(w.C_online);
    EXPECT_EQ(server.hits("/rt/stk1000_1.htm"), 1);
    EXPECT_EQ(server.hits("/rt/stk2000_1.htm"), 1);
    EXPECT_NE(server.requests().at(0).find("?dmp="), std::string::npos);
    EXPECT_EQ(common::read_file_bytes((folder.root() / "sys2.inf").string()), "<td>6488</td>");
    EXPECT_EQ(chart::chart_state().feed.rt_busy, 0);
    EXPECT_EQ(chart::chart_state().online_on, -1);
    EXPECT_TRUE(w.C_online.enabled());
}

TEST_F(OnlineSwitch, APageThatDoesNotComeEndsTheWaitAtTheTimeOut) {
    test_support::HttpServer server;
    test_support::HttpReply slow;
    slow.body = "late";
    slow.delay = std::chrono::milliseconds{3000};
    server.route("/slow.htm", slow);
    chart::f_pan& w = open();
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(chart::fetch_rt_page(w, server.url("/slow.htm"), 1, std::chrono::milliseconds{200}));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds{2500});
    EXPECT_EQ(chart::chart_state().feed.rt_busy, 0);
    EXPECT_FALSE(chart::fetch_rt_page(w, server.url("/missing.htm"), 1));
}

}  // namespace
