// The stock intraday viewer driven as a user drives it, with a fake intraday
// program answering through the mailbox.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <thread>

#include "chart/chart_state.h"
#include "screens/intraday/f_detail.h"
#include "screens/intraday/fake_intraday.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "ui/dialogs.h"
#include "ui/timer.h"
#include "ui_support/harness.h"

namespace {

using screens::intraday::F_detail;
using namespace std::chrono_literals;

// One day of 2330 against a reference of 100 (limits 110 and 90): time,
// price, lots, side, bid, ask.
constexpr const char* kTrades =
    "insert into \"2330\" (stk_date, stk_time, ok_price, qty, bs, con_buy, con_sale) values "
    "('A41217','090030',100,10,1,99.5,100),"
    "('A41217','090130',101,600,1,100.5,101),"
    "('A41217','091000',102,300,-1,102,102.5),"
    "('A41217','100000',110,50,1,109.5,110),"
    "('A41217','110000',104,5,0,103.5,104),"
    "('A41217','120000',103,120,-1,103,103.5),"
    "('A41217','131500',104,250,1,103.5,104),"
    "('A41217','133000',104,99,-1,104,104.5),"
    "('A41216','100000',90,1,1,90,90);\n";

class DetailTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;

    void SetUp() override {
        screens::register_windows();
        chart::chart_state().detail_stk.clear();
        intraday_test::install_intraday_programs(folder.data());
        folder.add_stock("2330", "台積電");
        folder.add_stock("1101", "台泥");
        folder.add_stock("000", "加權指數");
        folder.add_day_bars("2330", {{"A41215", 97, 99, 96, 98, 5000}, {"A41216", 99, 101, 98, 100, 4321}});
        folder.create_code_table(db::CodeTable::tick, "2330");
        folder.write_root_file("dtl_trades.sql", kTrades);
        answer("Y");
    }
    void answer(const std::string& ans) {
        folder.write_root_file("dtl_answer.sql",
                               intraday_test::answer_sql(ans, "'A41217','100','110','100','104','4','1434','100'"));
    }
    F_detail& open() {
        auto& w = ui::form<F_detail>();
        w.show();
        return w;
    }
    void query(F_detail& w, const std::string& entry) {
        w.T_stkno.set_text(entry);
        ui::test::click(w.C_start);
        for (int i = 0; i < 2000 && !std::filesystem::exists(folder.root() / "dtl_done"); ++i)
            std::this_thread::sleep_for(5ms);
        std::filesystem::remove(folder.root() / "dtl_done");
    }
    bool ran_program() { return std::filesystem::exists(folder.root() / "dtl_runs.log"); }
};

TEST_F(DetailTest, AQueryShowsTheDayInLabelsListSizesAndChart) {
    auto& w = open();
    EXPECT_NEAR(w.client_width(), 11085, 15);
    EXPECT_NEAR(w.client_height(), 7830, 15);
    EXPECT_FALSE(w.title.L_s0.visible());
    query(w, "2330");

    EXPECT_EQ(w.title.L_stkno.caption(), "2330");
    EXPECT_EQ(w.title.L_stkname.caption(), "台積電");
    EXPECT_EQ(w.L_date.caption(), "104/12/17");
    EXPECT_FLOAT_EQ(w.view.limit_up, 110);
    EXPECT_FLOAT_EQ(w.view.limit_down, 90);
    EXPECT_EQ(w.quote.L_h.caption(), "110");
    EXPECT_EQ(w.quote.L_h.back_color(), ui::colors::red) << "the high at the limit-up price";
    EXPECT_EQ(w.quote.L_h.fore_color(), ui::colors::white);
    EXPECT_EQ(w.quote.L_c.fore_color(), ui::colors::red);
    EXPECT_EQ(w.quote.L_o.fore_color(), ui::colors::black);
    EXPECT_EQ(w.quote.L_rate.caption(), "4.00%");
    EXPECT_EQ(w.L_vib.caption(), "10.00%");
    EXPECT_EQ(w.quote.L_qty.caption(), "1434");
    EXPECT_EQ(w.L_last_c.caption(), "100");
    EXPECT_EQ(w.L_last_qty.caption(), "4321");

    ASSERT_EQ(w.MSF.rows(), 9) << "the eight trades of the day under the header";
    EXPECT_EQ(ui::test::cell(w.MSF, 1, 0), "09:00:30");
    EXPECT_EQ(ui::test::cell(w.MSF, 1, 1), "99.5");
    EXPECT_EQ(w.MSF.cell_fore_color(1, 1), ui::RGB(0, 100, 0));
    EXPECT_EQ(w.MSF.cell_back_color(4, 3), ui::colors::red) << "a trade at the limit-up price";
    EXPECT_EQ(w.MSF.cell_fore_color(5, 4), ui::colors::black) << "lots of a trade of neither side";

    EXPECT_EQ(w.L_out.caption(), "910");
    EXPECT_EQ(w.L_in.caption(), "519");
    EXPECT_EQ(w.L_500_buy.caption(), "600");
    EXPECT_EQ(w.L_250_buy.caption(), "250");
    EXPECT_EQ(w.L_250_sale.caption(), "300");
    EXPECT_EQ(w.L_100_sale.caption(), "120");
    EXPECT_EQ(w.L_0_buy.caption(), "50") << "09:00:30 is in no bucket";
    EXPECT_EQ(w.L_0_sale.caption(), "99");

    const auto& v = w.view;
    // The price line holds 110 from 10:00 to 11:00; the busiest minute's bar
    // rises from the bottom; the bar of outer volume is orange from the left.
    EXPECT_EQ(ui::test::pixel(w.P_main, v.x_of_minute(90), v.y_of_price(110)), ui::RGB(0, 255, 0));
    EXPECT_EQ(ui::test::pixel(w.P_main, v.x_of_minute(1), v.chart_bottom - 30), ui::colors::red);
    EXPECT_EQ(ui::test::pixel(w.P_main, 50, 50), ui::colors::black);
    int grey = 0;
    for (double y = v.chart_top + 30; y < v.chart_bottom - 30; y += 15)
        grey += ui::test::pixel(w.P_main, v.x_of_minute(30), y) == ui::RGB(192, 192, 192);
    EXPECT_GT(grey, 50) << "the dotted line of 09:30";
    EXPECT_EQ(ui::test::pixel(w.P_inout, 200, 120), ui::RGB(255, 169, 83));
    EXPECT_EQ(ui::test::pixel(w.P_inout, 1850, 120), ui::RGB(0, 255, 0));
    ASSERT_TRUE(ui::test::save_png(w, QCoreApplication::applicationDirPath().toStdString() + "/f_detail.png"));
}

TEST_F(DetailTest, TheSwitchesAddBandsVolumeByPriceAndStopLines) {
    folder.insert(db::Database::comb, "pres", {{"stk_no", "2330"}, {"price", 95}, {"wt", 3}});
    folder.insert(db::Database::comb, "pres", {{"stk_no", "2330"}, {"price", 108}, {"wt", 0.6}});
    folder.insert(db::Database::comb, "pres", {{"stk_no", "2330"}, {"price", 110}, {"wt", 5}});
    auto& w = open();
    query(w, "2330");
    const auto& v = w.view;

    ui::test::click(w.C_pres);
    EXPECT_EQ(w.chip.L_chip.caption(), "[95.00] ") << "the band at the limit price is left out";
    EXPECT_EQ(ui::test::pixel(w.P_main, v.x_of_minute(200), v.y_of_price(95)), ui::RGB(0, 0, 192));
    EXPECT_EQ(w.T_stkno.text(), "2330");

    ui::test::click(w.C_sep);
    const double x = v.chart_right - 20;
    EXPECT_EQ(ui::test::pixel(w.P_main, x, v.y_of_price(102) - 20), ui::colors::blue) << "sold at 102";
    EXPECT_EQ(ui::test::pixel(w.P_main, x, v.y_of_price(104)), ui::RGB(0, 255, 255))
        << "drawn by xor over the price line";

    w.P_main.set_recording(true);
    ui::test::click(w.C_sar);
    EXPECT_TRUE(w.title.L_s0.visible());
    auto c = folder.open(db::Database::minuate);
    EXPECT_EQ(c.scalar("select count(*) from \"2330\" where stk_date = 'A41217'")->as_integer(), 54);
    ASSERT_EQ(w.half_hour_bars.size(), 9u);
    int stop_segments = 0;
    for (const auto& r : w.P_main.records())
        if (r.op == ui::DrawOp::line && r.color == ui::colors::red && r.y1 == r.y2 && r.x2 - r.x1 > 500)
            ++stop_segments;
    EXPECT_EQ(stop_segments, 5) << "the half hours from the fifth on have a stop";
    EXPECT_EQ(w.title.L_s0.caption().substr(0, 5), "S0 = ");

    ui::test::click(w.C_sar);
    EXPECT_FALSE(w.title.L_s0.visible());
}

TEST_F(DetailTest, BadEntriesAndFailedAnswersLeaveTheShownDay) {
    auto& w = open();
    struct Case {
        const char* entry;
        bool message;
    };
    for (const Case& c : {Case{"", true}, Case{"2", true}, Case{"zz", true}, Case{"000", false}}) {
        if (c.message) ui::test::answer_next_message(ui::Button::ok);
        w.T_stkno.set_text(c.entry);
        ui::test::click(w.C_start);
        if (c.message) {
            EXPECT_EQ(ui::test::messages().back().text, "股票代號錯誤!!") << c.entry;
        }
        EXPECT_TRUE(w.C_start.enabled()) << c.entry;
    }
    EXPECT_EQ(ui::test::messages().size(), 3u) << "the index ends the query without a message";
    EXPECT_FALSE(ran_program());

    query(w, "2330");
    answer("E");
    ui::test::answer_next_message(ui::Button::ok);
    query(w, "台泥");
    EXPECT_EQ(ui::test::messages().back().text, "資料傳輸錯誤!!");
    EXPECT_EQ(ui::test::messages().back().title, "錯誤訊息");
    EXPECT_EQ(w.title.L_stkno.caption(), "2330");
    EXPECT_EQ(w.title.L_stkname.caption(), "台積電") << "the name is shown only with its day";
    EXPECT_EQ(w.view.shown_stk, "2330");
}

TEST_F(DetailTest, InputIsBlockedWhileWaitingAndCancelEndsTheWait) {
    std::filesystem::remove(folder.root() / "dtl_answer.sql");
    auto& w = open();
    bool seen = false;
    const auto look = [&] {
        seen = true;
        EXPECT_TRUE(w.waiting());
        EXPECT_FALSE(w.T_stkno.enabled());
        EXPECT_FALSE(w.C_sar.enabled());
        EXPECT_FALSE(w.C_start.enabled());
        EXPECT_TRUE(w.C_cancel.visible());
        ui::test::click(w.C_cancel);
    };
    ui::run_later(look);
    query(w, "2330");
    EXPECT_TRUE(seen);
    EXPECT_FALSE(w.waiting());
    EXPECT_TRUE(w.T_stkno.enabled());
    EXPECT_TRUE(w.C_start.enabled());
    EXPECT_FALSE(w.C_cancel.visible());
    EXPECT_EQ(w.title.L_stkno.caption(), "0000") << "nothing was shown";
}

TEST_F(DetailTest, AStockHandedByTheChartIsQueriedAtOnce) {
    chart::chart_state().detail_stk = "2330";
    auto& w = open();
    for (int i = 0; i < 2000 && w.title.L_stkno.caption() != "2330"; ++i) {
        ui::do_events();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(w.title.L_stkno.caption(), "2330");
    EXPECT_TRUE(chart::chart_state().detail_stk.empty());
    for (int i = 0; i < 2000 && !std::filesystem::exists(folder.root() / "dtl_done"); ++i)
        std::this_thread::sleep_for(5ms);
}

}  // namespace
