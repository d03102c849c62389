// The strategy 7 overlay: the in-place CCI list, the top pass from a
// qualifying bar to its mark (or only the pen's yellow point), and a pattern
// mark confirmed without later bars.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "chart/overlay/top_bottom_marks.h"
#include "chart/render/overlay_hooks.h"
#include "indicators/simd_lanes.h"
#include "overlay_fixture.h"

namespace {

using overlay_test::Bar;

constexpr ui::Color kYellow = 65535;

// n bars trading 99..101, the closes alternating around 100.
std::vector<Bar> sideways(int n) {
    std::vector<Bar> bars;
    for (int k = 1; k <= n; ++k) bars.push_back({100, 101, 99, k % 2 ? 99.6f : 100.4f});
    return bars;
}

class TopBottomMarks : public overlay_test::OverlayTest {
protected:
    // Draws with the view starting at first_bar; a start close to bar 0
    // leaves the bars whose rules read before it unmarked.
    void draw(const std::vector<Bar>& bars, int first_bar, int end_bar) {
        chart::ChartState& s = set_bars(bars);
        s.first_bar = first_bar;
        s.end_bar = end_bar;
        w.P_main_m.clear_records();
        EXPECT_NO_THROW(compute_then_paint(s));
    }

    // The overlay's compute, then its paint of what compute recorded (also
    // when compute fails, whose failure then goes on).
    void compute_then_paint(const chart::ChartState& s) {
        chart::FrameMarks& marks = w.frame_marks;
        marks.pane_width = w.P_main_m.scale_width();
        marks.pane_height = w.P_main_m.scale_height();
        try {
            chart::compute_top_bottom_marks(s, s, s, marks);
        } catch (...) {
            chart::paint_top_bottom_marks(w.P_main_m, s, marks);
            throw;
        }
        chart::paint_top_bottom_marks(w.P_main_m, s, marks);
    }
};

TEST(TopBottomCci, InPlaceWindowsOfNine) {
    // Typical prices of 100 with one of 109: the window ending there is
    // 8 / ((16 / 9) 0.015) = 300; equal windows repeat the value before.
    std::vector<float> open(200, 100), high(200, 100), low(200, 100), close(200, 100), change(200, 0), vol(200, 1000);
    high[150] = low[150] = close[150] = 109;
    chart::OverlayBars b;
    b.view = ind::bars_view(ind::BarColumns{open, high, low, close, change, vol}, 199);
    b.last_bar = 199;
    const chart::TopBottomCci cci = chart::top_bottom_cci(b, 100, 160);
    EXPECT_EQ(cci.at(140), 0);  // flat from the first window on
    EXPECT_NEAR(cci.at(150), 300, 0.01);
    EXPECT_EQ(cci.at(160), cci.at(159));  // the 109 left the window: flat again
    EXPECT_LT(cci.at(151), 0);
}

// The windows worked four side by side on wide lanes hold the plain
// loop's bits: runs of equal prices (windows without deviation) among
// moving ones, lists whose window count leaves a remainder or is too short
// for the lanes.
TEST(TopBottomCci, WideLanesHoldThePlainValues) {
    const int n = 400;
    std::vector<float> open(n), high(n), low(n), close(n), change(n, 0), vol(n, 1000);
    std::uint32_t seed = 7;
    float c = 50;
    for (int k = 0; k < n; ++k) {
        seed = seed * 1664525u + 1013904223u;
        const bool flat = (k / 25) % 3 == 1;
        if (!flat) c = std::max(1.0f, c + static_cast<float>(seed >> 8) / 16777216.0f * 3 - 1.45f);
        close[k] = open[k] = c;
        high[k] = flat ? c : c + static_cast<float>(seed % 97) / 50;
        low[k] = flat ? c : c - static_cast<float>(seed % 89) / 60;
    }
    chart::OverlayBars b;
    b.view = ind::bars_view(ind::BarColumns{open, high, low, close, change, vol}, n - 1);
    b.last_bar = n - 1;
    for (const auto& [from, end] : {std::pair{81, 399}, {100, 360}, {81, 91}, {81, 94}, {150, 236}, {120, 121}}) {
        SCOPED_TRACE(std::to_string(from) + ".." + std::to_string(end));
        ind::force_lanes(ind::Lanes::plain);
        const chart::TopBottomCci plain = chart::top_bottom_cci(b, from, end);
        ind::force_lanes(ind::Lanes::avx2);
        const chart::TopBottomCci wide = chart::top_bottom_cci(b, from, end);
        ind::unforce_lanes();
        ASSERT_EQ(plain.places.size(), wide.places.size());
        EXPECT_EQ(std::memcmp(plain.places.data(), wide.places.data(), plain.places.size() * sizeof(float)), 0);
        int repeated = 0;  // windows without deviation
        for (std::size_t q = 2; q < plain.places.size() - 8; ++q) repeated += plain.places[q] == plain.places[q - 1];
        EXPECT_GT(repeated, 0);
    }
}

TEST_F(TopBottomMarks, TopPassMarks) {
    // Bar 50: an upper shadow on twice the volume near the seven-bar high.
    std::vector<Bar> base = sideways(60);
    base[49] = {100, 103, 99.5f, 100.5f, 2000};
    struct Case {
        const char* name;
        Bar next;
        int end_bar;
        const char* glyph;  // "" = the yellow point only
    };
    const Case cases[] = {
        {"next bar closes under the low", {100.3f, 100.4f, 98, 98.2f}, 60, "▼"},
        {"next bar falls 0.9 % from a high open", {100.9f, 100.9f, 99.5f, 99.6f}, 60, ""},
        {"the bar is the newest shown", {100.3f, 100.4f, 98, 98.2f}, 50, "▽"},
    };
    for (const Case& c : cases) {
        std::vector<Bar> bars = base;
        bars[50] = c.next;
        draw(bars, 30, c.end_bar);
        const chart::OverlayFrame f = frame();
        const double x = f.calc_bar_x(50) - 70, y = f.calc_price_y(103) - 200;
        bool point = false;
        for (const auto& r : records(ui::DrawOp::pset))
            point |= r.color == kYellow && std::abs(r.x1 - x) < 1 && std::abs(r.y1 - y) < 1;
        EXPECT_TRUE(point) << c.name;
        int glyphs = 0;
        for (const char* g : {"▼", "▽", "▲", "△"}) glyphs += static_cast<int>(printed(g).size());
        if (*c.glyph == 0) {
            EXPECT_EQ(glyphs, 0) << c.name;
            continue;
        }
        ASSERT_EQ(printed(c.glyph).size(), 1u) << c.name;
        EXPECT_NEAR(printed(c.glyph)[0].x1, x, 1) << c.name;
        EXPECT_EQ(printed(c.glyph)[0].color, kYellow) << c.name;
    }
    // A bar 6.6 % up is never a top.
    std::vector<Bar> bars = base;
    bars[49] = {100, 107.2f, 99.5f, 106.7f, 2000};
    bars[50] = {104, 104.5f, 98, 98.2f};
    draw(bars, 30, 60);
    EXPECT_TRUE(printed("▼").empty());
}

TEST_F(TopBottomMarks, ReversalCandleOnTheNewestBar) {
    // A black bar on volume, then a white bar closing above its high: a
    // bottom mark on end_bar without any later bar, also in a view that
    // starts among the first bars (whose CCI list starts at row 0 and whose
    // first bars the pattern pass cannot work).
    std::vector<Bar> bars = sideways(120);
    bars[118] = {101, 101.2f, 98.8f, 99, 1500};
    bars[119] = {99.2f, 102.2f, 99.1f, 102};
    for (const int first_bar : {90, 20}) {
        SCOPED_TRACE(first_bar);
        draw(bars, first_bar, 120);
        ASSERT_EQ(printed("▲").size(), 1u);
        const chart::OverlayFrame f = frame();
        EXPECT_NEAR(printed("▲")[0].x1, f.calc_bar_x(120) - 70, 1);
        EXPECT_NEAR(printed("▲")[0].y1, std::nearbyint(f.calc_price_y(99.1)) + 50, 1);
        EXPECT_TRUE(records(ui::DrawOp::circle).empty());  // a daily chart
    }
}

}  // namespace

namespace {

// Kept marks are the marks worked afresh: for the same inputs, after the
// newest bar changed, after the pane was resized and from other work rows.
TEST_F(TopBottomMarks, KeptMarksAreTheMarksWorkedAfresh) {
    std::vector<Bar> bars;
    for (int k = 1; k <= 220; ++k) {
        const auto c = static_cast<float>(100 + 9 * std::sin(k / 4.0) + 3 * std::sin(k / 1.7));
        bars.push_back({c - 0.6f, c + 1.8f, c - 1.9f, c, static_cast<float>(1000 + (k * 337) % 1500)});
    }
    chart::ChartState& s = set_bars(bars);
    s.first_bar = 100;
    chart::FrameMarks& marks = w.frame_marks;
    chart::KeptTopBottom kept;
    const auto same_as_afresh = [&](const char* step) {
        SCOPED_TRACE(step);
        marks.pane_width = w.P_main_m.scale_width();
        marks.pane_height = w.P_main_m.scale_height();
        const chart::strategy_marks::SigRows before = marks.sig_rows;
        chart::compute_top_bottom_marks(s, s, s, marks);
        const chart::TopBottomPaint afresh = marks.top_bottom_paint;
        const chart::strategy_marks::SigRows rows = marks.sig_rows;
        marks.sig_rows = before;
        chart::compute_kept_top_bottom_marks(kept, s, marks);
        EXPECT_EQ(marks.top_bottom_paint.marks.size(), afresh.marks.size());
        for (std::size_t k = 0; k < std::min(afresh.marks.size(), marks.top_bottom_paint.marks.size()); ++k) {
            const chart::TopBottomMark &a = marks.top_bottom_paint.marks[k], &b = afresh.marks[k];
            EXPECT_EQ(std::tie(a.x, a.y), std::tie(b.x, b.y));
            EXPECT_STREQ(a.glyph, b.glyph);
            EXPECT_EQ(a.circle.has_value(), b.circle.has_value());
        }
        EXPECT_EQ(marks.top_bottom_paint.yellow, afresh.yellow);
        EXPECT_EQ(std::memcmp(&marks.sig_rows, &rows, sizeof rows), 0);
        return afresh.marks.size();
    };
    EXPECT_GE(same_as_afresh("first"), 2u);
    same_as_afresh("unchanged");
    s.disp_series(s.last_bar, chart::col::close) += 3;
    s.disp_series(s.last_bar, chart::col::high) += 3;
    same_as_afresh("newest bar changed");
    w.P_main_m.move(0, 0, 10000, 4000);
    same_as_afresh("pane resized");
    marks.sig_rows[120].val1 = 77;
    same_as_afresh("other work rows");
    s.first_bar = 110;
    same_as_afresh("scrolled");
}

}  // namespace
