// The strategy 4 overlay: which runs of bars form a box, its outline, the
// breakout marks and their stop lines.

#include <QImage>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "chart/overlay/consolidation_boxes.h"
#include "chart/overlay/kept_overlays.h"
#include "chart/render/overlay_hooks.h"
#include "overlay_fixture.h"

namespace {

using overlay_test::Bar;

constexpr ui::Color kLongStop = 2015487;    // RGB(255, 192, 30)
constexpr ui::Color kShortStop = 16750125;  // RGB(45, 150, 255)
constexpr ui::Color kSilver = 12632256;

// Bars 1..79 - len cycle through three far-apart levels (no two of them
// overlap), bars 80 - len .. 79 form the box 99..101 (close 100), bar 80 is
// `breakout` and bars 81..100 trade at 104..106.
std::vector<Bar> boxed(int len, Bar breakout) {
    std::vector<Bar> bars;
    for (int k = 1; k < 80 - len; ++k) {
        const float level = 200 + 100 * static_cast<float>(k % 3);
        bars.push_back({level, level + 1, level - 1, level});
    }
    for (int k = 80 - len; k <= 79; ++k) bars.push_back({100, 101, 99, 100});
    bars.push_back(breakout);
    for (int k = 81; k <= 100; ++k) bars.push_back({105, 106, 104, 105});
    return bars;
}

class ConsolidationBoxes : public overlay_test::OverlayTest {
protected:
    void draw(const std::vector<Bar>& bars, int box_flag = -1) {
        chart::ChartState& s = set_bars(bars);
        s.first_bar = 60;
        s.pan4_mode = box_flag;
        s.cur_stk = "2330  台積電";
        w.P_main_m.clear_records();
        chart::draw_consolidation_boxes(w, s, s, s, s.main_scale, s.main_base);
    }
    std::vector<ui::DrawRecord> lines_in(ui::Color c) const {
        std::vector<ui::DrawRecord> out;
        for (const auto& r : records(ui::DrawOp::line))
            if (r.color == c) out.push_back(r);
        return out;
    }
};

TEST_F(ConsolidationBoxes, BoxesNeedEightInsideBars) {
    const Bar up{104, 106, 104, 105};
    for (const int len : {8, 7}) {
        draw(boxed(len, up));
        const auto box = chart::consolidation_box(chart::overlay_bars(chart::chart_state()), 79);
        EXPECT_EQ(box.has_value(), len == 8) << len;
        ASSERT_EQ(printed("▲").size(), len == 8 ? 1u : 0u) << len;
        EXPECT_TRUE(printed("▼").empty());
        if (len == 7) continue;
        EXPECT_EQ(box->places, 8);
        EXPECT_EQ(box->top, 101);
        EXPECT_EQ(box->bottom, 99);
        // The mark stands under the breakout bar; the stop line starts at the
        // box's last bar on its bottom (a box within 5 %).
        const chart::OverlayFrame f = frame();
        EXPECT_NEAR(printed("▲")[0].x1, std::nearbyint(f.calc_bar_x(80) - 80), 1);
        EXPECT_NEAR(printed("▲")[0].y1, f.calc_price_y(104) + 100, 1);
        const auto stop = lines_in(kLongStop);
        ASSERT_FALSE(stop.empty());
        EXPECT_NEAR(stop.front().y1, f.calc_price_y(99), 2);
    }
}

TEST_F(ConsolidationBoxes, OutlinesFollowTheBoxFlag) {
    for (const int flag : {-1, 0}) {
        draw(boxed(10, {104, 106, 104, 105}), flag);
        int silver = 0;
        for (const auto& r : records(ui::DrawOp::box)) silver += r.color == kSilver;
        // The box 70..79, and the unbroken run 80..100 at the right edge.
        EXPECT_EQ(silver, flag == -1 ? 2 : 0) << flag;
        EXPECT_EQ(printed("▲").size(), 1u) << flag;
    }
}

TEST_F(ConsolidationBoxes, OneBoxBreaksBothWays) {
    // The last box bar closes above the top, the next one below the bottom.
    std::vector<Bar> bars = boxed(10, {97, 98, 96, 97});
    bars[78] = {100, 102, 99, 101.8f};
    draw(bars);
    ASSERT_EQ(printed("▲").size(), 1u);
    ASSERT_EQ(printed("▼").size(), 1u);
    const chart::OverlayFrame f = frame();
    EXPECT_NEAR(printed("▲")[0].x1, std::nearbyint(f.calc_bar_x(79) - 80), 1);
    EXPECT_NEAR(printed("▼")[0].y1, f.calc_price_y(98) - 220, 1);
    // The short stop line starts at the box top.
    const auto stop = lines_in(kShortStop);
    ASSERT_FALSE(stop.empty());
    EXPECT_NEAR(stop.front().y1, f.calc_price_y(101), 2);
    EXPECT_FALSE(lines_in(kLongStop).empty());
}

TEST_F(ConsolidationBoxes, TouchingBarsAreOutside) {
    // Two bars whose lows touch the reference bar's high end the look-back.
    std::vector<Bar> bars = boxed(10, {104, 106, 104, 105});
    bars[73] = bars[74] = {102, 103, 101, 102};
    set_bars(bars);
    const auto box = chart::consolidation_box(chart::overlay_bars(chart::chart_state()), 79);
    EXPECT_FALSE(box.has_value());
}

// The steps done again from what was kept are the steps worked afresh: the
// same picture and the same exit prices, after each kind of input changed
// (each changes the picture).
TEST_F(ConsolidationBoxes, KeptStepsAreTheStepsWorkedAfresh) {
    chart::ChartState& s = set_bars(boxed(8, {104, 106, 104, 105}));
    s.first_bar = 60;
    s.pan4_mode = -1;
    s.cur_stk = "2330  台積電";
    w.P_main_m.set_recording(false);
    QImage last;
    const auto same_as_afresh = [&](const char* step) -> bool {
        SCOPED_TRACE(step);
        const auto draw = [&] {
            s.long_exits = s.short_exits = {};
            s.long_exit_count = s.short_exit_count = 0;
            w.P_main_m.set_back_color(0);
            w.P_main_m.set_fore_color(0);
            chart::draw_consolidation_boxes(w, s, s, s, s.main_scale, s.main_base);
            return w.P_main_m.backing_image().copy();
        };
        chart::KeptBoxSteps& kept = s.kept_overlays.get().boxes;
        const chart::KeptBoxSteps before = kept;
        kept = {};
        const QImage afresh = draw();
        const auto exits = std::tie(s.long_exits, s.short_exits, s.long_exit_count, s.short_exit_count);
        const auto afresh_exits = std::make_tuple(s.long_exits, s.short_exits, s.long_exit_count, s.short_exit_count);
        kept = before;
        EXPECT_TRUE(draw() == afresh);
        EXPECT_TRUE(kept.kept);
        EXPECT_TRUE(exits == afresh_exits);
        const bool changed = afresh != last;
        last = afresh;
        return changed;
    };
    EXPECT_TRUE(same_as_afresh("first"));
    EXPECT_FALSE(same_as_afresh("unchanged"));
    s.disp_series(80, chart::col::close) = 99.5f;  // no breakout now: no mark, no walk
    EXPECT_TRUE(same_as_afresh("a bar's close"));
    s.disp_series(80, chart::col::close) = 105;
    EXPECT_TRUE(same_as_afresh("and back"));
    s.pan4_mode = 0;
    EXPECT_TRUE(same_as_afresh("the box flag"));
    s.first_bar = 95;  // the walk ends before the box's bar
    EXPECT_TRUE(same_as_afresh("scrolled"));
    s.first_bar = 60;
    EXPECT_TRUE(same_as_afresh("scrolled back"));
    s.main_scale *= 1.2f;
    EXPECT_TRUE(same_as_afresh("the scale"));
    w.P_main_m.move(0, 0, 10000, 4000);
    EXPECT_TRUE(same_as_afresh("the pane resized"));
}

}  // namespace
