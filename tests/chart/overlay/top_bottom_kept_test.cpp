// Strategy 7's kept decisions: after each change of one input the kept
// marks, their paint and the work rows they leave are those worked afresh.

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/frame_marks.h"
#include "chart/overlay/top_bottom_marks.h"
#include "overlay_fixture.h"

namespace {

using chart::strategy_marks::SigRows;
using overlay_test::Bar;
using overlay_test::same_records;
using overlay_test::swings;

struct Result {
    chart::TopBottomPaint paint;
    SigRows rows{};
    std::vector<ui::DrawRecord> records;
};

bool same_result(const Result& a, const Result& b) {
    return a.paint.yellow == b.paint.yellow && std::memcmp(&a.rows, &b.rows, sizeof a.rows) == 0 &&
           same_records(a.records, b.records);
}

class TopBottomKept : public overlay_test::OverlayTest {
protected:
    // The view of bars 151..400 of 420 (a weekly chart's to 399), work rows
    // holding values of their own.
    chart::ChartState& reset(bool weekly = false) {
        w.P_main_m.move(0, 0, 12000, 5000);
        chart::ChartState& s = set_bars(swings(420));
        s.first_bar = 151;
        s.end_bar = s.last_bar = 400;  // bar 401 waits for "a new newest bar"
        s.period_mode = weekly ? 2 : 1;
        if (weekly) s.end_bar = 399;
        for (int r = 0; r < chart::strategy_marks::kSigRows; ++r) rows_before[r] = {r * 0.5f, -1.0f * r, 7};
        return s;
    }

    // compute (afresh, or with `kept`) from rows_before, then the paint.
    Result work(chart::KeptTopBottom* kept) {
        const chart::ChartState& s = chart::chart_state();
        chart::FrameMarks& marks = w.frame_marks;
        marks.pane_width = w.P_main_m.scale_width();
        marks.pane_height = w.P_main_m.scale_height();
        marks.sig_rows = rows_before;
        if (kept != nullptr) chart::compute_kept_top_bottom_marks(*kept, s, marks);
        else chart::compute_top_bottom_marks(s, s, s, marks);
        w.P_main_m.clear_records();
        chart::paint_top_bottom_marks(w.P_main_m, s, marks);
        return {marks.top_bottom_paint, marks.sig_rows, w.P_main_m.records()};
    }

    static std::size_t glyphs(const Result& r, bool circles = false) {
        std::size_t n = 0;
        for (const chart::TopBottomMark& m : r.paint.marks) n += circles ? m.circle.has_value() : *m.glyph != 0;
        return n;
    }
    // What the bars decided, where the frame's x is the same.
    static std::vector<std::pair<double, std::string>> decided(const Result& r) {
        std::vector<std::pair<double, std::string>> out;
        for (const chart::TopBottomMark& m : r.paint.marks)
            out.emplace_back(m.x, m.glyph + std::string(m.circle ? "o" : ""));
        return out;
    }

    SigRows rows_before{};
};

// The newest bar's close 1 % lower: hollow tops on it.
void newest_bar_falls(chart::ChartState& s) {
    const int k = s.last_bar;
    s.disp_series(k, chart::col::close) *= 0.99f;
    s.disp_series(k, chart::col::low) =
        std::min(s.disp_series(k, chart::col::low), s.disp_series(k, chart::col::close));
}

TEST_F(TopBottomKept, KeptDecisionsAreTheMarksWorkedAfresh) {
    struct Case {
        const char* name;
        std::function<void(chart::ChartState&, SigRows&)> change;
        bool weekly = false;
        bool decides = false;  // changes what the bars decide, not only where the marks lie
    };
    const Case cases[] = {
        {"newest bar's close, same scale", [](chart::ChartState& s, SigRows&) { newest_bar_falls(s); }, false, true},
        {"newest bar's close and the scale",
         [](chart::ChartState& s, SigRows&) {
             newest_bar_falls(s);
             s.main_scale *= 0.9f;
             s.main_base -= 3;
         },
         false, true},
        {"a bar in the middle",
         [](chart::ChartState& s, SigRows&) {
             s.disp_series(259, chart::col::close) *= 0.97f;  // the top moves to bar 258
         },
         false, true},
        {"a new newest bar",
         [](chart::ChartState& s, SigRows&) {
             s.last_bar = 401;
             s.end_bar = 401;
         }},
        {"weekly: a bar in the middle",
         [](chart::ChartState& s, SigRows&) { s.disp_series(259, chart::col::close) *= 0.97f; }, true, true},
        {"weekly: one bar back", [](chart::ChartState& s, SigRows&) { --s.first_bar, --s.end_bar; }, true},
        {"weekly: the newest bar shown", [](chart::ChartState& s, SigRows&) { ++s.end_bar; }, true},
        {"one bar back", [](chart::ChartState& s, SigRows&) { --s.first_bar, --s.end_bar; }},
        {"one bar on", [](chart::ChartState& s, SigRows&) { ++s.first_bar, ++s.end_bar; }},
        {"the view ends a bar earlier", [](chart::ChartState& s, SigRows&) { --s.end_bar; }},
        {"zoomed in", [](chart::ChartState& s, SigRows&) { s.first_bar += 90; }},
        {"zoomed out", [](chart::ChartState& s, SigRows&) { s.first_bar -= 40; }},
        {"pane size", [this](chart::ChartState&, SigRows&) { w.P_main_m.move(0, 0, 10000, 4000); }},
        {"weekly to daily", [](chart::ChartState& s, SigRows&) { s.period_mode = 1; }, true},
        {"work rows before", [](chart::ChartState&, SigRows& rows) { rows[20].val1 = 77, rows[251].val3 = 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart::ChartState& s = reset(c.weekly);
        chart::KeptTopBottom kept;
        const Result before = work(nullptr);
        ASSERT_GE(glyphs(before), 5u);
        if (c.weekly) {
            ASSERT_GE(glyphs(before, true), 1u);
        }
        ASSERT_TRUE(same_result(work(&kept), before));
        c.change(s, rows_before);
        const Result afresh = work(nullptr);
        EXPECT_FALSE(same_result(afresh, before));
        if (c.decides) {
            EXPECT_NE(decided(afresh), decided(before));
        }
        EXPECT_TRUE(same_result(work(&kept), afresh));
        EXPECT_TRUE(same_result(work(&kept), afresh)) << "again";
    }
}

// A drawing that keeps nothing yet works each bar's values once for the
// run (the KDs' J values eight bars at a time, the 20-bar means, the CCI's
// range): the marks, their paint and the work rows are those of the plain
// passes, for views near bar 0 (whose first bars read before it and are
// skipped), past the newest bar and on weekly charts.
TEST_F(TopBottomKept, ValuesWorkedOnceForTheRunAreThoseOfThePlainPasses) {
    struct Case {
        int first_bar, end_bar;  // end_bar from last_bar 400
        bool weekly;
    };
    const Case cases[] = {{5, 400, false},   {34, 400, false}, {84, 399, false},
                          {151, 402, false}, {151, 400, true}, {200, 399, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first_bar) + ".." + std::to_string(c.end_bar) + (c.weekly ? " weekly" : ""));
        chart::ChartState& s = reset(c.weekly);
        s.first_bar = c.first_bar;
        s.end_bar = c.end_bar;
        const Result plain = work(nullptr);
        chart::KeptTopBottom kept;
        const Result once = work(&kept);
        EXPECT_GE(glyphs(plain), 3u);
        EXPECT_EQ(plain.paint.marks.size(), once.paint.marks.size());
        EXPECT_TRUE(same_result(once, plain));
    }
}

// Two views one bar apart whose first CCI windows differ by one bar: the
// run of equal bars 21..90 after the older view's first window repeats its
// value in the older view's CCI and 0 in the newer one's, and the 66-bar
// CCI range of the newer view's first bars reads them.
TEST_F(TopBottomKept, ScrollPastARunOfEqualBars) {
    std::mt19937 random(30);
    const auto u = [&] { return static_cast<float>(random() / 2147483648.0 - 1); };
    std::vector<Bar> bars;
    float c = 100;
    for (int k = 1; k <= 300; ++k) {
        if (k >= 21 && k <= 90) {
            bars.push_back({100, 100, 100, 100, 1000});
            c = 100;
        } else if (k == 20) {
            bars.push_back({112, 115, 111, 114, 1000});
        } else {
            c *= 1 + 0.03f * u() + 0.004f;
            const float o = c * (1 + 0.01f * u());
            const float h = std::max(o, c) * (1 + 0.01f * std::abs(u()));
            const float l = std::min(o, c) * (1 - 0.01f * std::abs(u()));
            bars.push_back({o, h, l, c, 1000 + 800 * std::abs(u())});
        }
    }
    chart::ChartState& s = set_bars(bars);
    s.first_bar = 103;  // the older view works from bar 100, its CCI from bar 20
    s.end_bar = 290;
    chart::KeptTopBottom kept;
    ASSERT_TRUE(same_result(work(&kept), work(nullptr)));
    ++s.first_bar, ++s.end_bar;
    const Result afresh = work(nullptr);
    EXPECT_TRUE(same_result(work(&kept), afresh));
}

// A view starting too close to bar 0 for the CCI list's 80 bars is worked
// whole, as the plain passes work it, and keeps nothing; the next drawing
// works afresh.
TEST_F(TopBottomKept, AViewNearBarZeroKeepsNothing) {
    chart::ChartState& s = reset();
    chart::KeptTopBottom kept;
    work(&kept);
    s.first_bar = 40;
    EXPECT_TRUE(same_result(work(&kept), work(nullptr)));
    EXPECT_FALSE(kept.kept);
    s.first_bar = 151;
    EXPECT_TRUE(same_result(work(&kept), work(nullptr)));
}

}  // namespace
