// The index-futures viewer driven as a user drives it, on a small market of
// contracts in the local databases.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>

#include "app/f_monview.h"
#include "common/dialog_protocol.h"
#include "screens/intraday/f_fex_detail.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace {

using namespace screens::intraday;
using namespace std::chrono;

constexpr ui::Color kPriceGreen = ui::RGB(0, 255, 0);

// Contract 201 on 103/12/17 against a previous close of 7000 (limits 7490
// and 6510): time, price, lots, side.
constexpr const char* kTrades201 =
    "insert into \"201\" (stk_date, stk_time, ok_price, qty, bs) values "
    "('A31217','084400',7000,5,1),"
    "('A31217','084500',7050,3,-1),"
    "('A31217','090530',7100,40000,1),"
    "('A31217','090530',7100,7,-1),"
    "('A31217','090530',7100,2,0),"
    "('A31217','100000',7490,10,1),"
    "('A31217','120000',6510,4,-1),"
    "('A31217','134459',7200,6,1),"
    "('A31217','134500',7210,8,1),"
    "('A31217','140000',7220,9,1),"
    "('A31216','090000',6990,1,1);\n";

class FexDetailTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;

    void SetUp() override {
        screens::register_windows();
        if (!ui::is_form_registered("F_monview")) ui::register_form<app::F_monview>("F_monview");
        folder.add_day_bars("222", {{"A31216", 6990, 7000, 6980, 7000, 100}, {"A31217", 7000, 7490, 6510, 7100, 200}});
        folder.add_stock("201", "台指01");
        folder.add_day_bars("201", {{"A31217", 7490, 7490, 6510, 7100, 1234, 100, {{"f_total", 56789}}}});
        folder.insert(db::Database::comb, "stkname", {{"stk_no", "301"}, {"stk_name", "電子03"}});
        folder.add_day_bars("301", {{"A31217", 300, 301, 299, 300, 5, 1}});
        folder.add_stock("501", "非金05");
        folder.add_day_bars("501", {{"A31217", 900, 910, 890, 905, 50, 5}});
        folder.add_day_bars("412", {{"A31216", 1, 1, 1, 1, 1}});  // no row on the newest day
        for (const char* code : {"201", "301", "501"}) folder.create_code_table(db::CodeTable::tick, code);
        folder.exec(db::Database::detail, kTrades201);
        folder.exec(db::Database::detail,
                    "insert into \"501\" (stk_date, stk_time, ok_price, qty, bs) values "
                    "('A31217','090000',900,3,1),('A31217','100000',905,4,0)");
        for (const auto& [hhmm, value] :
             {std::pair{"0900", 6000}, std::pair{"0901", 7000}, std::pair{"0902", 7010}, std::pair{"0905", 7050}})
            folder.insert(db::Database::comb, "day_class",
                          {{"stk_date", "A31217"}, {"stk_hhmm", hhmm}, {"cls_ms", value}});
        const std::pair<double, double> pres[] = {{7000, 3}, {7200, 1.5}, {7300, 1.49}, {7490, 5}};
        for (const auto& [price, wt] : pres)
            folder.insert(db::Database::comb, "pres", {{"stk_no", "201"}, {"price", price}, {"wt", wt}});
    }
    F_fex_detail& open() {
        auto& w = ui::form<F_fex_detail>();
        w.show();
        return w;
    }
    void choose(F_fex_detail& w, const std::string& code) {
        for (int i = 0; i < w.Combo1.list_count(); ++i)
            if (w.Combo1.list(i).substr(0, 3) == code) ui::test::choose(w.Combo1, i);
    }
};

TEST_F(FexDetailTest, OpeningListsTheContractsAndAQueryShowsTheDay) {
    auto& w = open();
    EXPECT_NEAR(w.client_width(), 10455, 15);
    EXPECT_NEAR(w.client_height(), 7350, 15);
    ASSERT_EQ(w.Combo1.list_count(), 3);
    EXPECT_EQ(w.Combo1.list(0), "201 台指01");
    EXPECT_EQ(w.Combo1.list(1), "301") << "no name row in user.fan: the code alone";
    EXPECT_EQ(w.Combo1.text(), "201 台指01");
    EXPECT_EQ(w.C_date.caption(), "1031217");
    EXPECT_EQ(w.L_date.caption(), "103 / 12 / 17");
    EXPECT_EQ(w.title.L_stkno.caption(), "0000");
    EXPECT_EQ(w.quote.L_o.caption(), "-");
    EXPECT_EQ(w.MSF.rows(), 1) << "no query at opening";
    EXPECT_FALSE(w.title.L_s0.visible());

    ui::test::click(w.C_start);
    EXPECT_EQ(w.title.L_stkno.caption(), "201");
    EXPECT_EQ(w.title.L_stkname.caption(), "台指01");
    EXPECT_FLOAT_EQ(w.view.limit_up, 7490);
    EXPECT_FLOAT_EQ(w.view.limit_down, 6510);
    EXPECT_EQ(w.quote.L_o.caption(), "7490");
    EXPECT_EQ(w.quote.L_o.back_color(), ui::colors::red);
    EXPECT_EQ(w.quote.L_o.fore_color(), ui::colors::white);
    EXPECT_EQ(w.quote.L_l.back_color(), ui::RGB(0, 100, 0));
    EXPECT_EQ(w.quote.L_c.fore_color(), ui::colors::red);
    EXPECT_EQ(w.quote.L_diff.caption(), "+100");
    EXPECT_EQ(w.quote.L_rate.caption(), "1.43%");
    EXPECT_EQ(w.quote.L_qty.caption(), "1234");
    EXPECT_EQ(w.L_un_num.caption(), "56789");
    EXPECT_EQ(w.L_pnt.caption(), "-");

    ASSERT_EQ(w.MSF.rows(), 11);
    EXPECT_EQ(ui::test::cell(w.MSF, 0, 1), "成交價");
    EXPECT_EQ(ui::test::cell(w.MSF, 1, 0), "08:44:00");
    EXPECT_EQ(w.MSF.cell_fore_color(1, 0), ui::RGB(0, 0, 192));
    EXPECT_EQ(w.MSF.cell_back_color(6, 1), ui::colors::red) << "a trade at the limit-up price";
    EXPECT_EQ(w.MSF.cell_back_color(7, 1), ui::RGB(0, 100, 0));
    EXPECT_EQ(w.MSF.cell_fore_color(2, 1), ui::colors::black);
    EXPECT_EQ(w.MSF.cell_fore_color(2, 2), ui::colors::red);

    const auto& v = w.view;
    ASSERT_EQ(v.min_qty.size(), 301u);
    EXPECT_EQ(v.min_qty[0], 8) << "08:44 counts with 08:45";
    EXPECT_EQ(v.min_qty[20], 40009) << "a minute beyond 16 bits";
    EXPECT_EQ(v.min_qty[299], 6);
    EXPECT_EQ(v.min_qty[300], 17) << "13:45:00 and 14:00:00";
    EXPECT_EQ(v.min_qty_max, 40009);
    ASSERT_EQ(v.prc_qty.size(), 8u);
    EXPECT_FLOAT_EQ(v.prc_qty[3].price, 7100);
    EXPECT_DOUBLE_EQ(v.prc_qty[3].buy, 40009) << "every side in one total";
    EXPECT_DOUBLE_EQ(v.prc_qty[3].sale, 0);

    // The chart's range is the day's low and high widened by half a percent;
    // the price holds 7490 from 10:00 to 12:00; the busiest minute's bar.
    EXPECT_FLOAT_EQ(v.price_top, 7490 * 1.005f);
    EXPECT_FLOAT_EQ(v.price_bottom, 6510 * 0.995f);
    EXPECT_EQ(ui::test::pixel(w.P_main, v.x_of_minute(135), v.y_of_price(7490)), kPriceGreen);
    EXPECT_EQ(ui::test::pixel(w.P_main, v.x_of_minute(20), v.chart_bottom - 30), ui::colors::red);
    EXPECT_EQ(ui::test::pixel(w.P_main, 50, 50), ui::colors::black);
    int grey = 0;
    for (double y = v.chart_top + 30; y < v.chart_bottom - 30; y += 15)
        grey += ui::test::pixel(w.P_main, v.x_of_minute(15), y) == ui::RGB(192, 192, 192);
    EXPECT_GT(grey, 200) << "the solid line of 09:00";
    ASSERT_TRUE(ui::test::save_png(w, QCoreApplication::applicationDirPath().toStdString() + "/f_fex_detail.png"));
}

TEST_F(FexDetailTest, SwitchesRedrawFromTheKeptTables) {
    auto& w = open();
    ui::test::click(w.C_start);
    const auto& v = w.view;
    w.MSF.set_text_matrix(1, 0, "kept");

    ui::test::click(w.C_pres);
    EXPECT_EQ(w.chip.L_chip.caption(), "[7000.00] [7200.00] ") << "from weight 1.5; the level at the limit left out";
    EXPECT_EQ(ui::test::pixel(w.P_main, v.x_of_minute(250), v.y_of_price(7000)), ui::RGB(0, 0, 192));
    EXPECT_EQ(ui::test::pixel(w.P_main, v.x_of_minute(250), v.y_of_price(7300)), ui::RGB(180, 70, 180));

    ui::test::click(w.C_normal);
    EXPECT_EQ(w.L_pnt.caption(), "7050");
    EXPECT_EQ(w.L_pnt_diff.caption(), "50.00");
    EXPECT_EQ(ui::test::pixel(w.P_main, v.x_of_minute(18.5), v.y_of_price(7010)), ui::RGB(0, 255, 255))
        << "the spot index level from 09:02 to 09:05";

    w.P_main.set_recording(true);
    w.P_main.clear_records();
    ui::test::click(w.C_sep);
    int bars = 0;
    for (const auto& r : w.P_main.records())
        if (r.op == ui::DrawOp::filled_box && r.mode == ui::DrawMode::xor_pen) {
            ++bars;
            EXPECT_EQ(r.color, ui::colors::red);
            EXPECT_NEAR(std::max(r.x1, r.x2), v.chart_right, 0.01);
            EXPECT_NEAR(std::abs(r.y2 - r.y1), 20, 0.01);
        }
    EXPECT_EQ(bars, 8);

    ui::test::click(w.C_pres);
    EXPECT_EQ(w.chip.L_chip.caption(), "[7000.00] [7200.00] ") << "kept when 壓力 goes off";
    EXPECT_NE(ui::test::pixel(w.P_main, v.x_of_minute(250), v.y_of_price(7300)), ui::RGB(180, 70, 180));
    EXPECT_EQ(ui::test::cell(w.MSF, 1, 0), "kept") << "a switch never rebuilds the grid";
}

TEST_F(FexDetailTest, OtherContractsDaysAndFailures) {
    auto& w = open();
    ui::test::click(w.C_start);

    choose(w, "501");
    ui::test::click(w.C_normal);
    EXPECT_EQ(w.title.L_stkno.caption(), "501");
    EXPECT_EQ(w.L_pnt.caption(), "-") << "kind 5 follows no spot index";
    ASSERT_EQ(w.view.prc_qty.size(), 2u) << "nothing of 201 left";
    EXPECT_DOUBLE_EQ(w.view.prc_qty[1].buy, 4);

    ui::test::answer_next_message(ui::Button::ok);
    choose(w, "301");
    ui::test::click(w.C_start);
    EXPECT_EQ(ui::test::messages().back().text, "301無資料!!");
    EXPECT_EQ(ui::test::messages().back().title, "錯誤訊息");
    EXPECT_TRUE(w.C_start.enabled());
    EXPECT_EQ(w.title.L_stkno.caption(), "501") << "the shown day stays";

    // A cancelled picker changes nothing; a picked day is queried with its key.
    ui::test::on_modal("F_monview", [](ui::Form& f) { f.unload(); });
    ui::test::click(w.C_date);
    EXPECT_EQ(w.view.trade_date, "A31217");
    choose(w, "201");
    ui::test::click(w.C_start);
    ui::test::on_modal("F_monview", [](ui::Form& f) {
        static_cast<app::F_monview&>(f).MV1.click_day(year_month_day{2014y / 12 / 16});
    });
    ui::test::click(w.C_date);
    EXPECT_EQ(w.C_date.caption(), "1031216");
    EXPECT_EQ(w.view.trade_date, "A31216");
    ui::test::click(w.C_start);
    EXPECT_EQ(w.MSF.rows(), 2) << "the grid rebuilt for the new day";
    EXPECT_EQ(w.quote.L_o.caption(), "-") << "no day row";
    EXPECT_EQ(w.view.limit_up, 0) << "nothing of the day before kept";
    EXPECT_EQ(w.view.price_top, 0);
    EXPECT_EQ(w.view.ref_price, 0);
}

TEST_F(FexDetailTest, AnEmptyListAnswersCodeError) {
    folder.exec(db::Database::user, "delete from \"222\"");
    auto& w = open();
    EXPECT_EQ(w.Combo1.list_count(), 0);
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_start);
    EXPECT_EQ(ui::test::messages().back().text, "代號錯誤!!");
    EXPECT_TRUE(w.C_start.enabled());
}

TEST(FuturesChart, TablesOfStepsCodesAndSpotColumns) {
    const std::pair<double, double> steps[] = {{4000, 20}, {3999, 10}, {2000, 10}, {1000, 5}, {999.99, 2}};
    for (const auto& [close, step] : steps) EXPECT_DOUBLE_EQ(futures_grid_step(close), step) << close;
    EXPECT_DOUBLE_EQ(first_grid_price(5771.5, 20), 5780);
    EXPECT_DOUBLE_EQ(first_grid_price(5780, 20), 5800);
    EXPECT_EQ(chip_text({{7000, 1.5}, {7100, 1.49}}, kFuturesLayout.chip_wt), "[7000.00] ");
    EXPECT_FLOAT_EQ(futures_price_scale(5055, 100, 100), 999999);

    const auto codes = futures_codes();
    EXPECT_EQ(codes.front(), "201");
    EXPECT_EQ(codes[12], "301");
    EXPECT_EQ(codes.back(), "812");
    const std::pair<const char*, const char*> spots[] = {
        {"201", "cls_ms"}, {"412", "cls_ms"}, {"303", "cls_23"}, {"801", "cls_28"}, {"501", ""}};
    for (const auto& [code, column] : spots) EXPECT_EQ(spot_column(code).value_or(""), column) << code;
}

TEST_F(FexDetailTest, TheTradeLineEndsLevelAt1345) {
    auto& w = open();
    IntradayView& v = w.view;
    v.price_bottom = 6900;
    v.price_top = 7100;
    v.price_scale = futures_price_scale(w.P_main.height(), v.price_top, v.price_bottom);
    const auto at = [](const char* time, float price) {
        Trade t;
        t.stk_time = time;
        t.ok_price = price;
        return t;
    };
    v.trades = {at("100000", 7000), at("100100", 7010), at("134659", 7020), at("134700", 7030)};
    w.P_main.set_recording(true);
    w.P_main.clear_records();
    draw_tick_chart(v, {}, w.P_main, w.P_lft, kFuturesLayout);
    std::vector<std::pair<double, double>> ends;  // (minute, price) of each segment's end
    for (const auto& r : w.P_main.records())
        if (r.op == ui::DrawOp::line && r.color == kPriceGreen)
            ends.emplace_back(std::round((r.x2 - v.chart_left) / v.minute_width),
                              std::round(v.price_bottom + (v.chart_bottom - r.y2) / v.price_scale));
    const std::vector<std::pair<double, double>> want = {{75, 7000},  // level from the middle height: 7000 there
                                                         {75, 7000}, {76, 7010}, {301, 7010}, {301, 7020}, {300, 7020}};
    EXPECT_EQ(ends, want) << "one minute slants, a gap steps, 13:46:59 at 301, 13:47 left out";
}

}  // namespace
