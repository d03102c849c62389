// The traffic light's kept run walked through every input it reads
// (input_walk.h): the pane's frame, the band setting, the view and period,
// the sensitivity, the columns, the candle flags and the work rows it starts
// from.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/frame_marks.h"
#include "chart/strategy_marks/light_kept.h"
#include "input_walk.h"
#include "overlay_fixture.h"

namespace {

using chart::strategy_marks::SigRows;
using overlay_test::change;
using overlay_test::Records;
using overlay_test::Step;

class LightWalk : public overlay_test::OverlayTest {
protected:
    LightWalk() {
        w.Cb_t6.on_click = nullptr;
        w.Cb_t6.clear();
        w.Cb_t6.add_item("靈敏");
        w.Cb_t6.add_item("正常");
        w.Cb_t6.set_list_index(1);
    }

    // What a drawing of the light leaves: the pane's records, the work rows
    // and the window's working values.
    struct Drawn {
        Records records;
        chart::KeptBits<SigRows> rows;
        chart::strategy_marks::LightLeft left;
        bool operator==(const Drawn&) const = default;
    };
};

// Besides the steps below the key holds what the window's working values held
// before (the marks' lists, the visible bars' volumes, the slope of the bar
// before the first): a run whose view starts past its first bars writes each
// before it reads it, so no drawing of these bars shows them.
TEST_F(LightWalk, TheLightReadsWhatItsKeyHolds) {
    chart::ChartState& s = set_bars(overlay_test::random_walk(300, 11));
    s.light_on = -1;
    s.light_mode = 0;
    s.pan5_mode = -1;
    s.first_bar = 120;
    s.end_bar = 290;
    s.last_bar = 300;
    SigRows rows_before = overlay_test::own_rows();
    std::vector<int> flags(static_cast<std::size_t>(chart::kDispRows), 0);
    const auto draw = [&] {
        w.P_main_m.clear_records();
        w.frame_marks.sig_rows = rows_before;
        w.frame_marks.candle_flags = flags;
        run_entry("draw_light");
        return Drawn{{w.P_main_m.records()}, {w.frame_marks.sig_rows}, chart::strategy_marks::light_left(s)};
    };
    const auto cell = [&](const std::string& what, int row, int column, float value) {
        return Step{what + " (row " + std::to_string(row) + ")",
                    [&, row, column, value] { return change(s.disp_series(row, column), value); }};
    };
    const auto flag = [&](int row, int value) {
        return Step{"the candle flag of row " + std::to_string(row),
                    [&, row, value] { return change(flags[static_cast<std::size_t>(row)], value); }};
    };
    const std::vector<Step> light_steps{
        {"the band setting", [&] { return change(s.pan5_mode, 0); }},
        {"the first bar", [&] { return change(s.first_bar, 150); }},
        {"the end bar", [&] { return change(s.end_bar, 280); }},
        {"the period", [&] { return change(s.period_mode, 3); }},
        {"the sensitivity",
         [&] {
             w.Cb_t6.set_list_index(0);
             return std::function<void()>([this] { w.Cb_t6.set_list_index(1); });
         }},
        {"the rows before", [&] { return change(rows_before[20].val1, 77.0f); }},
        cell("an open", 162, chart::col::open, s.disp_series(162, chart::col::open) * 0.97f),
        cell("a high", 200, chart::col::high, 140),
        cell("a low", 200, chart::col::low, 70),
        cell("a close", 200, chart::col::close, 80),
        cell("a volume", 200, chart::col::volume, 20000),
        cell("a close before the view", 100, chart::col::close, 60),
        cell("the end bar's close", 290, chart::col::close, 130),
        flag(168, 10),
        flag(206, 20),
    };
    std::vector<Step> steps = overlay_test::frame_steps(s, w);
    steps.insert(steps.end(), light_steps.begin(), light_steps.end());
    overlay_test::walk_inputs(steps, draw);
    EXPECT_TRUE(failures.empty());
}

}  // namespace
