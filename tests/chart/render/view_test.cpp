// The main pane's view: first bar, bar placement and price heights, the
// keep-date repositioning, the extremes with the ex-rights restoration, the
// scale of flat and empty views, the grid and the date labels.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "chart/render/readouts.h"
#include "chart/render/view.h"
#include "ui_support/harness.h"

namespace {

using chart::col::change;
using chart::col::close;
using chart::col::date;
using chart::col::high;
using chart::col::low;
using chart::col::mark;
using chart::col::open;

struct Bar {
    float date, o, h, l, c, chg, mark;
};

// A state showing the bars 1..n, the view ending at the newest bar.
chart::ChartState& show_bars(const std::vector<Bar>& bars) {
    chart::ChartState& s = chart::chart_state();
    s = chart::ChartState{};
    for (int i = 1; i <= static_cast<int>(bars.size()); ++i) {
        const Bar& b = bars[i - 1];
        s.disp_series(i, date) = b.date;
        s.disp_series(i, open) = b.o;
        s.disp_series(i, high) = b.h;
        s.disp_series(i, low) = b.l;
        s.disp_series(i, close) = b.c;
        s.disp_series(i, change) = b.chg;
        s.disp_series(i, mark) = b.mark;
        for (int c = date; c <= mark; ++c) s.day_series(i, c) = s.disp_series(i, c);  // the stored prices
    }
    s.day_count = static_cast<int>(bars.size());
    s.last_bar = s.end_bar = static_cast<int>(bars.size());
    s.period_mode = 1;
    s.bar_width = 1.25f;
    s.x_scale = 0.75f;
    s.right_blank = 0;
    s.rev_on = -1;
    return s;
}

class View : public ::testing::Test {
protected:
    ~View() override { chart::chart_state() = chart::ChartState{}; }
};

TEST_F(View, FirstBarFromTheWidthTheBarWidthAndTheBlankSlots) {
    struct Case {
        int end_bar, right_blank;
        double width, bw;
        int first;
    };
    const Case cases[] = {
        // S = 140, P = 105: (10000 - 105) / 140 = 70.68 slots.
        {200, 4, 10000, 1.25, 134},
        {200, 0, 10000, 1.25, 130},
        // Fewer bars than slots: raised to 1.
        {30, 4, 10000, 1.25, 1},
        // S = 112, P = 84: (1260 - 84) / 112 = 10.5 slots; halves go to even.
        {20, 0, 1260, 1.0, 10},
        {21, 0, 1260, 1.0, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chart::first_bar_for(c.end_bar, c.right_blank, c.width, c.bw, 0.75f), c.first)
            << c.end_bar << " " << c.right_blank << " " << c.width << " " << c.bw;
    }
}

TEST_F(View, BarsStandInSlotsFromTheRightEdgeAndPricesMapToHeights) {
    chart::MainView v;
    v.width = 10000;
    v.height = 6000;
    v.spacing = chart::bar_spacing(1.25);
    v.body = chart::body_width(1.25, 0.75f);
    v.end_bar = 200;
    v.right_blank = 4;
    v.main_scale = 50;
    v.main_base = 90;
    EXPECT_EQ(v.spacing, 140);
    EXPECT_EQ(v.body, 105);
    EXPECT_EQ(v.slot(200), 5);  // slots 1..4 stay blank
    EXPECT_EQ(v.x(200), 10000 - 80 - 5 * 140);
    EXPECT_EQ(v.x(199), 10000 - 80 - 6 * 140);
    EXPECT_EQ(v.y(90), 6000);  // the base sits on the bottom edge
    EXPECT_EQ(v.y(100), 5500);
    EXPECT_EQ(v.y(210), 0);

    // A fractional pitch: x is rounded to a whole twip.
    v.spacing = chart::bar_spacing(0.3);  // 33.6
    v.right_blank = 0;
    EXPECT_EQ(v.x(200), 9886);                     // 9920 - 33.6
    EXPECT_EQ(v.x(198), 9819);                     // 9920 - 100.8
    EXPECT_EQ(chart::body_width(0.3, 0.75f), 25);  // 25.2

    EXPECT_TRUE(chart::bar_fits(45));
    EXPECT_FALSE(chart::bar_fits(44));
}

TEST_F(View, TheScaleLeavesFivePercentAboveTheHighestAndBelowTheLowest) {
    chart::ChartState& s = show_bars({{1030102, 100, 104, 95, 100, 0, 1},
                                      {1030103, 100, 110, 90, 105, 5, 1},
                                      {1030106, 105, 108, 0, 106, 1, 1},  // a low of 0 is no low
                                      {1030107, 106, 107, 93, 95, -11, 1}});
    s.right_blank = 4;
    const chart::ViewFix fix = chart::fix_view(s, s, 10000, 2200, 1.25);
    EXPECT_EQ(s.first_bar, 1);
    EXPECT_EQ(fix.extremes.hi, 110);
    EXPECT_EQ(fix.extremes.lo, 90);
    EXPECT_EQ(fix.extremes.hi_slot, 4 + 4 - 2 + 1);
    EXPECT_EQ(fix.extremes.lo_slot, 7);
    EXPECT_FLOAT_EQ(fix.span, 22);
    EXPECT_FLOAT_EQ(s.main_scale, 100);
    EXPECT_FLOAT_EQ(s.main_base, 89);
    EXPECT_EQ(s.pane_scale[0], s.main_scale);
    EXPECT_EQ(s.pane_base[0], s.main_base);
    EXPECT_NEAR(fix.view.y(110), 100, 1e-3);
    EXPECT_NEAR(fix.view.y(90), 2100, 1e-3);
    EXPECT_EQ(fix.view.x(4), 10000 - 80 - 5 * 140);
}

TEST_F(View, FlatAndEmptyViewsStillHaveAScale) {
    // One bar with high = low: a range of 2% of the price around it.
    chart::ChartState& s = show_bars({{1030102, 50, 50, 50, 50, 0, 1}});
    chart::ViewFix fix = chart::fix_view(s, s, 10000, 6000, 1.25);
    EXPECT_FLOAT_EQ(fix.span, 1.1f);
    EXPECT_GT(s.main_scale, 0);
    EXPECT_NEAR(fix.view.y(50), 3000, 0.5);

    // No bars at all (a stock without days): a finite scale around 0.
    chart::ChartState& e = show_bars({});
    fix = chart::fix_view(e, e, 10000, 6000, 1.25);
    EXPECT_FALSE(fix.extremes.found());
    EXPECT_FLOAT_EQ(fix.span, 0.11f);
    EXPECT_TRUE(std::isfinite(e.main_scale));
    EXPECT_NEAR(fix.view.y(0), 3000, 0.5);
}

TEST_F(View, KeepDateMovesTheViewEndToThatBar) {
    chart::ChartState& s =
        show_bars({{1030102, 1, 1, 1, 1, 0, 1}, {1030103, 1, 1, 1, 1, 0, 1}, {1030106, 1, 1, 1, 1, 0, 1}});
    s.keep_date_on = -1;
    s.keep_date = "A30103";  // a letter-year date key
    s.keep_blank = 0;
    s.right_blank = 4;
    chart::apply_keep_date(s);
    EXPECT_EQ(s.keep_date, "1030103");
    EXPECT_EQ(s.end_bar, 2);
    EXPECT_EQ(s.right_blank, 0);

    // A date the series does not hold: the end stays, the blank is restored.
    s.keep_date = "1030104";
    s.keep_blank = 4;
    chart::apply_keep_date(s);
    EXPECT_EQ(s.end_bar, 2);
    EXPECT_EQ(s.right_blank, 4);

    // Off: nothing changes.
    s.keep_date_on = 0;
    s.keep_date = "1030106";
    s.keep_blank = 7;
    chart::apply_keep_date(s);
    EXPECT_EQ(s.end_bar, 2);
    EXPECT_EQ(s.right_blank, 4);
}

// Six days with two ex-rights days: bar 3 (gap 100 - (92 - 2) = 10) and bar 5
// (gap 95 - (91 - 1) = 5 on the stored prices).
std::vector<Bar> two_ex_rights_days() {
    return {{1030102, 100, 101, 99, 100, 0, 1}, {1030103, 100, 101, 99, 100, 0, 1}, {1030106, 91, 93, 90, 92, 2, -1},
            {1030107, 92, 96, 91, 95, 3, 1},    {1030108, 90, 92, 89, 91, 1, -1},   {1030109, 91, 93, 90, 92, 1, 1}};
}

TEST_F(View, TwoExRightsDaysInOneView) {
    struct Case {
        const char* what;
        int rev_on, rev_hold, rev_applied;
        bool shown;  // the older gap is in the prices before the drawing
        float gap_before;
        float gap;     // rev_gap afterwards
        float close6;  // the newest close afterwards (stored: 92)
        int rev_applied_after;
    };
    const Case cases[] = {
        // After a load the drawer applies the older gap by itself, once.
        {"restoration on after a load", 0, 0, 0, false, 0, 10, 102, -1},
        // Held: the older one's gap stays, nothing moves.
        {"restoration held", 0, -1, -1, true, 10, 10, 102, -1},
        {"held, no gap yet", 0, -1, -1, false, 0, 10, 92, -1},
        // Stored prices shown, gap not held: every ex-rights day recomputes it.
        {"stored prices, gap not held", -1, 0, 0, false, 0, 5, 92, 0},
        // Switched off while the drawer's gap is in: the drawer takes it back.
        {"taken back", -1, -1, -1, true, 10, 10, 92, 0},
    };
    for (const Case& c : cases) {
        chart::ChartState& s = show_bars(two_ex_rights_days());
        if (c.shown) {
            for (int col : {open, high, low, close})
                for (int i = 3; i <= 6; ++i) s.disp_series(i, col) += 10;
            s.rev_shown_bar = 3;
            s.rev_shown_gap = 10;
        }
        s.rev_gap = c.gap_before;
        s.rev_on = c.rev_on;
        s.rev_hold = c.rev_hold;
        s.rev_applied = c.rev_applied;
        chart::fix_view(s, s, 10000, 6000, 1.25);
        EXPECT_EQ(s.rev_bar, 5) << c.what;
        EXPECT_FLOAT_EQ(s.rev_gap, c.gap) << c.what;
        EXPECT_FLOAT_EQ(s.disp_series(6, close), c.close6) << c.what;
        EXPECT_FLOAT_EQ(s.disp_series(2, close), 100) << c.what;  // before the older day: never moved
        EXPECT_FLOAT_EQ(s.disp_series(6, change), 1) << c.what;   // only the prices move
        EXPECT_EQ(s.rev_applied, c.rev_applied_after) << c.what;
    }
}

TEST_F(View, AShiftedBarCountsWithItsShiftedPrices) {
    chart::ChartState& s = show_bars({{1030102, 100, 101, 99, 100, 0, 1}, {1030103, 91, 98, 90, 92, 2, -1}});
    s.rev_on = 0;
    s.rev_hold = 0;
    s.rev_applied = 0;
    const chart::ViewFix fix = chart::fix_view(s, s, 10000, 6000, 1.25);
    EXPECT_FLOAT_EQ(s.rev_gap, 10);
    EXPECT_FLOAT_EQ(fix.extremes.hi, 108);  // 98 + 10, drawn at the top of the view
    EXPECT_FLOAT_EQ(fix.extremes.lo, 99);
}

TEST_F(View, DateLabelsMarkANewMonthYearOrDay) {
    struct Case {
        int period;
        float bw;
        float date, prev;
        const char* text;  // nullptr: no label
        int offset;
    };
    const Case cases[] = {
        {1, 1.25f, 1130301, 1130229, "11303", 2150},  // ROC 113, March
        {1, 1.25f, 1130304, 1130301, nullptr, 0},
        {1, 1.25f, 941227, 941130, "9412", 2150},
        {1, 1.25f, 1000104, 991231, "10001", 2150},  // ROC 99 to 100: a digit more
        {1, 0.2f, 1030102, 1021231, "103", 2000},    // zoomed out: years only
        {1, 0.2f, 1030301, 1030228, nullptr, 0},
        {2, 1.25f, 1030110, 1021227, "103", 2000},  // week bars: years only
        {3, 1.25f, 9501, 9412, "95", 2000},         // month bars of ROC 94 / 95
        {3, 1.25f, 9412, 9411, nullptr, 0},
        {3, 1.25f, 10301, 10212, "103", 2000},
        {5, 1.25f, 1130315, 1130314, "0315", 2150},  // minute bars: a new day
        {30, 1.25f, 1130315, 1130315, nullptr, 0},
        {1, 1.25f, 941227, 0, "9412", 2150},  // the first bar, after row 0
    };
    for (const Case& c : cases) {
        const auto label = chart::date_label(c.period, c.bw, c.date, c.prev);
        if (!c.text) {
            EXPECT_FALSE(label) << c.date << " after " << c.prev;
            continue;
        }
        ASSERT_TRUE(label) << c.date << " after " << c.prev;
        EXPECT_EQ(label->text, c.text);
        EXPECT_EQ(label->offset, c.offset);
    }
}

class F_view : public ui::Form {
public:
    F_view() : ui::Form("F_view") {}
    ui::Canvas P_main_l{*this, "P_main_l", {0, 0, 1200, 2250}};
    ui::Canvas P_main_m{*this, "P_main_m", {1200, 0, 3000, 2250}};
    ui::Canvas P_mid{*this, "P_mid", {1200, 2250, 3000, 300}};
    ui::Label L_rev{*this, "L_rev", "", {0, 2600, 3000, 255}};
};

class ViewDrawing : public ui::test::WindowTest {
protected:
    void SetUp() override {
        ui::register_form<F_view>("F_view");
        f = &ui::form<F_view>();
        for (ui::Canvas* c : {&f->P_main_l, &f->P_main_m, &f->P_mid}) {
            c->set_back_color(ui::colors::white);
            c->set_recording(true);
        }
    }
    void TearDown() override {
        chart::chart_state() = chart::ChartState{};
        ui::test::WindowTest::TearDown();
    }
    std::vector<const ui::DrawRecord*> records(const ui::Canvas& c, ui::DrawOp op) {
        std::vector<const ui::DrawRecord*> out;
        for (const auto& r : c.records())
            if (r.op == op) out.push_back(&r);
        return out;
    }
    F_view* f = nullptr;
};

TEST_F(ViewDrawing, GridLinesAxisValuesAndTheHighestAndLowestPrices) {
    chart::ChartState& s = show_bars({{1030102, 100, 104, 95, 100, 0, 1}, {1030103, 100, 110, 90, 105, 5, 1}});
    s.desk_setup[13] = std::to_string(ui::RGB(255, 0, 0));
    s.desk_setup[14] = std::to_string(ui::RGB(0, 0, 255));
    s.desk_setup[15] = "虛線";
    s.desk_setup[16] = std::to_string(ui::RGB(0, 128, 0));
    const double W = f->P_main_m.scale_width(), H = f->P_main_m.scale_height();
    const chart::ViewFix fix = chart::fix_view(s, s, W, H, 1.25);  // base 89, span 22: step 3
    chart::draw_price_grid(f->P_main_m, f->P_main_l, fix.view, fix.span, 3, s.desk_setup);
    chart::draw_high_low_labels(f->P_main_m, fix.view, fix.extremes, s.desk_setup);

    // Lines at 87, 90, ... 111 (the first one below the pane), full width.
    const auto lines = records(f->P_main_m, ui::DrawOp::line);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_NEAR(lines[1]->y1, fix.view.y(90), 1e-3);
    EXPECT_EQ(lines[1]->x1, 30);
    EXPECT_EQ(lines[1]->x2, W);
    EXPECT_EQ(lines[1]->color, ui::RGB(0, 128, 0));
    EXPECT_EQ(f->P_main_m.draw_style(), ui::DrawStyle::solid);  // back to solid afterwards

    std::vector<std::string> axis;
    for (const auto* r : records(f->P_main_l, ui::DrawOp::print)) axis.push_back(r->text);
    ASSERT_EQ(axis.size(), 9u);
    EXPECT_EQ(axis.front(), "87.00");
    EXPECT_EQ(axis.back(), "111.00");
    EXPECT_NEAR(records(f->P_main_l, ui::DrawOp::print)[1]->y1, fix.view.y(90) - 100, 1e-3);

    const auto prints = records(f->P_main_m, ui::DrawOp::print);
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[0]->text, "110");
    EXPECT_EQ(prints[0]->color, ui::RGB(255, 0, 0));
    EXPECT_NEAR(prints[0]->x1, W - 200 - 1 * 140, 1e-3);
    EXPECT_NEAR(prints[0]->y1, fix.view.y(110) - 190, 1e-3);
    EXPECT_EQ(prints[1]->text, "90");
    EXPECT_EQ(prints[1]->color, ui::RGB(0, 0, 255));
    EXPECT_NEAR(prints[1]->y1, fix.view.y(90) + 80, 1e-3);

    // Empty colour items: the desk's own colours, whatever the pane drew in
    // last.
    s.desk_setup[13] = s.desk_setup[14] = "";
    f->P_main_m.clear_records();
    f->P_main_m.set_fore_color(ui::RGB(1, 2, 3));
    chart::draw_high_low_labels(f->P_main_m, fix.view, fix.extremes, s.desk_setup);
    const auto plain = records(f->P_main_m, ui::DrawOp::print);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0]->color, ui::colors::dark_red);
    EXPECT_EQ(plain[1]->color, ui::colors::dark_green);

    // "無": no grid at all.
    f->P_main_m.clear_records();
    s.desk_setup[15] = "無";
    chart::draw_price_grid(f->P_main_m, f->P_main_l, fix.view, fix.span, 3, s.desk_setup);
    EXPECT_TRUE(records(f->P_main_m, ui::DrawOp::line).empty());
}

// On a screen scaled by 1.5 the axis values stand whole inside the chart's
// 1,100-twip axis pane: a value whose text (a wider price, a larger axis
// font) would run past the pane's right edge ends at it, and the top value
// starts at the pane's top. Values that fit stand at 550 as before, and an
// unscaled screen draws every value as ever.
TEST_F(ViewDrawing, OnAScaledScreenAxisValuesStayWholeInsideTheirPane) {
    struct Case {
        float low, high;
        double font, scale;
        bool moves;  // some value moves off 550
    } cases[] = {{10, 12, 9, 1.5, false},    {90, 110, 9, 1.5, true},   {1000, 1110, 9, 1.5, true},
                 {90, 110, 13.5, 1.5, true}, {8800, 9300, 9, 1, false}, {1000, 1110, 13.5, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + " font " + std::to_string(c.font) + " scale " + std::to_string(c.scale));
        chart::ChartState& s =
            show_bars({{1030102, c.low, c.low, c.low, c.low, 0, 1}, {1030103, c.high, c.high, c.high, c.high, 0, 1}});
        s.desk_setup[15] = "直線";
        f->P_main_l.move(0, 0, 1100, 2250);
        f->P_main_l.set_font_size(c.font);
        f->P_main_l.clear_records();
        const double W = f->P_main_m.scale_width(), H = f->P_main_m.scale_height();
        const chart::ViewFix fix = chart::fix_view(s, s, W, H, 1.25);
        // A quarter of the usual step: the top line lies within 100 twips of
        // the pane's top, where its value would start above the pane.
        const float step = chart::grid_step(fix.span) / 4;
        chart::draw_price_grid(f->P_main_m, f->P_main_l, fix.view, fix.span, step, s.desk_setup, c.scale);
        const auto axis = records(f->P_main_l, ui::DrawOp::print);
        ASSERT_GT(axis.size(), 2u);
        int moved = 0;
        for (const auto* r : axis) {
            const double line_y = r->y1;
            if (c.scale == 1) {
                EXPECT_EQ(r->x1, 550) << r->text;
                continue;
            }
            EXPECT_GE(r->x1, 0) << r->text;
            EXPECT_LE(r->x2, 1100 - 2 * 15 + 1) << r->text;  // two pixels clear of the edge
            EXPECT_GE(line_y, 0) << r->text;
            if (r->x1 != 550) {
                ++moved;
                EXPECT_GT(r->x2, 1100 - 60) << r->text;
            }
        }
        EXPECT_EQ(moved > 0, c.moves);
        if (c.scale == 1) {
            EXPECT_LT(axis.back()->y1, 0);  // unscaled, the top value starts above the pane as ever
        }
    }
}

TEST_F(ViewDrawing, AFlatViewDrawsItsGridAndAnEmptyOneNoPriceLabels) {
    chart::ChartState& s = show_bars({});
    s.desk_setup[15] = "直線";
    const double W = f->P_main_m.scale_width(), H = f->P_main_m.scale_height();
    const chart::ViewFix fix = chart::fix_view(s, s, W, H, 1.25);
    chart::draw_price_grid(f->P_main_m, f->P_main_l, fix.view, fix.span, 0.1f, s.desk_setup);
    chart::draw_high_low_labels(f->P_main_m, fix.view, fix.extremes, s.desk_setup);
    EXPECT_FALSE(records(f->P_main_m, ui::DrawOp::line).empty());
    EXPECT_TRUE(records(f->P_main_m, ui::DrawOp::print).empty());
}

TEST_F(ViewDrawing, DateLabelsStandUnderTheirBars) {
    chart::ChartState& s = show_bars({{1030228, 1, 1, 1, 1, 0, 1}, {1030303, 1, 1, 1, 1, 0, 1}});
    const chart::MainView v = chart::main_view(s, 3000, 2250, 1.25);
    chart::DateLabelRow first, second;
    chart::draw_date_label(f->P_mid, v, s, 2, first);
    chart::draw_date_label(f->P_mid, v, s, 1, second);
    const auto prints = records(f->P_mid, ui::DrawOp::print);
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[0]->text, "10303");
    EXPECT_NEAR(prints[0]->x1, f->P_mid.scale_width() - 2150 - 1 * 140, 1e-3);
    EXPECT_EQ(prints[0]->y1, 10);
    EXPECT_EQ(prints[1]->text, "10302");

    // In one drawing the label of the bar before, 140 twips to the left,
    // would run into the one printed: it is left out.
    f->P_mid.clear_records();
    chart::DateLabelRow row;
    chart::draw_date_label(f->P_mid, v, s, 2, row);
    chart::draw_date_label(f->P_mid, v, s, 1, row);
    ASSERT_EQ(records(f->P_mid, ui::DrawOp::print).size(), 1u);
    EXPECT_EQ(records(f->P_mid, ui::DrawOp::print)[0]->text, "10303");
}

TEST_F(ViewDrawing, RestorationNotice) {
    chart::ChartState& s = show_bars({{1030102, 10, 12, 9, 11, 0, 1}, {1030103, 10, 20, 9, 11, 0, 1}});
    chart::MainView v;
    v.height = 2000;
    v.main_base = 10;
    v.main_scale = 100;
    const ui::Color red = ui::RGB(255, 0, 0);

    s.rev_on = 0;
    chart::show_rev_notice(f->L_rev, red, s, v, 1, true);  // high 12: lower half
    EXPECT_TRUE(f->L_rev.visible());
    EXPECT_EQ(f->L_rev.caption(), chart::kRevNotice);
    EXPECT_EQ(f->L_rev.fore_color(), red);
    EXPECT_EQ(f->L_rev.top(), 180);
    chart::show_rev_notice(f->L_rev, red, s, v, 2, true);  // high 20: upper half
    EXPECT_NEAR(f->L_rev.top(), 1300, 15);
    chart::show_rev_notice(f->L_rev, red, s, v, 2, false);  // no band drawn
    EXPECT_FALSE(f->L_rev.visible());

    chart::show_rev_notice(f->L_rev, red, s, v, 2, true);
    s.rev_on = -1;
    chart::show_rev_notice(f->L_rev, red, s, v, 2, true);
    EXPECT_FALSE(f->L_rev.visible());
}

}  // namespace
