// The read-outs of the main pane: the bar read-out row, the price-level
// labels, and the grid step and style.

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "chart/chart_state.h"
#include "chart/render/readouts.h"
#include "chart/shell/f_pan.h"
#include "ui_support/harness.h"

namespace {

namespace col = chart::col;

struct Bar {
    float date, o, h, l, c, chg, mark, qty;
};

chart::ChartState& bars(std::initializer_list<Bar> list, int period = 1) {
    chart::ChartState& s = chart::chart_state();
    s = chart::ChartState{};
    int i = 0;
    for (const Bar& b : list) {
        ++i;
        const std::pair<int, float> cells[] = {{col::date, b.date}, {col::open, b.o},    {col::high, b.h},
                                               {col::low, b.l},     {col::close, b.c},   {col::change, b.chg},
                                               {col::mark, b.mark}, {col::volume, b.qty}};
        for (auto [c, v] : cells) s.disp_series(i, c) = v;
    }
    s.last_bar = s.end_bar = i;
    s.period_mode = period;
    s.rev_on = -1;
    return s;
}

class Readouts : public ui::test::WindowTest {
protected:
    void TearDown() override {
        chart::chart_state() = chart::ChartState{};
        ui::test::WindowTest::TearDown();
    }
};

TEST_F(Readouts, ChangeTextAndColours) {
    struct Case {
        float prev, close;
        const char* diff;
        int item;
    };
    const Case cases[] = {
        {65.5f, 66.5f, "▲1.00 1.53%", 43},
        {66.5f, 66.5f, "▲0.00 0.00%", 42},
        {66.5f, 66.0f, "▼-0.50 -0.75%", 44},
    };
    for (const Case& c : cases) {
        chart::ChartState& s =
            bars({{1030102, 60, 70, 60, c.prev, 0, 1, 10}, {1030103, 66, 67, 65, c.close, 9, 1, 1234}});
        const chart::OhlcReadout r = chart::ohlc_readout(s, 2);
        ASSERT_TRUE(r.diff);
        EXPECT_EQ(*r.diff, c.diff);
        EXPECT_EQ(r.diff_item, c.item);
        EXPECT_FLOAT_EQ(s.disp_series(2, col::change), c.close - c.prev);  // the stored change is rewritten
        EXPECT_EQ(r.qty, "1234");
    }
}

TEST_F(Readouts, PricesDatesAndTheirColours) {
    // Close 61.55 held as a single just below 61.55; change 0.55 gives the
    // reference 61: open equal, high above, low below.
    chart::ChartState& s =
        bars({{1030102, 60, 62, 60, 61, 0, 1, 5}, {1030103, 61, 61.55f, 60.5f, 61.55f, 0.55f, 1, 5}});
    chart::OhlcReadout r = chart::ohlc_readout(s, 2);
    EXPECT_EQ(r.date, "1030103");
    EXPECT_EQ(r.price[0], "61");
    EXPECT_EQ(r.price[1], "61.55");
    EXPECT_EQ(r.price[2], "60.5");
    EXPECT_EQ(r.price[3], "61.55");
    EXPECT_EQ(r.price_item, (std::array<int, 4>{42, 43, 44, 43}));

    // A minute bar: month and day, then the slot time as four digits.
    chart::ChartState& m = bars({{1031215, 1, 1, 1, 1, 0, 905, 1}}, 5);
    EXPECT_EQ(chart::ohlc_readout(m, 1).date, "1215 0905");
}

TEST_F(Readouts, StoredPricesWhileTheRestorationShiftsTheBars) {
    chart::ChartState& s = bars({{1030102, 100, 101, 99, 100, 0, 1, 1}, {1030103, 101, 103, 100, 102, 2, -1, 1}});
    s.rev_on = 0;
    s.rev_bar = 2;
    s.rev_gap = 10;
    chart::OhlcReadout r = chart::ohlc_readout(s, 2);
    EXPECT_EQ(r.price[3], "92");
    EXPECT_EQ(r.price[1], "93");
    EXPECT_EQ(r.price_item[3], 43);                        // coloured by the shifted close against close - change
    EXPECT_EQ(chart::ohlc_readout(s, 1).price[3], "100");  // before rev_bar: as stored
}

TEST_F(Readouts, NoPreviousCloseOrNoBar) {
    // A previous close of 0: the change is rewritten and coloured, the text kept.
    chart::ChartState& s = bars({{1030102, 10, 11, 9, 10, 3, 1, 7}});
    chart::OhlcReadout r = chart::ohlc_readout(s, 1);
    EXPECT_FALSE(r.diff);
    EXPECT_EQ(r.diff_item, 43);
    EXPECT_FLOAT_EQ(s.disp_series(1, col::change), 10);
    EXPECT_EQ(r.qty, "7");

    // Bar 0 (a stock without bars): date and prices only.
    r = chart::ohlc_readout(s, 0);
    EXPECT_EQ(r.date, "0");
    EXPECT_EQ(r.price[3], "0");
    EXPECT_FALSE(r.diff);
    EXPECT_FALSE(r.qty);
    EXPECT_THROW(chart::ohlc_readout(s, chart::kDispRows), std::out_of_range);
}

TEST_F(Readouts, ShowOhlcFillsTheWindowsLabels) {
    chart::f_pan w;
    chart::ChartState& s = bars({{1030102, 60, 70, 60, 65.5f, 0, 1, 10}, {1030103, 66, 67, 65, 66.5f, 1, 1, 321}});
    s.desk_setup[42] = std::to_string(ui::RGB(255, 255, 255));
    s.desk_setup[43] = std::to_string(ui::RGB(255, 0, 0));
    s.desk_setup[44] = std::to_string(ui::RGB(0, 255, 0));
    w.L_diff.set_caption("old");
    chart::show_ohlc(w, chart::chart_state(), chart::chart_state(), 2);
    EXPECT_EQ(w.L_date.caption(), "1030103");
    EXPECT_EQ(w.L_o_num.caption(), "66");
    EXPECT_EQ(w.L_c_num.caption(), "66.5");
    EXPECT_EQ(w.L_c_num.fore_color(), ui::RGB(255, 0, 0));
    EXPECT_EQ(w.L_l_num.fore_color(), ui::RGB(0, 255, 0));
    EXPECT_EQ(w.L_diff.caption(), "▲1.00 1.53%");
    EXPECT_EQ(w.L_diff.fore_color(), ui::RGB(255, 0, 0));
    EXPECT_EQ(w.L_qty_num.caption(), "321");
}

TEST_F(Readouts, GridStepByPriceSpan) {
    const std::pair<float, float> cases[] = {{1.99f, 0.1f}, {2, 0.5f}, {4.99f, 0.5f},  {5, 1},
                                             {24, 3},       {149, 10}, {2999.9f, 200}, {3000, 500}};
    for (auto [span, step] : cases) EXPECT_FLOAT_EQ(chart::grid_step(span), step) << span;
}

class F_pane : public ui::Form {
public:
    F_pane() : ui::Form("F_pane") {}
    ui::Canvas P_main_l{*this, "P_main_l", {0, 0, 1200, 3000}};
    ui::Canvas P_main_m{*this, "P_main_m", {1200, 0, 3000, 3000}};
    ui::Canvas P_main_r{*this, "P_main_r", {4200, 0, 1500, 3000}};
    ui::Label L_kline[12]{{P_main_r, "L_kline(0)"}, {P_main_r, "L_kline(1)"},  {P_main_r, "L_kline(2)"},
                          {P_main_r, "L_kline(3)"}, {P_main_r, "L_kline(4)"},  {P_main_r, "L_kline(5)"},
                          {P_main_r, "L_kline(6)"}, {P_main_r, "L_kline(7)"},  {P_main_r, "L_kline(8)"},
                          {P_main_r, "L_kline(9)"}, {P_main_r, "L_kline(10)"}, {P_main_r, "L_kline(11)"}};
};

class PaneReadouts : public Readouts {
protected:
    void SetUp() override {
        ui::register_form<F_pane>("F_pane");
        f = &ui::form<F_pane>();
        for (auto& l : f->L_kline) l.set_top(-380);
    }
    F_pane* f = nullptr;
};

TEST_F(PaneReadouts, GridStyleAndAxisFont) {
    std::array<std::string, 51> desk;
    desk[15] = "點線";
    desk[4] = std::to_string(ui::RGB(0, 0, 255));
    desk[5] = "1新細明體";
    EXPECT_FLOAT_EQ(chart::set_grid_style(f->P_main_m, f->P_main_l, desk, 2), 0.5f);
    EXPECT_EQ(f->P_main_m.draw_style(), ui::DrawStyle::dot);
    EXPECT_EQ(f->P_main_l.fore_color(), ui::RGB(0, 0, 255));
    EXPECT_EQ(f->P_main_l.font().name, "新細明體");
    EXPECT_TRUE(f->P_main_l.font().bold);
    EXPECT_FALSE(f->P_main_l.font().italic);

    desk[15] = "虛線";
    desk[5] = "3Arial Black";
    chart::set_grid_style(f->P_main_m, f->P_main_l, desk, 2);
    EXPECT_EQ(f->P_main_m.draw_style(), ui::DrawStyle::dash);
    EXPECT_EQ(f->P_main_l.font().name, "Arial Black");
    EXPECT_TRUE(f->P_main_l.font().bold);
    EXPECT_TRUE(f->P_main_l.font().italic);

    // Unknown style, a colour that is not a number: both stay; "0" is plain.
    desk[15] = "無";
    desk[4] = "紅";
    desk[5] = "0Arial";
    chart::set_grid_style(f->P_main_m, f->P_main_l, desk, 2);
    EXPECT_EQ(f->P_main_m.draw_style(), ui::DrawStyle::dash);
    EXPECT_EQ(f->P_main_l.fore_color(), ui::RGB(0, 0, 255));
    EXPECT_FALSE(f->P_main_l.font().bold);
    EXPECT_FALSE(f->P_main_l.font().italic);
}

TEST_F(PaneReadouts, PriceLevelLabelsLowestScoresFirst) {
    chart::ChartState& s = chart::chart_state();
    // Thirteen levels: highs 0-40 (list 3) x 3, lows 0-40 (6) x 3, highs
    // 41-70 (2) x 2, lows 41-70 (5) x 2, highs 71+ (1) x 2, lows 71+ (4) x 1.
    auto fill = [&](int list, std::initializer_list<float> levels) {
        int k = 0;
        for (float p : levels) s.price_level_lists[list][++k] = p;
        s.price_level_counts[list] = k;
    };
    fill(3, {61.55f, 62, 63});
    fill(6, {55, 56, 57});
    fill(2, {64, 65});
    fill(5, {53, 54});
    fill(1, {66, 67});
    fill(4, {50});
    const float base = 50, scale = 100;
    chart::show_price_levels(std::span<ui::Label, 12>(f->L_kline), 3000, base, scale, s);

    EXPECT_EQ(f->L_kline[11].caption(), "← 61.55");
    EXPECT_EQ(f->L_kline[11].back_color(), ui::RGB(0, 128, 0));
    EXPECT_EQ(f->L_kline[11].fore_color(), ui::RGB(255, 255, 255));
    EXPECT_NEAR(f->L_kline[11].top(), 3000 - 11.55 * 100 - 75, 15);
    EXPECT_EQ(f->L_kline[10].caption(), "← 62");
    EXPECT_EQ(f->L_kline[8].caption(), "← 55");
    EXPECT_EQ(f->L_kline[8].back_color(), ui::RGB(255, 0, 0));
    EXPECT_EQ(f->L_kline[1].caption(), "← 66");
    EXPECT_EQ(f->L_kline[1].back_color(), ui::RGB(170, 255, 255));
    EXPECT_EQ(f->L_kline[1].fore_color(), ui::RGB(0, 0, 0));
    EXPECT_EQ(f->L_kline[0].caption(), "← 67");
    // The thirteenth, the low of 50 scored 71+, gets no label.
    for (const auto& l : f->L_kline) EXPECT_NE(l.caption(), "← 50");

    // No levels: every label stays out of sight.
    s = chart::ChartState{};
    for (auto& l : f->L_kline) l.set_top(-380);
    chart::show_price_levels(std::span<ui::Label, 12>(f->L_kline), 3000, base, scale, s);
    for (const auto& l : f->L_kline) EXPECT_NEAR(l.top(), -380, 15);

    // A level at the base: its label top 75 above the bottom edge.
    fill(3, {50});
    chart::show_price_levels(std::span<ui::Label, 12>(f->L_kline), 3000, base, scale, s);
    EXPECT_NEAR(f->L_kline[11].top(), 3000 - 75, 15);
}

}  // namespace
