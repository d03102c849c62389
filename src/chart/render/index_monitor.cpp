#include "chart/render/index_monitor.h"

#include <algorithm>
#include <cstdlib>

namespace chart {

namespace {

constexpr double kSignalMove = 120;  // points a later close must move to make a signal
constexpr double kStartMove = 90;    // points that start a line within five bars
constexpr double kCancelMove = 60;   // points against it that cancel the trace
constexpr double kLineGap = 120;     // distance of the line from the close

// Marks bar k as lying under a line when it is one of the last 100 bars.
void mark_bar(std::array<int, 101>& bars, int end_bar, int k) {
    const int n = end_bar - k + 1;
    if (n >= 1 && n <= 100) bars[static_cast<std::size_t>(n)] = -1;
}

}  // namespace

void add_monitor_signals(const SignalBars& s, int first_bar, int end_bar, MonMarks& mon_marks) {
    const ind::SeriesColumn& close = s.bars.close;
    const int last = std::min(s.bars.last_bar, close.rows - 1);
    for (int i = std::max(first_bar - 25, 1); i <= end_bar - 1; ++i) {
        const double c = close.at(i);
        const double c_prev = close.at(i - 1);
        const int j_end = std::min(i + 5, last);
        if (c <= c_prev)
            for (int j = i + 1; j <= j_end; ++j)
                if (close.at(j) >= c + kSignalMove) mon_marks.add(i);
        if (c >= c_prev)
            for (int j = i + 1; j <= j_end; ++j)
                if (close.at(j) <= c - kSignalMove) mon_marks.add(-i);
    }
}

MonitorResult trace_monitor_lines(const SignalBars& s, int end_bar, float ana_date, const MonMarks& mon_marks) {
    MonitorResult res;
    const ind::SeriesColumn& close = s.bars.close;
    if (end_bar >= 0 && end_bar < s.date.rows) res.monitor_date = s.date.at(end_bar);

    for (const int entry : mon_marks.entries()) {
        const bool bull = entry > 0;
        const int b = std::abs(entry);
        if (b < 1 || b > end_bar) continue;
        // dir +1 for a bull line (the line under a rise), -1 for a bear line.
        const double dir = bull ? 1.0 : -1.0;
        const double c0 = close.at(b);

        // The start: the first close within five bars that moves 90 points
        // ahead; one that moves 60 points against it first cancels the trace.
        int start = 0;
        double level = 0;
        for (int j = b; j <= std::min(b + 4, end_bar); ++j) {
            const double cj = close.at(j);
            if (dir * (cj - c0) >= kStartMove) {
                start = j;
                level = static_cast<float>(cj - dir * kLineGap);
                break;
            }
            if (dir * (c0 - cj) >= kCancelMove) break;
        }
        if (start == 0 || level <= 0) continue;

        MonitorLine line;
        line.bull = bull;
        line.color = bull ? kBullLineColor : kBearLineColor;
        line.anchor = b;
        line.start_bar = start;
        line.start_level = static_cast<float>(level);
        auto& under = bull ? res.bull_line_bars : res.bear_line_bars;
        mark_bar(under, end_bar, start);

        bool alive = true;
        for (int k = start; k <= end_bar; ++k) {
            const double ck = close.at(k);
            const double before = level;
            // The line follows the close at 120 points' distance and never turns back.
            if (dir * (ck - dir * kLineGap - level) > 0) level = static_cast<float>(ck - dir * kLineGap);
            if (dir * (ck - level) < 0) {
                alive = false;
                break;
            }
            line.steps.push_back({k, static_cast<float>(before), static_cast<float>(level)});
            mark_bar(under, end_bar, k);
            if (ana_date != 0 && s.date.at(k) == ana_date) (bull ? res.bull_flag : res.bear_flag) = true;
        }
        line.alive = alive;
        if (alive) {
            (bull ? res.bull_line_level : res.bear_line_level) = static_cast<float>(level);
            (bull ? res.bull_flag : res.bear_flag) = true;
        }
        res.lines.push_back(std::move(line));
    }
    return res;
}

MonitorResult index_monitor_lines(const SignalBars& s, int first_bar, int end_bar, float ana_date,
                                  MonMarks& mon_marks) {
    add_monitor_signals(s, first_bar, end_bar, mon_marks);
    return trace_monitor_lines(s, end_bar, ana_date, mon_marks);
}

}  // namespace chart
