// The bali marks kept from one drawing to the next: after a change of the
// bars, the view, the pane or the work rows a drawing marks what a drawing
// with nothing kept marks, and leaves the same rows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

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
        EXPECT_NE(s.kept_bali_marks.engine, nullptr) << c.name;
        const Drawing fresh = draw_afresh(rows);
        EXPECT_EQ(again.marks, fresh.marks) << c.name;
        EXPECT_EQ(std::memcmp(&again.rows, &fresh.rows, sizeof again.rows), 0) << c.name;
    }
    EXPECT_TRUE(failures.empty());
}

}  // namespace
