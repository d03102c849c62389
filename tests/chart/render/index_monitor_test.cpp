// The index's monitor lines: the signals the index adds to mon_marks, and the
// tracing of bull and bear lines over a synthetic index series (start, steps,
// end, cancelled traces, the lists of covered bars, the alive levels and the
// commentary flags).

#include <gtest/gtest.h>

#include <vector>

#include "chart/render/index_monitor.h"

namespace {

// An index series of closes (rows 1..n); open, high and low equal the close.
struct Index {
    explicit Index(std::vector<float> closes) : n(static_cast<int>(closes.size())), c(n + 1), d(n + 1) {
        for (int k = 1; k <= n; ++k) {
            c[k] = closes[k - 1];
            d[k] = static_cast<float>(1130300 + k);
        }
    }
    chart::SignalBars view(int last_bar = 0) const {
        chart::SignalBars s;
        const int rows = n + 1;
        s.bars.open = s.bars.high = s.bars.low = s.bars.close = {c.data(), rows};
        s.bars.volume = {c.data(), rows};
        s.bars.last_bar = last_bar > 0 ? last_bar : n;
        s.date = {d.data(), rows};
        return s;
    }
    int n;
    std::vector<float> c, d;
};

std::vector<int> signals(const Index& x, int first_bar, int end_bar, int last_bar = 0) {
    chart::MonMarks marks;
    chart::add_monitor_signals(x.view(last_bar), first_bar, end_bar, marks);
    return marks.entries();
}

TEST(IndexMonitor, SignalsOnceForEveryLaterCloseThatMovesAHundredTwentyPoints) {
    // bar 4 closes down and bars 6 and 7 close 120 or more above it; bar 12
    // closes up and bar 13 closes 120 below it.
    const Index x({8000, 8010, 8020, 7990, 8050, 8110, 8130, 8100, 8105, 8110, 8115, 8120, 8000, 8005});
    EXPECT_EQ(signals(x, 20, 14), (std::vector<int>{4, 4, -12}));
    // the scan starts 25 bars before the first visible bar
    EXPECT_EQ(signals(x, 30, 14), (std::vector<int>{-12}));
    // and ends at the bar before end_bar
    EXPECT_EQ(signals(x, 20, 12), (std::vector<int>{4, 4}));
    // later closes are read only as far as the series goes
    EXPECT_EQ(signals(x, 20, 6, 6), (std::vector<int>{4}));

    chart::MonMarks nearly_full;
    for (int k = 0; k < chart::kMonMarksMax - 1; ++k) nearly_full.add(1);
    chart::add_monitor_signals(x.view(), 20, 14, nearly_full);
    EXPECT_EQ(nearly_full.count(), chart::kMonMarksMax);
    EXPECT_EQ(nearly_full.entries().back(), 4);
}

// A rise from bar 2 that a bull line follows until bar 8 closes under it, then
// a fall from bar 8 that a bear line follows to the end.
const Index kTrace({8000, 7950, 8000, 8060, 8100, 8050, 8200, 8070, 8000, 7960, 7900, 7950, 7850, 7900, 7800, 7850});

chart::MonitorResult trace(const std::vector<int>& entries, float ana_date) {
    chart::MonMarks marks;
    for (int e : entries) marks.add(e);
    return chart::trace_monitor_lines(kTrace.view(), 16, ana_date, marks);
}

void expect_steps(const chart::MonitorLine& line, const std::vector<chart::MonitorStep>& steps) {
    ASSERT_EQ(line.steps.size(), steps.size());
    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(line.steps[k].bar, steps[k].bar);
        EXPECT_EQ(line.steps[k].from_level, steps[k].from_level);
        EXPECT_EQ(line.steps[k].level, steps[k].level);
    }
}

TEST(IndexMonitor, TracesBullAndBearLinesStepByStep) {
    // +9 is cancelled by a fall of 60 before a rise of 90; +13 finds no start
    // before end_bar; +2 twice draws the same line twice.
    const chart::MonitorResult r = trace({2, -8, 9, 13, 2}, 0);
    ASSERT_EQ(r.lines.size(), 3u);

    const chart::MonitorLine& bull = r.lines[0];
    EXPECT_TRUE(bull.bull);
    EXPECT_EQ(bull.color, chart::kBullLineColor);
    EXPECT_EQ(bull.anchor, 2);
    EXPECT_EQ(bull.start_bar, 4);
    EXPECT_EQ(bull.start_level, 7940.0f);
    expect_steps(bull, {{4, 7940, 7940}, {5, 7940, 7980}, {6, 7980, 7980}, {7, 7980, 8080}});
    EXPECT_FALSE(bull.alive);

    const chart::MonitorLine& bear = r.lines[1];
    EXPECT_FALSE(bear.bull);
    EXPECT_EQ(bear.color, chart::kBearLineColor);
    EXPECT_EQ(bear.anchor, 8);
    EXPECT_EQ(bear.start_bar, 10);
    EXPECT_EQ(bear.start_level, 8080.0f);
    expect_steps(bear, {{10, 8080, 8080},
                        {11, 8080, 8020},
                        {12, 8020, 8020},
                        {13, 8020, 7970},
                        {14, 7970, 7970},
                        {15, 7970, 7920},
                        {16, 7920, 7920}});
    EXPECT_TRUE(bear.alive);

    expect_steps(r.lines[2], {{4, 7940, 7940}, {5, 7940, 7980}, {6, 7980, 7980}, {7, 7980, 8080}});

    // entry n of the lists is bar 16 - n + 1
    std::array<int, 101> bull_bars{}, bear_bars{};
    for (int n : {10, 11, 12, 13}) bull_bars[n] = -1;
    for (int n = 1; n <= 7; ++n) bear_bars[n] = -1;
    EXPECT_EQ(r.bull_line_bars, bull_bars);
    EXPECT_EQ(r.bear_line_bars, bear_bars);

    EXPECT_EQ(r.bull_line_level, 0.0f);
    EXPECT_EQ(r.bear_line_level, 7920.0f);
    EXPECT_EQ(r.monitor_date, kTrace.d[16]);
    EXPECT_FALSE(r.bull_flag);
    EXPECT_TRUE(r.bear_flag);
}

TEST(IndexMonitor, CommentaryDateUnderALineSetsItsFlag) {
    EXPECT_TRUE(trace({2}, kTrace.d[6]).bull_flag);
    EXPECT_FALSE(trace({2}, kTrace.d[9]).bull_flag);
    EXPECT_FALSE(trace({2}, kTrace.d[9]).bear_flag);
}

TEST(IndexMonitor, ALineStartingAtZeroOrBelowDrawsNothing) {
    const Index low({20, 115, 130});
    chart::MonMarks marks;
    marks.add(1);
    const chart::MonitorResult r = chart::trace_monitor_lines(low.view(), 3, 0, marks);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_FALSE(r.bull_flag);
    EXPECT_EQ(r.bull_line_bars, (std::array<int, 101>{}));
}

}  // namespace
