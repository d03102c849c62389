// The market information window and its intraday chart on two days of a
// small market: the three blocks, signed figures, the title, the index
// labels of a day without an index row, the no-data message, and the chart
// probed by its pixels.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>

#include "app/f_monview.h"
#include "screens/market/f_daily_pan.h"
#include "screens/windows.h"
#include "support/data_folder.h"
#include "ui/dialogs.h"
#include "ui_support/harness.h"

namespace {

using namespace screens::market;
using namespace std::chrono;

constexpr ui::Color kRed = ui::RGB(255, 0, 0);
constexpr ui::Color kGreen = ui::RGB(0, 128, 0);

db::Fields daily(const char* date, double inst_buy) {
    return {{"stk_date", date},
            {"ms_amt", 123456789012.0},
            {"ms_num", 1234567},
            {"ms_qty", 2345678},
            {"con_buy_num", 1000},
            {"con_sale_num", 1000},
            {"con_buy_qty", 5000},
            {"con_sale_qty", 5200},
            {"up_num", 400},
            {"hst_num", 12},
            {"down_num", 300},
            {"lst_num", 3},
            {"mid_num", 100},
            {"un_num", 7},
            {"ms_ts_today_amt", 150000000},
            {"ms_ts_last_amt", 160000000},
            {"ms_ts_buy_amt", 12345678},
            {"ms_ts_sale_amt", 2345678},
            {"ms_ch_today_qty", 50000},
            {"ms_ch_last_qty", 40000},
            {"f_buy_amt", inst_buy},
            {"f_sale_amt", inst_buy},
            {"t_buy_amt", 0},
            {"t_sale_amt", inst_buy}};
}

class DailyPanTest : public ui::test::WindowTest {
protected:
    test_support::DataFolder folder;

    void SetUp() override {
        screens::register_windows();
        if (!ui::is_form_registered("F_monview")) ui::register_form<app::F_monview>("F_monview");
        folder.add_day_bars("2330", {{"A30303", 1, 1, 1, 1, 1}, {"A30304", 1, 1, 1, 1, 1}});
        folder.add_day_bars("000", {{"A30304", 8560, 8650, 8550, 8600, 0, 50}});
        folder.add_day_bars("001", {{"A30304", 137, 138.5, 137, 138.25, 0, 0.8}});
        folder.insert(db::Database::comb, "daily2", daily("A30304", 12345678900.0));
        folder.insert(db::Database::comb, "daily2", daily("A30303", 100000000));
        folder.insert(db::Database::comb, "daily3", daily("A30304", 12345679));
        for (const auto& [hhmm, v] : {std::pair{"0900", 8560}, std::pair{"0929", 8590}, std::pair{"0931", 8620}})
            folder.insert(db::Database::comb, "day_class", {{"stk_date", "A30304"}, {"stk_hhmm", hhmm}, {"cls_ms", v}});
        folder.insert(
            db::Database::comb, "day_class",
            {{"stk_date", "A30304"}, {"stk_hhmm", "1330"}, {"cls_ms", 8600}, {"cls_n8", 7000.5}, {"cls_n3", 6000}});
        folder.insert(db::Database::comb, "otc_class",
                      {{"stk_date", "A30304"}, {"stk_hhmm", "1330"}, {"cls_ms", 138.25}, {"cls_n8", 120}});
        const double rows[][5] = {{10000, 10, 10, 50, 80}, {30000, 10, 10, 50, 80}, {40000, 0, 0, 0, 0}};
        const char* times[] = {"0900", "0901", "0902"};
        for (int i = 0; i < 3; ++i)
            for (const char* table : {"day_consign", "otc_consign"})
                folder.insert(db::Database::comb, table,
                              {{"stk_date", "A30304"},
                               {"stk_hhmm", times[i]},
                               {"ok_amt", rows[i][0]},
                               {"con_buy_num", rows[i][1]},
                               {"con_sale_num", rows[i][2]},
                               {"con_buy_qty", rows[i][3]},
                               {"con_sale_qty", rows[i][4]}});
    }
    F_daily_pan& open() {
        auto& w = ui::form<F_daily_pan>();
        w.show();
        return w;
    }
    static void pick(F_daily_pan& w, year_month_day day) {
        ui::test::on_modal("F_monview", [day](ui::Form& f) { static_cast<app::F_monview&>(f).MV1.click_day(day); });
        ui::test::click(w.C_date);
    }
};

TEST_F(DailyPanTest, ListedDayFillsTheBlocksAndDrawsTheChart) {
    auto& w = open();
    EXPECT_NEAR(w.client_width(), 9360, 15);
    EXPECT_NEAR(w.client_height(), 8070, 15);
    EXPECT_EQ(w.C_date.caption(), "1030304");
    EXPECT_EQ(w.L_title.caption(), "103/03/04  集中市場");
    EXPECT_EQ(w.L_ok_amt.caption(), "1234.57");
    EXPECT_EQ(w.L_ok_num.caption(), "1234567");
    EXPECT_EQ(w.L_con_num_diff.caption(), "+0") << "no difference of orders is red with a plus";
    EXPECT_EQ(w.L_con_num_diff.fore_color(), kRed);
    EXPECT_EQ(w.L_con_qty_diff.caption(), "-200");
    EXPECT_EQ(w.L_con_qty_diff.fore_color(), kGreen);
    EXPECT_EQ(w.L_up.caption(), "400 / 12");
    EXPECT_EQ(w.L_ts_today.caption(), "1500.0");
    EXPECT_EQ(w.L_ts_diff.caption(), "-100.0");
    EXPECT_EQ(w.L_ts_buy.caption(), "123.5");
    EXPECT_EQ(w.L_ch_diff.caption(), "+10000");
    EXPECT_EQ(w.L_f_buy.caption(), "123.5");
    EXPECT_EQ(w.L_f_diff.caption(), "+0.0");
    EXPECT_EQ(w.L_f_diff.fore_color(), kRed);
    EXPECT_EQ(w.L_t_diff.caption(), "-123.5");
    EXPECT_EQ(w.L_all_sale.caption(), "246.9");
    EXPECT_EQ(w.L_point.caption(), "8600");
    EXPECT_EQ(w.L_point_diff.caption(), "+50");
    EXPECT_EQ(w.L_point_rate.caption(), "0.58%");
    EXPECT_EQ(w.L_point_n8.caption(), "7000.5");
    EXPECT_EQ(w.L_point_n3.caption(), "6000");
    EXPECT_EQ(w.L_lastc.caption(), "8550");
    EXPECT_FLOAT_EQ(w.mkt_max_dist, 100);

    // The chart: band 8425 to 8675 (step 30), frame, order bars and the index line.
    const PlotGeometry& g = w.plot;
    const auto y_of = [](double v) { return 100 + 0.75 * 4895 - (v - 8425) * (0.75 * 4895 / 250); };
    EXPECT_EQ(ui::test::pixel(w.P_main, 3000, g.plot_top), ui::RGB(192, 192, 192));
    EXPECT_EQ(ui::test::pixel(w.P_main, g.x_of_minute(0), 4600), kRed) << "the bar of the first minute";
    EXPECT_EQ(ui::test::pixel(w.P_main, g.x_of_minute(30), y_of(8590)), ui::RGB(0, 255, 255))
        << "a gap from 9:29 to 9:31 runs level";
    EXPECT_EQ(ui::test::pixel(w.P_main, g.x_of_minute(200), y_of(8590)), ui::colors::black)
        << "nothing past the last row";
    ASSERT_TRUE(ui::test::save_png(w, QCoreApplication::applicationDirPath().toStdString() + "/f_daily_pan.png"));
}

TEST_F(DailyPanTest, OtcQueryDividesTheInstitutionsByTheOtcDivisorAndDrawsNoBars) {
    auto& w = open();
    ui::test::click(w.Option2);
    EXPECT_EQ(w.L_title.caption(), "103/03/04  集中市場") << "the choice waits for 查詢";
    ui::test::click(w.C_start);
    EXPECT_EQ(w.L_title.caption(), "103/03/04  櫃檯市場");
    EXPECT_EQ(w.L_f_buy.caption(), "123.5");
    EXPECT_EQ(w.L_point.caption(), "138.25");
    EXPECT_EQ(w.L_lastc.caption(), "137.45");
    EXPECT_EQ(w.L_point_n8.caption(), "120");
    EXPECT_EQ(w.L_point_n3.caption(), "-");
    EXPECT_NE(ui::test::pixel(w.P_main, w.plot.x_of_minute(0), 4600), kRed);
}

TEST_F(DailyPanTest, DayWithoutIndexRowsShowsDashesAndDayWithoutTotalsIsReported) {
    auto& w = open();
    pick(w, year_month_day{2014y / 3 / 3});
    EXPECT_EQ(w.L_title.caption(), "103/03/03  集中市場");
    EXPECT_EQ(w.L_f_buy.caption(), "1.0");
    for (ui::Label* l : {&w.L_point, &w.L_point_diff, &w.L_point_rate, &w.L_point_n8, &w.L_point_n3})
        EXPECT_EQ(l->caption(), "-") << l->name() << ": no figures of another day";
    EXPECT_EQ(w.L_lastc.caption(), "");

    ui::test::answer_next_message(ui::Button::ok);
    pick(w, year_month_day{2014y / 3 / 5});
    ASSERT_FALSE(ui::test::messages().empty());
    EXPECT_EQ(ui::test::messages().back().text, "1030305無資料!");
    EXPECT_EQ(ui::test::messages().back().title, "注意");
    EXPECT_EQ(w.C_date.caption(), "1030305");
    EXPECT_EQ(w.L_title.caption(), "103/03/03  集中市場") << "the shown day stays";
    EXPECT_TRUE(w.C_start.enabled());
}

TEST_F(DailyPanTest, TenDigitOrderFiguresStayInTheMarginsClearOfTheBarsAndEachOther) {
    auto& w = open();
    MarketChartDay day;
    day.prev_close = 8600;
    day.max_dist = 20;
    // Minute steps of about 1.2e9 (ten digits) and averages of 50 lots per order.
    for (int n = 0; n < 30; ++n) day.orders.push_back({123456789000.0 * (n + 1), 10, 10, 500, 400});
    w.P_main.set_recording(true);
    draw_pan_chart(w.P_main, w.plot, day);
    const PlotGeometry& g = w.plot;
    std::vector<ui::DrawRecord> scale;
    for (const auto& r : w.P_main.records())
        if (r.op == ui::DrawOp::print && (r.color == kRed || r.color == ui::RGB(255, 255, 0))) scale.push_back(r);
    ASSERT_EQ(scale.size(), 10u);
    EXPECT_EQ(scale.front().text.size(), 10u) << scale.front().text;
    for (const auto& r : scale) {
        if (r.color == kRed) {
            EXPECT_GE(r.x1, 0) << r.text;
            EXPECT_LE(r.x2, g.plot_left) << r.text << " runs over the bars";
        } else {
            EXPECT_GE(r.x1, g.plot_right) << r.text;
            EXPECT_LE(r.x2, w.P_main.scale_width() + 1) << r.text;
        }
    }
    for (std::size_t i = 0; i < scale.size(); ++i)
        for (std::size_t j = i + 1; j < scale.size(); ++j)
            EXPECT_FALSE(scale[i].x1 < scale[j].x2 && scale[j].x1 < scale[i].x2 && scale[i].y1 < scale[j].y2 &&
                         scale[j].y1 < scale[i].y2)
                << scale[i].text << " / " << scale[j].text;
}

TEST_F(DailyPanTest, PriceFiguresStandClearOfThePreviousCloseLabelAndTheOrderScale) {
    // The day's band is 8425 to 8675 by 30: the grid value 8550 lies on the
    // previous close, under its label, and 8430 just above the order band.
    auto& w = open();
    w.P_main.set_recording(true);
    ui::test::click(w.C_start);
    std::vector<ui::DrawRecord> prices, orders;
    for (const auto& r : w.P_main.records())
        if (r.op == ui::DrawOp::print) (r.color == ui::colors::white ? prices : orders).push_back(r);
    std::vector<std::string> shown;
    for (const auto& r : prices) shown.push_back(r.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"9:00", "10:00", "11:00", "12:00", "13:00", "8460", "8490", "8520",
                                               "8580", "8610", "8640", "8670"}));
    const ui::Rect box = kRefLabelBox;
    const auto meet = [](double l1, double t1, double r1, double b1, double l2, double t2, double r2, double b2) {
        return l1 < r2 && l2 < r1 && t1 < b2 && t2 < b1;
    };
    for (const auto& p : prices) {
        EXPECT_FALSE(meet(p.x1, p.y1, p.x2, p.y2, box.left, box.top, box.left + box.width, box.top + box.height))
            << p.text << " under the previous close's label";
        for (const auto& o : orders)
            EXPECT_FALSE(meet(p.x1, p.y1, p.x2, p.y2, o.x1, o.y1, o.x2, o.y2)) << p.text << " / " << o.text;
    }
    EXPECT_EQ(w.L_lastc.caption(), "8550");
    EXPECT_TRUE(w.L_lastc.visible());
}

}  // namespace
