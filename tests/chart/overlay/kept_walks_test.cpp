// The kept strategy overlays and engine marks walked through every input
// their engines read (input_walk.h): strategy 7's decisions, the divergence
// marks' engine, strategy 4's boxes and strategy 3's steps.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "chart/frame_marks.h"
#include "chart/overlay/consolidation_boxes.h"
#include "chart/overlay/divergence_setups.h"
#include "chart/render/overlay_hooks.h"
#include "chart/overlay/kept_overlays.h"
#include "chart/overlay/top_bottom_marks.h"
#include "common/kept_check.h"
#include "input_walk.h"
#include "overlay_fixture.h"

namespace {

using chart::strategy_marks::SigRows;
using overlay_test::Bar;
using overlay_test::change;
using overlay_test::frame_steps;
using overlay_test::own_rows;
using overlay_test::Records;
using overlay_test::Step;
using overlay_test::swings;

class KeptWalks : public overlay_test::OverlayTest {
protected:
    KeptWalks() { w.P_main_m.set_recording(true); }

    // What a drawing of one overlay on the pane leaves there: its records
    // and the work rows.
    struct Drawn {
        Records records;
        chart::KeptBits<SigRows> rows;
        bool operator==(const Drawn&) const = default;
    };
};

// Strategy 7: its frame, its view, its period, each column it reads (rows in
// the view, before it and after the end bar) and the work rows it starts
// from. The change column, which only its KD hooks read, changes nothing
// these bars draw: no hook stands on them.
TEST_F(KeptWalks, Strategy7ReadsWhatItsKeyHolds) {
    chart::ChartState& s = set_bars(swings(420));
    s.first_bar = 151;
    s.end_bar = 399;
    s.last_bar = 400;
    SigRows rows_before = own_rows();
    chart::KeptTopBottom kept;
    struct Work {
        chart::TopBottomPaint paint;
        chart::KeptBits<SigRows> rows;
        bool operator==(const Work&) const = default;
    };
    const auto draw = [&] {
        chart::FrameMarks& marks = w.frame_marks;
        marks.pane_width = w.P_main_m.scale_width();
        marks.pane_height = w.P_main_m.scale_height();
        marks.sig_rows = rows_before;
        chart::compute_kept_top_bottom_marks(kept, s, marks);
        return Work{marks.top_bottom_paint, {marks.sig_rows}};
    };
    std::vector<Step> steps = frame_steps(s, w);
    const auto cell = [&](int row, int column, float value) {
        return Step{"column " + std::to_string(column) + " of row " + std::to_string(row),
                    [&, row, column, value] { return change(s.disp_series(row, column), value); }};
    };
    steps.insert(steps.end(),
                 {
                     {"the body", [&] { return change(s.x_scale, 0.5f); }},
                     {"the first bar", [&] { return change(s.first_bar, 150); }},
                     {"the end bar", [&] { return change(s.end_bar, 400); }},
                     {"the last bar", [&] { return change(s.last_bar, 399); }},
                     {"the period", [&] { return change(s.period_mode, 2); }},
                     {"the rows before", [&] { return change(rows_before[20].val1, 77.0f); }},
                     cell(161, chart::col::open, s.disp_series(161, chart::col::open) * 1.02f),
                     cell(300, chart::col::high, 115),
                     cell(300, chart::col::low, 90),
                     cell(300, chart::col::close, 96),
                     cell(161, chart::col::volume, s.disp_series(161, chart::col::volume) * 3),
                     cell(141, chart::col::close, s.disp_series(141, chart::col::close) * 0.7f),  // before the view
                     cell(400, chart::col::close, 80),  // the row after the end bar
                 });
    overlay_test::walk_inputs(steps, draw);
}

// The divergence marks' engine (the bali marks): the frame it lays its marks
// out in, the view, each column it reads and the work rows it starts from.
TEST_F(KeptWalks, TheDivergenceMarksReadWhatTheirKeyHolds) {
    std::vector<Bar> bars;
    for (int i = 0; i < 220; ++i) {
        const float c = 100 + 12 * std::sin(i / 6.0f) + 4 * std::sin(i / 1.7f);
        bars.push_back({c - 0.5f + 0.3f * std::sin(i / 2.3f), c + 1.5f + (i % 5) * 0.3f, c - 1.5f - (i % 3) * 0.4f, c,
                        1000 + 600 * std::sin(i / 3.1f)});
    }
    chart::ChartState& s = set_bars(bars);
    s.first_bar = 30;
    SigRows rows_before = own_rows();
    const auto draw = [&] {
        w.P_main_m.clear_records();
        w.frame_marks.sig_rows = rows_before;
        run_entry("draw_bali_marks");
        return Drawn{{w.P_main_m.records()}, {w.frame_marks.sig_rows}};
    };
    std::vector<Step> steps = frame_steps(s, w);
    steps.insert(
        steps.end(),
        {
            {"the first bar", [&] { return change(s.first_bar, 120); }},
            {"the end bar", [&] { return change(s.end_bar, 200); }},
            {"the last bar", [&] { return change(s.last_bar, 219); }},
            {"the rows before", [&] { return change(rows_before[0].val3, 55.0f); }},
            {"a high", [&] { return change(s.disp_series(150, chart::col::high), 140); }},
            {"a low", [&] { return change(s.disp_series(150, chart::col::low), 70); }},
            {"a close", [&] { return change(s.disp_series(150, chart::col::close), 80); }},
            {"the newest close", [&] { return change(s.disp_series(220, chart::col::close), 130); }},
            {"a close before the first bar", [&] { return change(s.disp_series(29, chart::col::close), 140); }},
        });
    overlay_test::walk_inputs(steps, draw);
    EXPECT_TRUE(failures.empty());
}

// Forty waves, a box of 16 bars leaving upwards, a rise of 22 bars after it
// and a fall through the stop line.
std::vector<Bar> box_bars() {
    std::vector<Bar> bars = overlay_test::box_breakout();
    for (int r = 1; r <= 22; ++r) {
        const float c = 214 + 2.0f * r;
        bars.push_back({c - 1, c + 1.5f, c - 1.5f, c});
    }
    for (int r = 1; r <= 6; ++r) {
        const float c = 258 - 9.0f * r;
        bars.push_back({c + 2, c + 3, c - 1, c});
    }
    return bars;
}

// Strategy 4: its flag, its frame, the view, the period (the stop line's
// limits) and the highs, lows and closes of its boxes, their runs and their
// stop lines.
TEST_F(KeptWalks, Strategy4ReadsWhatItsKeyHolds) {
    chart::ChartState& s = set_bars(box_bars());
    s.first_bar = 30;
    s.end_bar = 80;
    s.pan4_mode = -1;
    const auto draw = [&] {
        w.P_main_m.clear_records();
        chart::draw_consolidation_boxes(w, s, s, s, s.main_scale, s.main_base);
        return Records{w.P_main_m.records()};
    };
    std::vector<Step> steps = frame_steps(s, w);
    steps.insert(
        steps.end(),
        {
            {"the box flag", [&] { return change(s.pan4_mode, 0); }},
            {"the body", [&] { return change(s.x_scale, 0.5f); }},
            {"the first bar", [&] { return change(s.first_bar, 68); }},
            {"the end bar", [&] { return change(s.end_bar, 79); }},
            {"the last bar", [&] { return change(s.last_bar, 70); }},
            {"the period", [&] { return change(s.period_mode, 2); }},
            {"a high before the box", [&] { return change(s.disp_series(40, chart::col::high), 200.5f); }},
            {"an older bar's low",
             [&] { return change(s.disp_series(22, chart::col::low), s.disp_series(22, chart::col::low) - 0.7f); }},
            {"the breakout's close", [&] { return change(s.disp_series(57, chart::col::close), 200); }},
            {"the breakout's low", [&] { return change(s.disp_series(57, chart::col::low), 209); }},
            {"a close on the stop line's way", [&] { return change(s.disp_series(70, chart::col::close), 241); }},
        });
    overlay_test::walk_inputs(steps, draw);
    EXPECT_TRUE(failures.empty());
}

// Strategy 3: its display mode, its frame, the view, the period, the
// divergence codes, the traffic light's levels, each column it reads (the
// opens and changes it copies change nothing it draws) and the work rows it
// starts from.
TEST_F(KeptWalks, Strategy3ReadsWhatItsKeyHolds) {
    chart::ChartState& s = set_bars(overlay_test::setup_dip());
    s.end_bar = 41;
    s.pan3_mode = -1;
    s.cur_stk = "2330  台積電";
    s.today_range = {100, 105};
    std::vector<int> codes(w.frame_marks.bar_div_code.size(), 0);
    codes[20] = 3, codes[24] = 30, codes[28] = 2, codes[30] = 3, codes[32] = 12, codes[39] = 3, codes[41] = 3;
    codes[29] = 30;
    SigRows rows_before = own_rows();
    struct Setups {
        Records records;
        chart::KeptBits<SigRows> rows;
        std::array<int, 101> light;
        int long_count, short_count;
        bool operator==(const Setups&) const = default;
    };
    const auto draw = [&] {
        chart::FrameMarks& marks = w.frame_marks;
        marks.bar_div_code = codes;
        marks.sig_rows = rows_before;
        s.long_exit_count = s.short_exit_count = s.ai_trd = 0;
        w.P_main_m.clear_records();
        float scale = s.main_scale, base = s.main_base;
        chart::draw_divergence_setups(w, s, s, s, s, s, marks, scale, base);
        return Setups{
            {w.P_main_m.records()}, {marks.sig_rows}, s.flow_level_hist, s.long_exit_count, s.short_exit_count};
    };
    std::vector<Step> steps = frame_steps(s, w);
    const auto cell = [&](int row, int column, float value) {
        return Step{"column " + std::to_string(column) + " of row " + std::to_string(row),
                    [&, row, column, value] { return change(s.disp_series(row, column), value); }};
    };
    steps.insert(steps.end(),
                 {
                     {"the display mode", [&] { return change(s.pan3_mode, 0); }},
                     {"the body", [&] { return change(s.x_scale, 0.5f); }},
                     {"the first bar", [&] { return change(s.first_bar, 33); }},
                     {"the end bar", [&] { return change(s.end_bar, 40); }},
                     {"the last bar", [&] { return change(s.last_bar, 41); }},
                     {"the period", [&] { return change(s.period_mode, 2); }},
                     {"a divergence code", [&] { return change(codes[38], 30); }},
                     {"a traffic-light level", [&] { return change(s.flow_level_hist[12], 3); }},
                     {"the rows before", [&] { return change(rows_before[5].val1, 7.0f); }},
                     cell(38, chart::col::high, s.disp_series(38, chart::col::high) + 3),
                     cell(39, chart::col::low, 97),
                     cell(40, chart::col::close, 101),
                     cell(41, chart::col::volume, 200),
                     cell(42, chart::col::low, s.disp_series(42, chart::col::low) - 3),  // past the end bar
                     cell(25, chart::col::high, 103),
                 });
    overlay_test::walk_inputs(steps, draw);
    EXPECT_TRUE(failures.empty());
}

// Strategy 3 writes the KD rows before row 100 only when something reads
// them (a signal, the rows it keeps, the rows it leaves): it draws and
// leaves what a run writing every bar's rows at once (the check's) does.
// The dip comes after 150 bars, so that each KD writes rows before row 100.
TEST_F(KeptWalks, Strategy3LeavesTheKdRowsItHeldBack) {
    constexpr int kBefore = 150;
    std::vector<Bar> bars;
    for (int k = 0; k < kBefore; ++k) bars.push_back({100, 101.5f, 98.5f, k % 3 ? 99.5f : 100.5f});
    for (const Bar& b : overlay_test::setup_dip()) bars.push_back(b);
    chart::ChartState& s = set_bars(bars);
    s.first_bar = kBefore - 40;
    s.end_bar = kBefore + 41;
    s.pan3_mode = -1;
    s.cur_stk = "2330  台積電";
    s.today_range = {100, 105};
    std::vector<int> codes(w.frame_marks.bar_div_code.size(), 0);
    for (const int bar : {20, 21, 22, 25, 26, 30, 33, 34, 39, 41}) codes[static_cast<std::size_t>(kBefore + bar)] = 3;
    for (const int bar : {-30, -12, 23, 24, 29, 35, 40}) codes[static_cast<std::size_t>(kBefore + bar)] = 30;
    // What it draws, the rows it leaves and those it keeps to start again
    // from (at each signal, after bars).
    struct Setups {
        Records records;
        chart::KeptBits<SigRows> rows;
        chart::KeptBits<std::vector<SigRows>> signal_rows;
        chart::KeptBits<std::vector<std::pair<int, SigRows>>> bar_rows;
        int long_count, short_count;
        bool operator==(const Setups&) const = default;
    };
    const auto draw = [&](bool at_once) {
        const common::KeptCheckScope scope(at_once);
        s.kept_overlays = {};
        s.kept_cci = {};
        chart::FrameMarks& marks = w.frame_marks;
        marks.bar_div_code = codes;
        marks.sig_rows = own_rows();
        s.long_exit_count = s.short_exit_count = s.ai_trd = 0;
        w.P_main_m.clear_records();
        float scale = s.main_scale, base = s.main_base;
        chart::draw_divergence_setups(w, s, s, s, s, s, marks, scale, base);
        const chart::KeptSetupMarks& kept = s.kept_overlays.get().setups;
        return Setups{{w.P_main_m.records()}, {marks.sig_rows},  {kept.rows_at},
                      {kept.rows_after_bar},  s.long_exit_count, s.short_exit_count};
    };
    const Setups held = draw(false);
    EXPECT_GT(held.long_count + held.short_count, 0);
    EXPECT_TRUE(held == draw(true));
}

}  // namespace
