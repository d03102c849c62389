// The average-price pass walked through every input it reads (input_walk.h):
// its settings file, the display flags and modes, the shown stock, the
// frame, the view, each column, today's range, the commentary's date, the
// traffic light's levels and the marks of the drawing it starts from.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "chart/ai_signals.h"
#include "chart/frame_marks.h"
#include "chart/overlay/cci_bali.h"
#include "chart/overlay/cci_bali_kept.h"
#include "chart/render/overlay_hooks.h"
#include "input_walk.h"
#include "overlay_fixture.h"

namespace {

using overlay_test::Bar;
using overlay_test::cci_swings;
using overlay_test::change;
using overlay_test::Records;
using overlay_test::Step;

// What a pass leaves: the pane's records, the marks, the exit lists, the
// light's levels, the commentary's signals and the hand-over.
struct Left {
    Records records;
    chart::CciMarks marks;
    std::array<float, 11> long_exits{}, short_exits{};
    int long_count = 0, short_count = 0;
    std::array<int, 101> flow_levels{};
    int ana_long = 0, ana_short = 0, ai_trd = 0, ai_date = 0;
    float ai_in = 0, ai_out = 0;

    bool operator==(const Left& o) const {
        return records == o.records && chart::same_cci_marks(marks, o.marks) &&
               marks.index_short_div == o.marks.index_short_div && marks.index_long_div == o.marks.index_long_div &&
               marks.cci_end_date == o.marks.cci_end_date && long_exits == o.long_exits &&
               short_exits == o.short_exits && long_count == o.long_count && short_count == o.short_count &&
               flow_levels == o.flow_levels && ana_long == o.ana_long && ana_short == o.ana_short &&
               ai_trd == o.ai_trd && ai_date == o.ai_date && ai_in == o.ai_in && ai_out == o.ai_out;
    }
};

class CciWalk : public overlay_test::OverlayTest {
protected:
    CciWalk() {
        write_file();
        chart::ChartState& s = set_bars(cci_swings(320));
        s.first_bar = 120;
        s.cci_bali_on = -1;
        s.cci_mode_a = s.cci_mode_b = -1;
        s.cci_mode_c = s.cci_mode_d = 0;
        s.pan3_on = s.pan3_mode = -1;
        s.warn_lines_on = -1;
        s.f8_mode = -1;
        s.cur_stk = "2330  台積電";
        for (int i = 1; i <= 330; ++i) s.disp_series(i, chart::col::change) = float(i % 5) - 2;
        for (int p = 1; p <= 100; ++p) s.flow_level_hist[static_cast<std::size_t>(p)] = (p % 7) - 3;
        for (int r = 0; r < chart::strategy_marks::kSigRows; ++r)
            start.sig_rows[static_cast<std::size_t>(r)] = {float(r), float(r % 13), float(r % 5)};
    }

    void write_file() { folder.write_file("cci_bali.inf", "\"" + period + "\"," + colours + "\r\n"); }

    // One pass from the marks `start`, with clean exit lists and hand-over.
    Left draw() {
        chart::ChartState& s = chart::chart_state();
        w.frame_marks = start;
        s.long_exits = s.short_exits = {};
        s.long_exit_count = s.short_exit_count = 0;
        s.flow_level_hist = flow_levels;
        s.ana_long_signal = s.ana_short_signal = s.ai_trd = 0;
        chart::ai_signals() = chart::AiSignalValues{};
        ui::Canvas& pane = w.P_main_m;
        pane.clear_records();
        pane.set_fore_color(ui::colors::black);
        int show = show_marks;
        chart::draw_cci_bali(w, s, s, s, s, s, w.frame_marks, s.main_scale, s.main_base, show);
        Left l;
        l.records = {pane.records()};
        l.marks = chart::capture_cci_marks(w.frame_marks, 0, chart::kDispRows - 1);
        l.long_exits = s.long_exits, l.short_exits = s.short_exits;
        l.long_count = s.long_exit_count, l.short_count = s.short_exit_count;
        l.flow_levels = s.flow_level_hist;
        l.ana_long = s.ana_long_signal, l.ana_short = s.ana_short_signal, l.ai_trd = s.ai_trd;
        const chart::AiSignalValues& ai = chart::ai_signals();
        l.ai_in = ai.ai_in_prc, l.ai_out = ai.ai_out_prc, l.ai_date = ai.ai_date;
        return l;
    }

    std::string period = "9";
    std::string colours = "\"16776960\",\"16711935\",\"16744448\",\"32896\"";
    chart::FrameMarks start;
    std::array<int, 101> flow_levels{};
    int show_marks = -1;
};

TEST_F(CciWalk, TheAveragePricePassReadsWhatItsKeyHolds) {
    chart::ChartState& s = chart::chart_state();
    flow_levels = s.flow_level_hist;
    const int e = s.end_bar;
    // The commentary's signal of the bar before the end bar.
    s.ana_date = std::to_string(static_cast<int>(s.disp_series(e - 1, chart::col::date)));
    const auto cell = [&](int row, int column, float value) {
        return Step{"column " + std::to_string(column) + " of row " + std::to_string(row),
                    [&, row, column, value] { return change(s.disp_series(row, column), value); }};
    };
    const auto pane = [this](double width, double height) {
        w.P_main_m.move(0, 0, width, height);
        return std::function<void()>([this] { w.P_main_m.move(0, 0, 12000, 5000); });
    };
    std::vector<Step> steps{
        {"the period", [&] { return overlay_test::change_item(period, "12", [this] { write_file(); }); }},
        {"light_on", [&] { return change(s.light_on, -1); }},
        {"light_by_pan5", [&] { return change(s.light_by_pan5, -1); }},
        {"cci_mode_b", [&] { return change(s.cci_mode_b, 0); }},
        {"cci_mode_d", [&] { return change(s.cci_mode_d, -1); }},
        {"cci_bali_on", [&] { return change(s.cci_bali_on, 0); }},
        {"pan3_on", [&] { return change(s.pan3_on, 0); }},
        {"warn_lines_on", [&] { return change(s.warn_lines_on, 0); }},
        {"the marks shown", [&] { return change(show_marks, 0); }},
        {"the index shown", [&] { return change(s.cur_stk, std::string("0000  加權指數")); }},
        {"the pane's width", [=] { return pane(10000, 5000); }},
        {"the pane's height", [=] { return pane(12000, 4000); }},
        {"the bar width", [&] { return change(s.bar_width, 1.0f); }},
        {"the body", [&] { return change(s.x_scale, 0.5f); }},
        {"the right blank", [&] { return change(s.right_blank, 3); }},
        {"the first bar", [&] { return change(s.first_bar, 119); }},
        {"the end bar", [&] { return change(s.end_bar, e - 1); }},
        {"the last bar", [&] { return change(s.last_bar, e - 1); }},
        {"the period of the bars", [&] { return change(s.period_mode, 2); }},
        {"the scale", [&] { return change(s.main_scale, s.main_scale * 1.1f); }},
        {"the base", [&] { return change(s.main_base, s.main_base - 5); }},
        {"the commentary's date", [&] { return change(s.ana_date, std::string("1130001")); }},
        {"a traffic-light level", [&] { return change(flow_levels[3], 3); }},
        cell(e - 1, chart::col::date, 1139999),
        cell(250, chart::col::high, 130),
        cell(250, chart::col::low, 70),
        cell(250, chart::col::close, 80),
        cell(250, chart::col::volume, 9000),
        cell(100, chart::col::close, 150),  // before the view
        cell(e - 3, chart::col::close, 200),
        {"the mark list before", [&] { return change(start.mark_count, 3); }},
    };
    overlay_test::walk_inputs(steps, [&] { return draw(); });
    // The third display mode alone, with the traffic light on.
    s.light_on = -1;
    s.pan3_on = 0;
    s.cci_mode_a = s.cci_mode_b = 0;
    s.cci_mode_c = -1;
    overlay_test::walk_inputs(
        {
            {"cci_mode_a", [&] { return change(s.cci_mode_a, -1); }},
            {"cci_mode_c", [&] { return change(s.cci_mode_c, 0); }},
        },
        [&] { return draw(); });
    EXPECT_TRUE(failures.empty());
}

// Today's range, read at the end bar's hand-over of a signal: a random walk
// ending on the bar after a long signal at 85.06, raised to the AI carousel
// while today's range holds that price. A range moved off it (the shown
// bars unchanged) hands over the prices alone.
TEST_F(CciWalk, TodaysRangeAtTheHandOverIsInTheKey) {
    chart::ChartState& s = set_bars(overlay_test::random_walk(320, 1));
    s.first_bar = 120;
    s.end_bar = 223;
    s.today_range = ind::DayRange{84, 86};
    flow_levels = s.flow_level_hist;
    const Left raised = draw();
    EXPECT_EQ(raised.ai_trd, 1);
    overlay_test::walk_inputs({{"today's range",
                                [&] {
                                    return change(s.today_range, ind::DayRange{85.5f, 90});
                                }},
                               {"no row for today", [&] { return change(s.today_range, std::nullopt); }}},
                              [&] { return draw(); });
    EXPECT_TRUE(failures.empty());
}

}  // namespace
