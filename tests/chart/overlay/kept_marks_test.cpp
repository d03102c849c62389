// The bali marks kept from one drawing to the next: after a change of the
// bars, the view, the pane or the work rows a drawing marks what a drawing
// with nothing kept marks, and leaves the same rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>

#include "chart/strategy_marks/divergence_marks.h"
#include "overlay_fixture.h"

namespace {

using overlay_test::Bar;

// A swinging series: marks above and below come and go along it.
std::vector<Bar> swinging(int n) {
    std::vector<Bar> bars;
    for (int i = 0; i < n; ++i) {
        const float c = 100 + 12 * std::sin(i / 6.0f) + 4 * std::sin(i / 1.7f);
        bars.push_back({c - 0.5f, c + 1.5f + (i % 5) * 0.3f, c - 1.5f - (i % 3) * 0.4f, c});
    }
    return bars;
}

class KeptBaliMarks : public overlay_test::OverlayTest {
protected:
    struct Drawing {
        std::string marks;
        chart::strategy_marks::SigRows rows;
    };
    // One drawing of the bali marks: what it printed and the rows it left.
    Drawing draw() {
        w.P_main_m.clear_records();
        run_entry("draw_bali_marks");
        std::ostringstream out;
        for (const ui::DrawRecord& r : records(ui::DrawOp::print)) out << r.text << '@' << r.px1 << ',' << r.py1 << ' ';
        return {out.str(), w.frame_marks.sig_rows};
    }
    // The drawing from these rows with nothing kept.
    Drawing draw_afresh(const chart::strategy_marks::SigRows& rows) {
        chart::chart_state().kept_bali_marks = chart::KeptEngineMarks{};
        w.frame_marks.sig_rows = rows;
        return draw();
    }
};

TEST_F(KeptBaliMarks, EveryChangeOfWhatTheMarksAreWorkedFromDrawsAfresh) {
    struct Case {
        const char* name;
        std::function<void(chart::ChartState&, chart::f_pan&)> change;
    };
    const Case cases[] = {
        {"nothing changed", [](chart::ChartState&, chart::f_pan&) {}},
        {"a reloaded bar", [](chart::ChartState& s, chart::f_pan&) { s.disp_series(150, chart::col::high) += 9; }},
        {"a restored series",
         [](chart::ChartState& s, chart::f_pan&) {
             for (int i = 1; i <= 120; ++i)
                 for (int c : {chart::col::open, chart::col::high, chart::col::low, chart::col::close})
                     s.disp_series(i, c) *= 0.9f;
         }},
        {"a bar beyond the last", [](chart::ChartState& s, chart::f_pan&) { s.disp_series(230, chart::col::low) = 7; }},
        {"scrolled back", [](chart::ChartState& s, chart::f_pan&) { s.end_bar -= 13, s.first_bar = 20; }},
        {"one more bar", [](chart::ChartState& s, chart::f_pan&) { ++s.last_bar, ++s.end_bar; }},
        {"zoomed", [](chart::ChartState& s, chart::f_pan&) { s.bar_width = 2.5f; }},
        {"rescaled", [](chart::ChartState& s, chart::f_pan&) { s.main_scale *= 1.5f, s.main_base -= 3; }},
        {"a resized pane", [](chart::ChartState&, chart::f_pan& w) { w.P_main_m.move(0, 0, 9000, 4000); }},
        {"other work rows", [](chart::ChartState&, chart::f_pan& w) { w.frame_marks.sig_rows[0].val3 = 55; }},
    };
    for (const Case& c : cases) {
        chart::ChartState& s = set_bars(swinging(220));
        s.bar_width = 1.25f;
        w.P_main_m.move(0, 0, 12000, 5000);
        s.kept_bali_marks = chart::KeptEngineMarks{};
        w.frame_marks = chart::FrameMarks{};
        draw();
        // The second drawing starts from the rows the first left: from then on
        // an unchanged chart finds its marks kept.
        const Drawing first = draw();
        ASSERT_NE(first.marks.find("▼"), std::string::npos) << c.name;
        ASSERT_NE(first.marks.find("▲"), std::string::npos) << c.name;
        c.change(s, w);
        const chart::strategy_marks::SigRows rows = w.frame_marks.sig_rows;
        const Drawing again = draw();
        EXPECT_TRUE(s.kept_bali_marks.kept) << c.name;
        const Drawing fresh = draw_afresh(rows);
        EXPECT_EQ(again.marks, fresh.marks) << c.name;
        EXPECT_EQ(std::memcmp(&again.rows, &fresh.rows, sizeof again.rows), 0) << c.name;
    }
    EXPECT_TRUE(failures.empty());
}

// The sets of the bars kept apart from the view: after each change a
// drawing prints and paints what a drawing with nothing kept does, leaves
// the same rows, and works the sets of only the bars that read a change.
class KeptDivergenceSets : public KeptBaliMarks {
protected:
    struct Picture {
        std::string records;
        QImage pixels;
        chart::strategy_marks::SigRows rows;
        int worked = 0;
    };
    Picture picture() {
        w.P_main_m.cls();
        w.P_main_m.clear_records();
        run_entry("draw_bali_marks");
        std::ostringstream out;
        for (const ui::DrawRecord& r : w.P_main_m.records())
            out << int(r.op) << ' ' << r.x1 << ',' << r.y1 << ' ' << r.px1 << ',' << r.py1 << ' ' << r.color << ' '
                << r.text << '\n';
        return {out.str(), w.P_main_m.backing_image().copy(), w.frame_marks.sig_rows,
                chart::chart_state().kept_bali_marks.divergence.worked()};
    }
    Picture picture_afresh(const chart::strategy_marks::SigRows& rows) {
        chart::chart_state().kept_bali_marks = chart::KeptEngineMarks{};
        w.frame_marks.sig_rows = rows;
        return picture();
    }
};

// A swinging series with a stretch of equal bars that ends in a fall: the
// CCI there repeats its seed, so that a seed of 250 prints a "╤" over the
// falling bar and a seed of 0 does not.
std::vector<Bar> swinging_with_a_flat(int n, int flat_from, int flat_to) {
    std::vector<Bar> bars = swinging(n);
    for (int i = flat_from; i <= flat_to; ++i) bars[static_cast<std::size_t>(i - 1)] = {100, 100, 100, 100};
    bars[static_cast<std::size_t>(flat_to)] = {100, 100.5f, 97, 97.5f};
    return bars;
}

TEST_F(KeptDivergenceSets, EachChangeWorksOnlyTheSetsThatReadIt) {
    constexpr int kBars = 300, kFirst = 60, kMiddle = 150;
    // A middle bar's change is read by the sets of the bar and of those
    // after it that reach back to it.
    constexpr int kWorkedAfterMiddle = std::min(kMiddle + chart::strategy_marks::kDivergenceReach, kBars) - kMiddle + 1;
    using State = chart::ChartState;
    struct Case {
        const char* name;
        std::function<void(State&, chart::f_pan&)> change;
        int worked;  // sets worked again
    };
    const auto newest = [](State& s, float close) {
        const int i = s.last_bar;
        s.disp_series(i, chart::col::close) = close;
        s.disp_series(i, chart::col::high) = std::max(s.disp_series(i, chart::col::high), close + 0.3f);
        s.disp_series(i, chart::col::low) = std::min(s.disp_series(i, chart::col::low), close - 0.3f);
    };
    const Case cases[] = {
        {"the newest bar's close", [&](State& s, chart::f_pan&) { newest(s, 86); }, 1},
        {"the newest bar's close with a new scale",
         [&](State& s, chart::f_pan&) {
             newest(s, 87);
             s.main_scale *= 0.97f, s.main_base -= 1.5f;
         },
         1},
        {"a middle bar's high", [](State& s, chart::f_pan&) { s.disp_series(kMiddle, chart::col::high) += 6; },
         kWorkedAfterMiddle},
        {"a middle bar's low", [](State& s, chart::f_pan&) { s.disp_series(kMiddle, chart::col::low) -= 15; },
         kWorkedAfterMiddle},
        {"a middle bar's close", [](State& s, chart::f_pan&) { s.disp_series(kMiddle, chart::col::close) += 3; },
         kWorkedAfterMiddle},
        {"a new bar",
         [](State& s, chart::f_pan&) {
             const int i = ++s.last_bar;
             ++s.end_bar;
             for (int c : {chart::col::open, chart::col::high, chart::col::low, chart::col::close})
                 s.disp_series(i, c) = s.disp_series(i - 1, c) + 4;
             s.disp_series(i, chart::col::volume) = 1000;
         },
         1},
        {"another stock",
         [](State& s, chart::f_pan&) {
             for (int i = 1; i <= kBars; ++i)
                 for (int c : {chart::col::high, chart::col::low, chart::col::close}) s.disp_series(i, c) *= 0.9f;
         },
         kBars - kFirst + 1},
        {"scrolled one bar back", [](State& s, chart::f_pan&) { --s.first_bar, --s.end_bar; }, 1},
        {"scrolled one bar on, to a bar not shown before", [](State& s, chart::f_pan&) { ++s.first_bar, ++s.end_bar; },
         1},
        {"zoomed in", [](State& s, chart::f_pan&) { s.bar_width = 0.6f, s.first_bar = 180; }, 0},
        {"zoomed out", [](State& s, chart::f_pan&) { s.bar_width = 0.25f, s.first_bar = 30; }, kFirst - 30},
        {"the view starting later", [](State& s, chart::f_pan&) { s.first_bar = 120; }, 0},
        {"rescaled", [](State& s, chart::f_pan&) { s.main_scale *= 1.5f, s.main_base -= 3; }, 0},
        {"a resized pane", [](State&, chart::f_pan& w) { w.P_main_m.move(0, 0, 9000, 4000); }, 0},
        {"the CCI's seed", [](State&, chart::f_pan& w) { w.frame_marks.sig_rows[0].val3 = 250; }, kBars - kFirst + 1},
    };
    for (const Case& c : cases) {
        State& s = set_bars(swinging_with_a_flat(kBars, 100, 125));
        s.first_bar = kFirst;
        s.bar_width = 0.3f;
        // Scrolling on needs a view that ends before the newest bar.
        if (std::string(c.name).find("scrolled one bar on") != std::string::npos) --s.end_bar;
        w.P_main_m.move(0, 0, 12000, 5000);
        s.kept_bali_marks = chart::KeptEngineMarks{};
        w.frame_marks = chart::FrameMarks{};
        picture();
        const Picture before = picture();
        c.change(s, w);
        const chart::strategy_marks::SigRows rows = w.frame_marks.sig_rows;
        const Picture kept = picture();
        const Picture fresh = picture_afresh(rows);
        EXPECT_TRUE(fresh.records != before.records) << c.name << ": the change prints the same";
        EXPECT_TRUE(kept.records == fresh.records) << c.name;
        EXPECT_TRUE(kept.pixels == fresh.pixels) << c.name;
        EXPECT_EQ(std::memcmp(&kept.rows, &fresh.rows, sizeof kept.rows), 0) << c.name;
        EXPECT_EQ(kept.worked, c.worked) << c.name;
    }
    EXPECT_TRUE(failures.empty());
}

}  // namespace
