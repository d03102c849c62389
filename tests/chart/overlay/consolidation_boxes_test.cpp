// The strategy 4 overlay: which runs of bars form a box, its outline, the
// breakout marks and their stop lines, and what it keeps from one drawing
// to the next.

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/overlay/consolidation_boxes.h"
#include "chart/overlay/kept_overlays.h"
#include "chart/render/overlay_hooks.h"
#include "chart/strategy_marks/exit_walks.h"
#include "overlay_fixture.h"

namespace {

using overlay_test::Bar;
using overlay_test::same_records;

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
    std::vector<ui::DrawRecord> drawn_in(ui::Color c) const {
        std::vector<ui::DrawRecord> out;
        for (const auto& r : w.P_main_m.records())
            if (r.color == c) out.push_back(r);
        return out;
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

// Neither the series' first bar nor a look-back longer than the lists ends
// the walk: a box may start at bar 1, and a reference bar whose look-back
// finds no end has no box while the boxes before it are still drawn.
TEST_F(ConsolidationBoxes, TheWalkGoesOnAtTheFirstBarAndPastALongLookBack) {
    const Bar up{104, 106, 104, 105};
    std::vector<Bar> oldest(10, Bar{100, 101, 99, 100});
    oldest.push_back(up);
    while (oldest.size() < 30) oldest.push_back({105, 106, 104, 105});
    std::vector<Bar> wide = boxed(10, up);
    wide[89] = {100, 1000, 1, 100};  // bar 90 overlaps every bar before it
    struct Case {
        const char* name;
        std::vector<Bar> bars;
        int first_bar, breakout;
    };
    for (const Case& c :
         {Case{"a box from bar 1", oldest, 1, 11}, Case{"a reference bar without an end", wide, 60, 80}}) {
        SCOPED_TRACE(c.name);
        chart::ChartState& s = set_bars(c.bars);
        s.first_bar = c.first_bar;
        s.pan4_mode = -1;
        s.cur_stk = "2330  台積電";
        w.P_main_m.clear_records();
        EXPECT_NO_THROW(chart::draw_consolidation_boxes(w, s, s, s, s.main_scale, s.main_base));
        ASSERT_EQ(printed("▲").size(), 1u);
        EXPECT_NEAR(printed("▲")[0].x1, std::nearbyint(frame().calc_bar_x(c.breakout) - 80), 1);
        EXPECT_FALSE(lines_in(kLongStop).empty());
    }
}

// The stop lines are those calc_exit_prc4 draws for the box's last bar, its
// direction and its stop.
TEST_F(ConsolidationBoxes, StopLinesAreTheStrategyExitWalks) {
    draw(boxed(8, {104, 106, 104, 105}));
    const auto line = drawn_in(kLongStop);
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line.front().op, ui::DrawOp::pset);
    chart::ChartState& s = chart::chart_state();
    w.P_main_m.clear_records();
    chart::calc_exit_prc4(w, s, s, s, 79, 1, 99);
    EXPECT_TRUE(same_records(drawn_in(kLongStop), line));
}

// Bars 1..251: runs of 9 to 15 bars around a level (each bar's range holds
// it) between moves of 3 to 7 bars of 3 % each, mostly on in the same
// direction; bars 238..250 stay at bar 237's close and bar 251 breaks out
// upwards.
std::vector<Bar> boxes_and_moves() {
    std::mt19937 random(4);
    const auto u = [&] { return static_cast<float>(random() / 4294967296.0); };
    std::vector<Bar> bars;
    float level = 100;
    bool up = true;
    const auto around = [&] {
        const float lo = level * (1 - 0.002f - 0.004f * u()), hi = level * (1 + 0.002f + 0.004f * u());
        const float c = lo + (hi - lo) * u();
        bars.push_back({c, hi, lo, c});
    };
    const auto move = [&] {
        level *= up ? 1.03f : 0.97f;
        bars.push_back({level, level * 1.004f, level * 0.996f, level});
    };
    while (bars.size() < 237) {
        for (int k = 9 + static_cast<int>(u() * 7); k > 0; --k) around();
        up = u() < 0.7f ? up : !up;
        for (int k = 3 + static_cast<int>(u() * 5); k > 0; --k) move();
    }
    bars.resize(237);
    level = bars.back().c;
    while (bars.size() < 250) around();
    up = true;
    move();
    return bars;
}

struct Drawn {
    std::vector<ui::DrawRecord> records;
    ui::Color fore = 0;
    std::vector<std::string> legend;
    bool failed = false;  // the walk ended early (what it drew stays)
};

class KeptBoxes : public ConsolidationBoxes {
protected:
    // The view of bars 61..250 of the 251 (bar 251 not yet there).
    chart::ChartState& reset() {
        w.P_main_m.move(0, 0, 12000, 5000);
        chart::ChartState& s = set_bars(boxes_and_moves());
        s.first_bar = 61;
        s.last_bar = s.end_bar = 250;
        s.pan4_mode = -1;
        s.cur_stk = "2330  台積電";
        return s;
    }

    // The overlay with `kept` (afresh with none).
    Drawn work(chart::KeptBoxSteps* kept) {
        chart::ChartState& s = chart::chart_state();
        chart::KeptBoxSteps none;
        chart::KeptBoxSteps& used = kept != nullptr ? *kept : none;
        std::swap(s.kept_overlays.get().boxes, used);
        w.P_main_m.clear_records();
        w.P_main_m.set_fore_color(0);
        for (ui::Label& l : w.L_main_data) l.set_caption("");
        bool failed = false;
        try {
            chart::draw_consolidation_boxes(w, s, s, s, s.main_scale, s.main_base);
        } catch (const std::out_of_range&) {
            failed = true;
        }
        std::swap(s.kept_overlays.get().boxes, used);
        Drawn out{w.P_main_m.records(), w.P_main_m.fore_color(), {}, failed};
        for (const ui::Label& l : w.L_main_data) out.legend.push_back(l.caption());
        return out;
    }

    static bool same(const Drawn& a, const Drawn& b) {
        return same_records(a.records, b.records) && a.fore == b.fore && a.legend == b.legend && a.failed == b.failed;
    }
    static std::size_t count(const Drawn& d, ui::DrawOp op, ui::Color c) {
        return static_cast<std::size_t>(std::count_if(d.records.begin(), d.records.end(),
                                                      [&](const auto& r) { return r.op == op && r.color == c; }));
    }
};

// After each change of one input the overlay drawn with what it kept is the
// overlay worked afresh, and so is the next drawing of it.
TEST_F(KeptBoxes, KeptDecisionsAreTheBoxesWorkedAfresh) {
    struct Case {
        const char* name;
        std::function<void(chart::ChartState&)> change;
    };
    const auto bar = [](chart::ChartState& s, int i, float high, float low, float close) {
        s.disp_series(i, chart::col::high) = high;
        s.disp_series(i, chart::col::low) = low;
        s.disp_series(i, chart::col::close) = close;
    };
    const Case cases[] = {
        {"the newest bar breaks out",
         [&](chart::ChartState& s) {
             const float c = s.disp_series(249, chart::col::high) * 1.02f;
             bar(s, 250, c * 1.004f, c * 0.996f, c);
         }},
        {"the newest close falls, its range as it was",
         [](chart::ChartState& s) { s.disp_series(250, chart::col::close) *= 0.8f; }},
        {"a bar in the middle",
         [&](chart::ChartState& s) {
             const float c = s.disp_series(150, chart::col::close);
             bar(s, 150, c * 1.1f, c * 1.09f, c * 1.095f);
         }},
        {"a bar in the middle that overlaps more than 49 bars before it",
         [&](chart::ChartState& s) {
             const float c = s.disp_series(150, chart::col::close);
             bar(s, 150, c * 1.3f, c * 0.8f, c);
         }},
        {"a new newest bar", [](chart::ChartState& s) { s.last_bar = s.end_bar = 251; }},
        {"one bar back", [](chart::ChartState& s) { --s.first_bar, --s.end_bar; }},
        {"the view ends a bar earlier", [](chart::ChartState& s) { --s.end_bar; }},
        {"the view starts later", [](chart::ChartState& s) { s.first_bar += 60; }},
        {"zoomed in",
         [](chart::ChartState& s) {
             s.bar_width *= 1.5f;
             s.first_bar += 60;
         }},
        {"the scale", [](chart::ChartState& s) { s.main_scale *= 0.9f, s.main_base -= 3; }},
        {"pane size", [this](chart::ChartState&) { w.P_main_m.move(0, 0, 10000, 4000); }},
        {"box flag off", [](chart::ChartState& s) { s.pan4_mode = 0; }},
        {"weekly bars", [](chart::ChartState& s) { s.period_mode = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart::ChartState& s = reset();
        chart::KeptBoxSteps kept;
        const Drawn before = work(nullptr);
        ASSERT_FALSE(before.failed);
        ASSERT_GE(count(before, ui::DrawOp::box, kSilver), 8u);
        ASSERT_GE(count(before, ui::DrawOp::pset, kLongStop), 4u);
        ASSERT_GE(count(before, ui::DrawOp::pset, kShortStop), 2u);
        ASSERT_TRUE(same(work(&kept), before));
        c.change(s);
        const Drawn afresh = work(nullptr);
        EXPECT_FALSE(same(afresh, before));
        EXPECT_FALSE(afresh.failed);
        EXPECT_TRUE(same(work(&kept), afresh));
        EXPECT_TRUE(same(work(&kept), afresh)) << "again";
    }
}

// A box run that ended past the newest bar a view now shows is worked again:
// the box 70..79 runs on through the wide bars 80..85 (too wide for a box
// of their own) and ends at bar 85, the close of bar 86 staying inside it.
TEST_F(KeptBoxes, ARunPastTheNewestShownBarIsWorkedAgain) {
    std::vector<Bar> bars = boxed(10, {100, 108, 92, 100});
    for (int k = 81; k <= 85; ++k) bars[static_cast<std::size_t>(k - 1)] = {100, 108, 92, 100};
    for (int k = 86; k <= 100; ++k) bars[static_cast<std::size_t>(k - 1)] = {151, 152, 150, k == 86 ? 100.0f : 151};
    chart::ChartState& s = set_bars(bars);
    s.first_bar = 60;
    s.pan4_mode = -1;
    chart::KeptBoxSteps kept;
    const Drawn before = work(nullptr);
    ASSERT_TRUE(same(work(&kept), before));
    ASSERT_GE(count(before, ui::DrawOp::box, kSilver), 2u);
    s.end_bar = 84;
    const Drawn afresh = work(nullptr);
    EXPECT_FALSE(same(afresh, before));
    EXPECT_TRUE(same(work(&kept), afresh));
}

// A newest bar that goes back and forth, and a view that moves one bar back
// and forth, draw as afresh at every step.
TEST_F(KeptBoxes, BackAndForth) {
    chart::ChartState& s = reset();
    chart::KeptBoxSteps kept;
    const float close = s.disp_series(250, chart::col::close), high = s.disp_series(250, chart::col::high),
                low = s.disp_series(250, chart::col::low);
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        const float c = n % 2 ? close * 1.05f : close;
        s.disp_series(250, chart::col::close) = c;
        s.disp_series(250, chart::col::high) = n % 2 ? c * 1.004f : high;
        s.disp_series(250, chart::col::low) = n % 2 ? c * 0.996f : low;
        s.end_bar = n % 3 == 2 ? 249 : 250;
        EXPECT_TRUE(same(work(&kept), work(nullptr)));
    }
}

}  // namespace
