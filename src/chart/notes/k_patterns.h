#pragma once
// Candlestick patterns: for one bar of the shown series, the first of 28
// tests (34 names) that the bar completes, with its direction ("U" bullish,
// "D" bearish). A bar with a volume below 500 or a close below 2 has none;
// so has a test whose look-back reaches before bar 1 or whose ratio would
// divide by zero. Every ratio is held in single precision before it is
// compared with its threshold.

#include <string>

#include "indicators/bars.h"

namespace chart {

class f_pan;
struct ChartView;
struct FrameMarks;

struct KPattern {
    std::string name;  // "" when none
    std::string dir;   // "U", "D" or ""
};

KPattern find_k_pattern(const ind::BarColumns& bars, int n);

// The drawer's hook: leaves the pattern of bar i of disp_series in the
// drawing's kpat_name and kpat_dir.
void draw_k_patterns(f_pan& w, const ChartView& view, FrameMarks& marks, int& i);

}  // namespace chart
