// The 9-bar Williams %R list of the visible bars that the main-chart drawer
// fills for the index's monitor lines.

#include <gtest/gtest.h>

#include <algorithm>

#include "chart/chart_state.h"
#include "chart/osc/pane_fixture.h"
#include "chart/render/overlay_hooks.h"
#include "chart/shell/f_pan.h"
#include "ui_support/harness.h"

namespace {

class Wr9Series : public ui::test::WindowTest {
protected:
    ~Wr9Series() override { chart::chart_state() = chart::ChartState{}; }

    // (HH - C) / (HH - LL) * 100 over the nine bars ending at bar b.
    static float by_hand(const chart::ChartState& s, int b) {
        float hh = s.disp_series(b, chart::col::high), ll = s.disp_series(b, chart::col::low);
        for (int k = b - 8; k < b; ++k) {
            hh = std::max(hh, s.disp_series(k, chart::col::high));
            ll = std::min(ll, s.disp_series(k, chart::col::low));
        }
        return (hh - s.disp_series(b, chart::col::close)) / (hh - ll) * 100;
    }

    chart::f_pan w;
};

TEST_F(Wr9Series, AnEntryPerVisibleBarFromFifty) {
    chart::ChartState& s = chart::chart_state();
    pane_test::set_wave_bars(s, 80);
    s.first_bar = 40;
    s.end_bar = 70;
    // A flat stretch: its windows keep the value before them.
    for (int b = 52; b <= 62; ++b) {
        for (int c : {chart::col::open, chart::col::high, chart::col::low, chart::col::close}) s.disp_series(b, c) = 45;
    }
    chart::calc_wr9_series(chart::chart_state(), chart::chart_state());
    ASSERT_EQ(s.wr9_series.size(), 31u);
    EXPECT_EQ(s.wr9_series[0], 50);
    for (int b : {41, 51, 59, 70}) EXPECT_NEAR(s.wr9_series[b - 40], by_hand(s, b), 1e-3) << b;
    for (int b : {60, 61, 62}) EXPECT_EQ(s.wr9_series[b - 40], s.wr9_series[59 - 40]) << b;
}

TEST_F(Wr9Series, BarsWithoutNineBarsBeforeThemKeepFiftyAndTheListEndsAtTheLastBar) {
    chart::ChartState& s = chart::chart_state();
    pane_test::set_wave_bars(s, 20);
    s.first_bar = 1;
    s.end_bar = 25;  // five blank places after the last bar
    chart::calc_wr9_series(chart::chart_state(), chart::chart_state());
    ASSERT_EQ(s.wr9_series.size(), 20u);
    for (int b = 1; b <= 8; ++b) EXPECT_EQ(s.wr9_series[b - 1], 50) << b;
    EXPECT_NEAR(s.wr9_series[8], by_hand(s, 9), 1e-3);
}

}  // namespace
