// Scales and value labels of one pane of the multi-pane window.

#include <gtest/gtest.h>

#include "screens/multi_pane/pane_chart.h"
#include "ui/canvas.h"
#include "ui/form.h"

namespace {

using namespace screens::multi_pane;

// n bars in the newest slots with the given high and low.
PaneBars bars_with(int n, float high, float low, float volume = 1000) {
    PaneBars b;
    for (int s = kPaneSlots - n + 1; s <= kPaneSlots; ++s)
        b.slot[std::size_t(s)] = {1070625, low, high, low, high, volume};
    b.slot[0][f_date] = float(kPaneSlots - n + 1);
    return b;
}

TEST(PaneScales, GridStepVolumeUnitAndDateText) {
    const std::pair<float, float> steps[] = {{1.99f, 0.1f}, {2, 0.5f},   {3.5f, 0.5f}, {14.9f, 1}, {15, 3},
                                             {49, 5},       {149, 10},   {299, 30},    {599, 50},  {1499, 100},
                                             {2999, 200},   {3000, 500}, {0, 0.1f}};
    for (auto [span, step] : steps) EXPECT_EQ(get_prc_step(span), step) << span;

    EXPECT_EQ(volume_unit(11000), 5000);  // the largest volume 10000: labels 5000 and 10000
    EXPECT_EQ(volume_unit(1660), 800);
    EXPECT_EQ(volume_unit(0.9f), 0);  // half rounds to 0: no scale (never an endless loop)
    EXPECT_EQ(volume_unit(0), 0);

    EXPECT_EQ(pane_date_text(1070625), "107/06/25");
    EXPECT_EQ(pane_date_text(940427), "94/04/27");
}

TEST(PaneScales, BarsStandRightAlignedOnTheirOwnExtremes) {
    // A pane 5070 twips wide with 80 bars, prices 48.5 to 52.0.
    const PaneScale sc = pane_scale(bars_with(30, 52.0f, 48.5f), 80, 5070, 2725, 675);
    EXPECT_FLOAT_EQ(sc.pitch, 4270.0f / 81);
    EXPECT_FLOAT_EQ(sc.body, 0.7f * 4270.0f / 81);
    EXPECT_NEAR(sc.x(80), 800 + 79.5 * 4270.0 / 81, 1e-3);
    EXPECT_EQ(sc.first, 121);  // 30 bars fill bar numbers 51 to 80
    EXPECT_FLOAT_EQ(sc.step, 0.5f);
    EXPECT_NEAR(sc.base, 48.4125, 1e-4);
    EXPECT_NEAR(sc.y(48.5f), 2725 - 0.025 * 3.5 * sc.scale, 1e-2);  // the lowest low 2.5 % of the span up
    EXPECT_FLOAT_EQ(sc.vtop, 1100);

    // Every price equal: the middle of the price area; no volume: no volume scale.
    const PaneScale flat = pane_scale(bars_with(5, 10, 10, 0), 80, 5070, 2725, 675);
    EXPECT_FALSE(flat.has_prices());
    EXPECT_EQ(flat.y(10), (400 + 2725) / 2.0);
    EXPECT_EQ(flat.vscale, 0);
    // No bar at all.
    EXPECT_FALSE(pane_scale(PaneBars{}, 80, 5070, 2725, 675).has_bars());
}

TEST(PaneLabels, ValuesAgainstThePreviousClose) {
    PaneBars b = bars_with(2, 106, 104);
    b.slot[149] = {1070622, 99, 101, 98, 100, 500};
    b.slot[150] = {1070625, 100, 106, 99, 105, 12345};
    const BarQuote q = bar_quote(b, 150);
    EXPECT_EQ(q.open, "100.00");
    EXPECT_EQ(q.close, "105.00");
    EXPECT_EQ(q.rate, "5.0%");
    EXPECT_EQ(q.volume, "12345");
    EXPECT_EQ(q.date, "107/06/25");
    EXPECT_EQ(q.open_color, kFlatGrey);
    EXPECT_EQ(q.low_color, kDownGreen);
    EXPECT_EQ(q.close_color, kUpRed);

    // The oldest bar has no previous close: "0%", and every positive value is red.
    const BarQuote first = bar_quote(b, 149);
    EXPECT_EQ(first.rate, "0%");
    EXPECT_EQ(first.low_color, kUpRed);
    EXPECT_EQ(bar_quote(b, 150).high, "106.00");
}

}  // namespace

namespace {

class F_pane_probe : public ui::Form {
public:
    F_pane_probe() : ui::Form("F_pane_probe") { set_client_size(5070, 3400); }
    ui::Canvas P_w{*this, "P_w", {0, 0, 5070, 3400}};
};

}  // namespace

// The grid's figures are printed where the pane puts them, with no point
// plotted beside them: every label comes out as its text alone.
TEST(PaneLabels, ScaleFiguresHaveNoStrayPointBesideThem) {
    F_pane_probe f;
    f.P_w.set_recording(true);
    const PaneBars bars = bars_with(30, 52.0f, 48.5f);
    const PaneScale sc = pane_scale(bars, 80, 5070, 2725, 675);
    draw_pane_chart(f.P_w, bars, sc, 80, 675);
    int figures = 0;
    for (const ui::DrawRecord& r : f.P_w.records()) {
        EXPECT_NE(r.op, ui::DrawOp::pset) << "a point at " << r.x1 << "," << r.y1;
        if (r.op == ui::DrawOp::print) ++figures;
    }
    EXPECT_GE(figures, 4);  // price and volume figures
}
