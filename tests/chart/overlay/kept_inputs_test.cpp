// Each kept overlay walked through every input it reads, one at a time,
// with the check of kept work on: a step changes one input and draws, then
// puts it back and draws again. A key that left the input out would take the
// kept marks at the first of the two drawings; the check then works them
// afresh, finds them different and stops the run. Each step must change what
// is drawn, or it would show nothing.

#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "chart/frame_marks.h"
#include "chart/kept_check.h"
#include "chart/overlay/kept_overlays.h"
#include "input_walk.h"
#include "overlay_fixture.h"

namespace {

using overlay_test::Bar;

using overlay_test::change;
using overlay_test::Step;

class KeptInputs : public overlay_test::OverlayTest {
protected:
    KeptInputs() { w.P_main_m.set_recording(false); }

    template <class Draw>
    void walk(const std::vector<Step>& steps, Draw draw) {
        overlay_test::walk_inputs(steps, draw);
    }

    // The pane as the drawing's marks give it to the overlays.
    double pane_width = 12000, pane_height = 5000;
    chart::KeptCheckScope check{true};
};

// Forty waves, a box of 16 bars leaving upwards and three bars after it:
// the channel, the box, its exit arrow and its stop line with a burst mark
// on the exit bar (57).
std::vector<Bar> box_bars() {
    std::vector<Bar> bars = overlay_test::box_breakout();
    bars.push_back({214, 216, 212, 215});
    bars.push_back({215, 217, 213, 216});
    return bars;
}

TEST_F(KeptInputs, TheBollingerOverlayReadsWhatItsKeyHolds) {
    chart::ChartState& s = set_bars(box_bars());
    s.first_bar = 30;
    s.bol_mode_a = s.bol_mode_b = -1;
    std::string period = "20";
    std::array<std::string, 6> colours{"255", "16711680", "16776960", "11", "12", "13"};
    const auto write_bol = [&] {
        std::string line = "\"" + period + "\"";
        for (const std::string& c : colours) line += "," + c;
        folder.write_file("bol.inf", line + "\r\n");
    };
    write_bol();
    std::array<float, 1702> buf_before{};
    chart::KeptBolMarks kept;
    const auto draw = [&] {
        chart::FrameMarks& marks = w.frame_marks;
        marks.pane_width = pane_width;
        marks.pane_height = pane_height;
        marks.bollinger = {};
        marks.bollinger.bol_buf = buf_before;
        chart::compute_kept_bol(kept, s, s, marks);
        return marks.bollinger;
    };
    const auto file = [&](std::string& item, const char* value) {
        const std::string old = std::exchange(item, value);
        write_bol();
        return std::function<void()>([&item, old, write_bol] {
            item = old;
            write_bol();
        });
    };
    std::vector<Step> steps{
        {"bol_mode_a", [&] { return change(s.bol_mode_a, 0); }},
        {"bol_mode_b", [&] { return change(s.bol_mode_b, 0); }},
        {"pan1_on", [&] { return change(s.pan1_on, -1); }},
        {"pan2_on", [&] { return change(s.pan2_on, -1); }},
        {"pan3_on", [&] { return change(s.pan3_on, -1); }},
        {"pan4_on", [&] { return change(s.pan4_on, -1); }},
        {"the period", [&] { return file(period, "10"); }},
        {"the pane's width", [&] { return change(pane_width, 10000); }},
        {"the pane's height", [&] { return change(pane_height, 4000); }},
        {"the bar width", [&] { return change(s.bar_width, 1.0f); }},
        {"the body", [&] { return change(s.x_scale, 0.5f); }},
        {"the right blank", [&] { return change(s.right_blank, 3); }},
        {"the scale", [&] { return change(s.main_scale, s.main_scale * 1.1f); }},
        {"the base", [&] { return change(s.main_base, s.main_base - 5); }},
        {"the first bar", [&] { return change(s.first_bar, 29); }},
        {"the end bar", [&] { return change(s.end_bar, s.end_bar - 1); }},
        {"the last bar", [&] { return change(s.last_bar, s.last_bar - 1); }},
        {"a close", [&] { return change(s.disp_series(s.end_bar, chart::col::close), 230); }},
        {"a close before the first bar", [&] { return change(s.disp_series(20, chart::col::close), 140); }},
        {"a high", [&] { return change(s.disp_series(57, chart::col::high), 216); }},
        {"a low", [&] { return change(s.disp_series(57, chart::col::low), 209); }},
        {"a volume", [&] { return change(s.disp_series(57, chart::col::volume), 1000); }},
        {"the buffer before", [&] { return change(buf_before[0], 5); }},
    };
    for (std::size_t k = 0; k < colours.size(); ++k)
        steps.push_back({"colour " + std::to_string(k), [&, k] { return file(colours[k], "4210752"); }});
    walk(steps, draw);
}

// The display flags' table names each int of ChartSettings from sar_on to
// light3_mode once (chart_state.h holds its length and its distinct rows to
// the struct): the walks turn every flag an engine may read.
TEST(DisplayFlags, TheTableNamesEveryFlagAndModeOnce) {
    chart::ChartSettings s;
    const int* first = &s.sar_on;
    const int* last = &s.light3_mode;
    std::set<const int*> named;
    for (const chart::DisplayFlag& flag : chart::kDisplayFlags) {
        const int* field = &(s.*flag.field);
        EXPECT_TRUE(field >= first && field <= last) << flag.name;
        named.insert(field);
    }
    EXPECT_EQ(named.size(), static_cast<std::size_t>(last - first + 1));
}

// Kept marks that went stale are reported with the store's name.
TEST_F(KeptInputs, KeptMarksUnlikeTheMarksWorkedAfreshAreReported) {
    chart::ChartState& s = set_bars(box_bars());
    s.first_bar = 30;
    s.bol_mode_a = s.bol_mode_b = -1;
    folder.write_file("bol.inf", "\"20\",255,16711680,16776960,11,12,13\r\n");
    std::vector<std::string> reported;
    chart::set_kept_mismatch_sink([&](const std::string& store) { reported.push_back(store); });
    chart::KeptBolMarks kept;
    const auto draw = [&] {
        w.frame_marks.pane_width = pane_width;
        w.frame_marks.pane_height = pane_height;
        w.frame_marks.bollinger = {};
        chart::compute_kept_bol(kept, s, s, w.frame_marks);
    };
    draw();
    draw();
    EXPECT_TRUE(reported.empty());
    kept.out.channel.pop_back();
    draw();
    chart::set_kept_mismatch_sink(nullptr);
    EXPECT_EQ(reported, std::vector<std::string>{"the Bollinger overlay's marks"});
}

std::vector<Bar> waves(int n) {
    std::vector<Bar> bars;
    for (int k = 1; k <= n; ++k) {
        const auto c = static_cast<float>(100 + 9 * std::sin(k / 6.0) + 3 * std::sin(k / 1.7));
        bars.push_back({c - 0.6f, c + 1.8f, c - 1.9f, c, static_cast<float>(1000 + (k * 337) % 1500)});
    }
    return bars;
}

// Two lines, a simple one of 5 bars and an exponential one of 20, with the
// deduction marks on. The buffers the drawing starts from are written over
// whole by every run that draws lines, so no step changes them.
TEST_F(KeptInputs, TheMovingAveragesReadWhatTheirKeyHolds) {
    chart::ChartState& s = set_bars(waves(400));
    s.first_bar = 150;
    s.end_bar = 390;
    // ma.inf: the marks flag, seven slots (on, period, colour), then each
    // slot's exponential switch.
    std::vector<std::string> items{"y", "1", "5", "255", "1", "20", "65280"};
    for (int k = 3; k <= 7; ++k) items.insert(items.end(), {"0", "", ""});
    items.insert(items.end(), {"0", "1", "0", "0", "0", "0", "0"});
    const auto write_ma = [&] {
        std::string text = "\"" + items[0] + "\"\r\n";
        for (std::size_t k = 1; k < 22; k += 3)
            text += "\"" + items[k] + "\",\"" + items[k + 1] + "\",\"" + items[k + 2] + "\"\r\n";
        for (std::size_t k = 22; k < items.size(); ++k) text += items[k] + (k + 1 < items.size() ? "," : "\r\n");
        folder.write_file("ma.inf", text);
    };
    write_ma();
    chart::KeptMaLines kept;
    const auto draw = [&] {
        chart::FrameMarks& marks = w.frame_marks;
        marks.pane_width = pane_width;
        marks.pane_height = pane_height;
        marks.ma_lines = {};
        chart::compute_kept_ma_lines(kept, s, marks);
        return marks.ma_lines;
    };
    const auto item = [&](std::size_t k, const char* value) {
        const std::string old = std::exchange(items[k], value);
        write_ma();
        return std::function<void()>([&items, k, old, write_ma] {
            items[k] = old;
            write_ma();
        });
    };
    const std::vector<Step> steps{
        {"the marks flag", [&] { return item(0, "n"); }},
        {"a line off", [&] { return item(1, "0"); }},
        {"the simple line's period", [&] { return item(2, "6"); }},
        {"the simple line's colour", [&] { return item(3, "16711935"); }},
        {"the exponential line's period", [&] { return item(5, "12"); }},
        {"the exponential line's colour", [&] { return item(6, "16711935"); }},
        {"the exponential switch", [&] { return item(23, "0"); }},
        {"the simple line made exponential", [&] { return item(22, "1"); }},
        {"the pane's width", [&] { return change(pane_width, 10000); }},
        {"the pane's height", [&] { return change(pane_height, 4000); }},
        {"the bar width", [&] { return change(s.bar_width, 1.0f); }},
        {"the right blank", [&] { return change(s.right_blank, 3); }},
        {"the scale", [&] { return change(s.main_scale, s.main_scale * 1.1f); }},
        {"the base", [&] { return change(s.main_base, s.main_base - 5); }},
        {"the first bar", [&] { return change(s.first_bar, 149); }},
        {"the end bar", [&] { return change(s.end_bar, 400); }},
        {"the last bar", [&] { return change(s.last_bar, 389); }},
        {"a close", [&] { return change(s.disp_series(390, chart::col::close), 130); }},
        {"a close before the first bar", [&] { return change(s.disp_series(140, chart::col::close), 130); }},
        {"a high", [&] { return change(s.disp_series(300, chart::col::high), 140); }},
        {"a low", [&] { return change(s.disp_series(371, chart::col::low), 60); }},
    };
    walk(steps, draw);
}

}  // namespace
