// The online refresh end to end: the stock pages and the date page from a
// local page server, two five-minute slots on a remote test server; then the
// remote server goes away.

#include <gtest/gtest.h>

#include "chart/chart_window_test.h"

#include <memory>
#include <string>
#include <vector>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/online/slot_feed.h"
#include "chart/shell/f_pan.h"
#include "common/dialog_protocol.h"
#include "common/records.h"
#include "common/stock_list.h"
#include "data/remote/settings.h"
#include "support/http_server.h"
#include "support/pg_server.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace {

class OnlineFeed : public ChartWindowTest {
protected:
    static void SetUpTestSuite() { pg = new test_support::PgServer(); }
    static void TearDownTestSuite() {
        delete pg;
        pg = nullptr;
    }

    OnlineFeed() {
        common::dialog_vars() = common::DialogVars{};
        platform.clock.set(2024, 6, 27, 10, 2);
        folder.add_stock("2330", "台積電");
        folder.add_day_bars("2330", {{"B30625", 99, 101, 98, 99.5, 100}, {"B30626", 100, 101, 99, 100, 100}});
        folder.add_stock("1101", "台泥");
        folder.add_day_bars("1101", {{"B30626", 40, 41, 39, 40, 100}});
        auto& list = common::stock_list().stk_list;
        list[0] = "2330  台積電";
        list[1] = "2330  台積電";
        list[2] = "1101  台泥";

        // The pages: 2330 and 1101 lead the listed page of 1,000 cells.
        std::string listed = "<table><tr><td>2330</td><td>台積電</td><td>1101</td><td>台泥</td>";
        for (int k = 4; k < 1000; ++k) listed += "<td></td>";
        test_support::HttpReply page;
        page.body = listed + "</tr></table>";
        pages.route("/rt/stk1000_1.htm", page);
        page.body = "<td>6488</td><td>環球晶</td>";
        pages.route("/rt/stk2000_1.htm", page);
        page.body = "<html><head><title>2024/06/27 台積電(2330)</title></head></html>";
        pages.route("/quote/stock/2330", page);
        common::RecordWriter online;
        online.text_line(pages.url("/rt/"));
        online.text_line(pages.url("/quote/"));
        online.save(folder.file("online.inf").string());
        remote::save_server_settings(folder.file(remote::settings_file_name), {pg->settings()});

        // Two slots of the listed market: 2330 (open 100, high 101.5, low
        // 99.5, close 101, 500 lots) and 1101 (40 down to 39, 15 lots).
        pg->exec("delete from dbo.stock");
        pg->exec("insert into dbo.stock values (?, ?)", {"0627sd01", "10000/100/50/50/300/0/0/4000/0/0/0/10/0/0/"});
        pg->exec("insert into dbo.stock values (?, ?)", {"0627sd02", "10000/150/0/100/200/0/0/4000/0/100/0/5/0/0"});
        pg->exec("insert into dbo.stock values (?, ?)", {"0627td01", "5000/0/0/0/1/0/0/"});

        set_frame_layout();
        app::shell().side_panel_w = 6900;
        app::shell().grid_area_h = 10000;
    }

    static void go_online(chart::f_pan& w, const std::string& mode = "2") {
        ui::test::on_modal("F_input91", [mode](ui::Form& f) {
            auto& dv = common::dialog_vars();
            dv.dlg_result = "1";
            dv.dlg_result2 = mode;
            f.unload();
        });
        ui::test::click(w.C_online);
    }

    static test_support::PgServer* pg;
    test_support::HttpServer pages;
};

test_support::PgServer* OnlineFeed::pg = nullptr;

TEST_F(OnlineFeed, TodaysBarAndTheQuoteGridComeFromTheSlotsAndALostServerIsToldOnceLeavingTheChart) {
    chart::f_pan& w = open();
    w.move(0, 0, 24000, 11000);
    w.Timer5.tick();
    chart::ChartState& s = chart::chart_state();
    ASSERT_EQ(s.day_count, 2);

    go_online(w);
    ASSERT_EQ(s.online_on, -1);
    EXPECT_EQ(s.feed.quotes.quote_count, 1001);
    EXPECT_EQ(s.quote_date, "1130627");
    EXPECT_EQ(s.slot_count, 2);
    EXPECT_EQ(s.today_bar, (std::array<float, 8>{1130627, 100, 101.5f, 99.5f, 101, 1, 2330, 500}));

    // The chart's newest day is today's bar, also in the day table.
    ASSERT_EQ(s.day_count, 3);
    EXPECT_EQ(s.day_series(3, chart::col::date), 1130627);
    EXPECT_EQ(s.day_series(3, chart::col::close), 101);
    EXPECT_EQ(s.day_series(3, chart::col::high), 101.5f);
    {
        auto user = folder.open(db::Database::user);
        auto r = user.query("select stk_c, stk_diff, stk_qty from \"2330\" where stk_date = 'B30627'");
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.real("stk_c"), 101);
        EXPECT_EQ(r.real("stk_diff"), 1);
        EXPECT_EQ(r.real("stk_qty"), 500);
    }

    ui::test::click(w.C_stk_onl);
    ASSERT_EQ(w.MSF1.rows(), 3);
    EXPECT_EQ(ui::test::cell(w.MSF1, 1, 0), "2330 台積電");
    EXPECT_EQ(ui::test::cell(w.MSF1, 1, 1), "101");
    EXPECT_EQ(ui::test::cell(w.MSF1, 1, 3), "1.00%");
    EXPECT_EQ(ui::test::cell(w.MSF1, 2, 0), "1101 台泥");
    EXPECT_EQ(ui::test::cell(w.MSF1, 2, 2), "▽ 1.00");
    EXPECT_FALSE(w.L_online_msg.visible());

    // A third slot arrives: the next tick of the online timer takes it.
    pg->exec("insert into dbo.stock values (?, ?)", {"0627sd03", "10100/100/0/50/50/0/0/3900/0/0/0/1/0/0/"});
    w.Timer4.tick();
    EXPECT_EQ(s.slot_count, 3);
    EXPECT_EQ(s.day_series(3, chart::col::close), 101.5f);
    EXPECT_EQ(ui::test::cell(w.MSF1, 1, 1), "101.5");

    // The server goes away: the status line says so, once and without a
    // message box, and the chart keeps what it shows.
    pg->stop();
    w.Timer4.tick();
    w.Timer4.tick();
    EXPECT_TRUE(w.L_online_msg.visible());
    EXPECT_EQ(w.L_online_msg.caption(), chart::kSlotLinkFault);
    EXPECT_TRUE(ui::test::messages().empty());
    EXPECT_EQ(s.day_count, 3);
    EXPECT_EQ(s.day_series(3, chart::col::close), 101.5f);
    EXPECT_EQ(s.today_bar[4], 101.5f);
    EXPECT_EQ(ui::test::cell(w.MSF1, 1, 1), "101.5");
    pg->start();
}

TEST_F(OnlineFeed, InAMinutePeriodTodaysRowsFollowTheSlotsAndSurviveALostServer) {
    folder.add_min_bars("2330", {{"B30626", "1325", 99, 99, 99, 99, 5}, {"B30627", "0900", 1, 1, 1, 1, 1}});
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    s.period_mode = 5;
    go_online(w, "1");  // continue after the stored rows
    ASSERT_EQ(s.online_on, -1);

    auto rows = [&] {
        std::vector<std::string> out;
        auto c = folder.open(db::Database::minuate);
        auto r = c.query("select stk_date, stk_hhmm, stk_c, qty from \"2330\" order by stk_date, stk_hhmm");
        while (r.next())
            out.push_back(r.text("stk_date") + " " + r.text("stk_hhmm") + " " + r.text("stk_c") + " " + r.text("qty"));
        return out;
    };
    // The stored "0900" (perhaps incomplete) is written again from its slot.
    const std::vector<std::string> want{"B30626 1325 99 5", "B30627 0900 100 300", "B30627 0905 101 200"};
    EXPECT_EQ(rows(), want);
    EXPECT_EQ(s.tick_resume, 1);
    ASSERT_EQ(s.onstk_count, 1);
    EXPECT_EQ(s.onstk_pts[1][0], 2330);

    pg->stop();
    w.Timer4.tick();
    EXPECT_EQ(w.L_online_msg.caption(), chart::kSlotLinkFault);
    EXPECT_EQ(rows(), want);
    pg->start();
}

}  // namespace
