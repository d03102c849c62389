// The moving averages: ma.inf's slots, the values of simple and exponential
// lines, the segments and deduction marks, and the failures that end a run.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "chart/overlay/kept_overlays.h"
#include "chart/overlay/ma_lines.h"
#include "chart/render/overlay_hooks.h"
#include "indicators/chart_math.h"
#include "indicators/simd_lanes.h"
#include "overlay_fixture.h"

namespace {

using overlay_test::Bar;

// ma.inf with the marks item, seven slots (on, period, colour) and the
// exponential switches.
std::string ma_file(const std::string& marks, const std::vector<std::array<std::string, 3>>& slot_items,
                    const std::string& exp = "0,0,0,0,0,0,0") {
    std::string out = "\"" + marks + "\"\r\n";
    for (const auto& sl : slot_items) out += "\"" + sl[0] + "\",\"" + sl[1] + "\",\"" + sl[2] + "\"\r\n";
    return out + exp + "\r\n";
}

// Slot 1 as given, slots 2..7 off.
std::string one_slot(const std::string& marks, const std::string& period, const std::string& colour) {
    return ma_file(marks, {{"1", period, colour},
                           {"0", "", ""},
                           {"0", "", ""},
                           {"0", "", ""},
                           {"0", "", ""},
                           {"0", "", ""},
                           {"0", "", ""}});
}

std::vector<Bar> rising(int n) {
    std::vector<Bar> bars;
    for (int i = 1; i <= n; ++i) {
        const float c = 50 + 0.5f * i + (i % 4);
        bars.push_back({c - 0.3f, c + 1, c - 1, c});
    }
    return bars;
}

class MaLines : public overlay_test::OverlayTest {
protected:
    void draw() { run_entry("draw_ma_lines"); }
};

TEST_F(MaLines, SlotsAreNumberedInOrderAndDroppedWhenTheirPeriodIsNotPositive) {
    folder.write_file("ma.inf", ma_file("y",
                                        {{"0", "5", "1"},
                                         {"1", "5", "255"},
                                         {"1", "0", "2"},
                                         {"0", "9", "3"},
                                         {"1", "20", "65280"},
                                         {"0", "9", "4"},
                                         {"0", "9", "5"}},
                                        "0,0,1,0,1,0,0"));
    std::optional<int> shown;
    const chart::MaSettings set = chart::read_ma_settings(shown);
    EXPECT_EQ(shown, -1);
    ASSERT_EQ(set.lines.size(), 2u);
    EXPECT_EQ(set.lines[0].slot, 2);
    EXPECT_FALSE(set.lines[0].exponential);
    EXPECT_EQ(set.lines[1].slot, 5);
    EXPECT_EQ(set.lines[1].period, 20);
    EXPECT_TRUE(set.lines[1].exponential);  // the fifth switch, not the second

    // Without the switches at the end every line is simple.
    const std::string file = one_slot("n", "5", "1");
    folder.write_file("ma.inf", file.substr(0, file.rfind("0,0,0")));
    const chart::MaSettings short_set = chart::read_ma_settings(shown);
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(short_set.lines.size(), 1u);
    EXPECT_FALSE(short_set.lines[0].exponential);
}

TEST_F(MaLines, ValuesSeedAtTheFirstBarAndStartWhenThePeriodIsFull) {
    chart::ChartState& s = set_bars(rising(60));
    const chart::OverlayBars b = chart::overlay_bars(s);
    // Simple, period 5, from bar 2: point 1 is bars 1..2 over 5; bars up to 5
    // have no value; bar 6 the mean of bars 2..6.
    const auto simple = chart::ma_line_values(b, 2, 10, {1, 5, 0, false});
    EXPECT_FLOAT_EQ(simple[0], (s.disp_series(1, chart::col::close) + s.disp_series(2, chart::col::close)) / 5);
    for (int j = 3; j <= 5; ++j) EXPECT_EQ(simple[static_cast<std::size_t>(j - 2)], 0) << j;
    float sum = 0;
    for (int i = 2; i <= 6; ++i) sum += s.disp_series(i, chart::col::close);
    EXPECT_NEAR(simple[4], sum / 5, 1e-4);

    // Exponential, period 5: 0 up to bar 25, the chart's average from bar 26.
    const auto ema = chart::ma_line_values(b, 2, 40, {1, 5, 0, true});
    EXPECT_EQ(ema[23], 0);  // bar 25
    EXPECT_EQ(ema[24], ind::calc_ema_close(b.view, 26, 5));
    EXPECT_GT(ema[24], 0);

    // A series shorter than the period: nothing after point 1.
    const auto long_line = chart::ma_line_values(b, 1, 60, {1, 80, 0, false});
    EXPECT_GT(long_line[0], 0);
    EXPECT_TRUE(std::all_of(long_line.begin() + 1, long_line.end(), [](float v) { return v == 0; }));
}

// The exponential values a drawing works together, on every path and with
// some kept before, are the chart's average of each bar, bit for bit.
TEST_F(MaLines, ExponentialValuesWorkedTogetherAreThoseOfEachBar) {
    std::vector<Bar> bars;
    for (int i = 1; i <= 400; ++i) {
        const float c = 80 + 20 * std::sin(i / 9.0f) + 3.3f * std::sin(i / 1.3f) + 0.01f * i;
        bars.push_back({c - 0.4f, c + 1.7f + (i % 3) * 0.21f, c - 1.3f - (i % 5) * 0.17f, c});
    }
    chart::ChartState& s = set_bars(bars);
    const chart::OverlayBars b = chart::overlay_bars(s);
    std::vector<ind::Lanes> paths{ind::Lanes::plain};
    if (ind::widest_lanes() != ind::Lanes::plain) paths.push_back(ind::Lanes::avx2);
    for (const ind::Lanes lanes : paths) {
        ind::force_lanes(lanes);
        for (const int p : {1, 5, 12, 60, 240, 390}) {
            for (const auto& [start, end] : {std::pair{1, 400}, std::pair{2, 399}, std::pair{230, 410}, {301, 305}}) {
                SCOPED_TRACE("lanes " + std::to_string(int(lanes)) + ", period " + std::to_string(p) + ", bars " +
                             std::to_string(start) + ".." + std::to_string(end));
                const chart::MaLine line{1, p, 0, true};
                const std::vector<float> each = chart::ma_line_values(b, start, end, line);
                // None kept before (one run), or a few: the others are
                // worked in runs between them.
                for (const bool few_kept : {false, true}) {
                    chart::EmaCloseSeries ema;
                    ema.update(b);
                    for (int j = start + 7; few_kept && j <= std::min(end, 400); j += 31) ema.at(b, j, p);
                    const std::vector<float> together = chart::ma_line_values(b, start, end, line, &ema);
                    ASSERT_EQ(each.size(), together.size());
                    EXPECT_EQ(std::memcmp(each.data(), together.data(), each.size() * sizeof(float)), 0) << few_kept;
                    EXPECT_EQ(chart::ma_line_values(b, start, end, line, &ema), together) << "kept";
                }
            }
        }
    }
    ind::unforce_lanes();
}

TEST_F(MaLines, DrawsSegmentsAndMarksUnderTheDeductedBarOfTheView) {
    folder.write_file("ma.inf", one_slot("y", "5", "255"));
    chart::ChartState& s = set_bars(rising(60));
    s.end_bar = 50;  // scrolled back from the newest bar 60
    s.first_bar = 20;
    draw();
    ASSERT_TRUE(failures.empty()) << failures.front();
    const chart::OverlayFrame f = frame();
    // ma_buf: one line of period 5, points from bar 17.
    const auto& ma_buf = w.frame_marks.ma_lines.ma_buf;
    EXPECT_EQ(ma_buf[0][0], 1);
    EXPECT_EQ(ma_buf[0][850], 34);
    EXPECT_EQ(ma_buf[1][0], 5);
    EXPECT_EQ(ma_buf[1][850], 255);
    // The last segment ends at bar 50's mean, at the bar's centre.
    const auto lines = records(ui::DrawOp::line);
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_DOUBLE_EQ(lines.back().x2, f.calc_bar_x(50));
    EXPECT_NEAR(lines.back().y2, f.calc_price_y(ma_buf[1][34]), 1e-6);
    EXPECT_EQ(lines.back().color, 255);
    // The mark: x and y both from bar 46 = 50 - 5 + 1.
    const auto marks = printed("◇");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0].x1, f.calc_bar_x(46) - 90, 0.5);
    EXPECT_NEAR(marks[0].y1, f.calc_price_y(s.disp_series(46, chart::col::low)) + 160, 0.5);
    EXPECT_EQ(w.frame_marks.ma_lines.ma_mark_pos[1][0], marks[0].x1);
    EXPECT_EQ(w.P_main_m.fore_color(), 0);
}

// An average that has no value at end_bar (its oldest bar would lie before
// bar 1, at row 0 or before it) has no mark; the marks after it are drawn,
// and the pane's colour and font are given back.
TEST_F(MaLines, AMarkWithoutItsBarIsLeftOutAndTheOthersAreDrawn) {
    folder.write_file("ma.inf", ma_file("y", {{"1", "5", "255"},
                                              {"1", "60", "65280"},
                                              {"1", "51", "16711680"},
                                              {"1", "10", "65535"},
                                              {"0", "", ""},
                                              {"0", "", ""},
                                              {"0", "", ""}}));
    chart::ChartState& s = set_bars(rising(60));
    s.end_bar = 50;
    s.first_bar = 20;
    draw();
    EXPECT_TRUE(failures.empty()) << failures.front();
    const chart::OverlayFrame f = frame();
    const auto marks = printed("◇");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].color, 255);
    EXPECT_EQ(marks[1].color, 65535);
    EXPECT_NEAR(marks[1].x1, f.calc_bar_x(41) - 90, 0.5);
    const auto& pos = w.frame_marks.ma_lines.ma_mark_pos;
    EXPECT_EQ(pos[1][0], marks[0].x1);
    EXPECT_EQ(pos[2], (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(pos[3], (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(pos[4][0], marks[1].x1);
    EXPECT_EQ(w.P_main_m.fore_color(), 0);
    EXPECT_FALSE(w.P_main_m.font().bold);
    EXPECT_EQ(s.ma_deduct_on, -1);
}

TEST_F(MaLines, FailuresEndTheRunWithNothingDrawn) {
    chart::ChartState& s = set_bars(rising(852));
    struct Case {
        const char* name;
        std::string file;  // empty: no file
        int first_bar;
        int deduct_after;
    };
    const Case cases[] = {
        {"no file: the marks flag stays", "", 800, 7},
        {"a file ending inside the slots", "\"y\"\r\n\"1\",\"5\"\r\n", 800, -1},
        {"a period out of range", one_slot("n", "40000", "1"), 800, 0},
        {"a view of 851 bars", one_slot("y", "5", "255"), 1, -1},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(folder.file("ma.inf"));
        if (!c.file.empty()) folder.write_file("ma.inf", c.file);
        s.ma_deduct_on = 7;
        s.first_bar = c.first_bar;
        w.P_main_m.clear_records();
        draw();
        EXPECT_TRUE(w.P_main_m.records().empty()) << c.name;
        EXPECT_EQ(s.ma_deduct_on, c.deduct_after) << c.name;
    }
}

}  // namespace
