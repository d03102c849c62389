// The right-edge price levels: lines through swing highs on a rising channel
// and where they meet the right edge, the band round the last close, and the
// windows that give no levels.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "chart/chart_state.h"
#include "chart/overlay/price_levels.h"

namespace {

using chart::LevelBar;

constexpr float kH = 5000;
constexpr float kW = 10150;  // a pitch of 100 twips

// Rising highs and lows with spikes of 5 on the highs at bars 10, 30, 50,
// 70 and 90 (positions from 1): the spikes lie on the line 105 + 0.2 p,
// which meets the right edge (position 100) at 125. The lows rise without a
// swing.
std::vector<LevelBar> channel(float last_close) {
    std::vector<LevelBar> bars;
    for (int p = 1; p <= 100; ++p) {
        const float t = 0.2f * static_cast<float>(p);
        const bool spike = p % 20 == 10;
        bars.push_back({100 + t + (spike ? 5.0f : 0.0f), 99 + t, 99.5f + t});
    }
    bars.back().close = last_close;
    return bars;
}

TEST(PriceLevels, LinesThroughSwingHighsMeetTheRightEdge) {
    const auto lists = chart::price_levels(channel(119.5f), kH, kW);
    // Lines from the spikes at 10 and 30 start old, from 50 in the middle;
    // every line of the channel gives the same level once per list.
    EXPECT_TRUE(lists[0].empty());
    ASSERT_EQ(lists[1].size(), 1u);
    ASSERT_EQ(lists[2].size(), 1u);
    EXPECT_NEAR(lists[1][0], 125, 0.011);
    EXPECT_EQ(lists[1][0], lists[2][0]);
    const float cents = lists[1][0] * 100;
    EXPECT_NEAR(cents, std::round(cents), 0.01);
    for (int k = 3; k < 6; ++k) EXPECT_TRUE(lists[static_cast<std::size_t>(k)].empty()) << k;

    // 125 lies above 1.14 x 109: outside the band, no level.
    for (const auto& l : chart::price_levels(channel(109), kH, kW)) EXPECT_TRUE(l.empty());
}

bool no_levels(const std::array<std::vector<float>, 6>& lists) {
    for (const auto& l : lists)
        if (!l.empty()) return false;
    return true;
}

TEST(PriceLevels, WindowsWithoutASoundLayoutGiveNoLevels) {
    // One single price: no range.
    EXPECT_TRUE(no_levels(chart::price_levels(std::vector<LevelBar>(100, {50, 50, 50}), kH, kW)));
    // A flat stretch: every bar is a swing point, 94 on each side.
    std::vector<LevelBar> flat(100, {100, 90, 95});
    flat[0].high = 110;
    EXPECT_TRUE(no_levels(chart::price_levels(flat, kH, kW)));
    // A pane so wide that the right edge passes a 16-bit position.
    EXPECT_TRUE(no_levels(chart::price_levels(channel(119.5f), kH, 100 * 400 + 150)));
    EXPECT_FALSE(no_levels(chart::price_levels(channel(119.5f), kH, 30000)));
}

TEST(PriceLevels, TheWindowEndsAtEndBarAndNeedsRowZeroOn) {
    auto s = std::make_unique<chart::ChartState>();
    const auto bars = channel(119.5f);
    // Rows 0..99 hold the channel.
    for (int row = 0; row < 100; ++row) {
        const LevelBar& b = bars[static_cast<std::size_t>(row)];
        s->disp_series(row, chart::col::high) = b.high;
        s->disp_series(row, chart::col::low) = b.low;
        s->disp_series(row, chart::col::close) = b.close;
    }
    s->price_level_counts[2] = 7;
    s->end_bar = 99;
    chart::calc_price_levels(*s, *s, kH, kW);
    EXPECT_EQ(s->price_level_counts[2], 1);
    EXPECT_EQ(s->price_level_counts[3], 1);
    EXPECT_NEAR(s->price_level_lists[2][1], 125, 0.011);
    s->end_bar = 98;
    chart::calc_price_levels(*s, *s, kH, kW);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(s->price_level_counts[static_cast<std::size_t>(k)], 0) << k;
}

}  // namespace
