#pragma once
// What every overlay of the main price pane shares: the bars it reads, the
// bars it works, where a bar and a price lie in the pane, and how it draws a
// curve segment and a glyph mark.
//
// An overlay works the bars start = max(first_bar - 3, 1) .. end_bar, one
// curve point per bar (point 1 belongs to start). It reads its settings file
// first; a view of more than 850 bars (end_bar - first_bar > 850) then draws
// and computes nothing.
//
// Rows after last_bar hold no bar of the shown series (an earlier stock's or
// period's bars may still be there): they read as 0, never as data, and no
// overlay works a bar there. A row below 0 or past the table throws
// std::out_of_range.
//
// Failures: an overlay throws (a missing or damaged settings file, a row out
// of range, a zero divisor, a number out of its range); the overlay table
// (overlay_table.h) ends that overlay there, paints what it had recorded
// (what it had drawn, for an overlay drawn in one call) and goes on with the
// next one.
//
// Geometry (twips of P_main_m, y downwards):
//   calc_bar_x(j)   = W - 80 - (right_blank + end_bar - j + 1) * pitch + body / 2
//   calc_price_y(v) = H - (v - main_base) * main_scale
// with pitch = bar_width * 112 and body its x_scale share, halves to even.

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "chart/render/view.h"
#include "indicators/chart_math.h"
#include "ui/canvas.h"
#include "ui/types.h"

namespace chart {

inline constexpr int kOverlayMaxSpan = 850;

// The shown bars as the overlays read them.
struct OverlayBars {
    ind::ChartBarsView view;  // rows 0..last_bar (the indicator helpers' view)
    ind::SeriesColumn mark;   // column 6, rows 0..last_bar
    int last_bar = 0;

    float open(int row) const { return cell(view.open, row); }
    float high(int row) const { return cell(view.high, row); }
    float low(int row) const { return cell(view.low, row); }
    float close(int row) const { return cell(view.close, row); }
    float volume(int row) const { return cell(view.volume, row); }

private:
    static float cell(const ind::SeriesColumn& c, int row) {
        if (c.has(row)) return c[row];
        if (row >= c.rows && row < kDispRows) return 0;
        return c.at(row);  // a row before 0 or past the table: the failure
    }
};
OverlayBars overlay_bars(const ChartView& v);

// The shown bars as columns for the indicator routines, every row after
// last_bar read as 0, up to two rows past end_bar (the look-ahead of the
// strategy overlays).
struct OverlayColumns {
    std::vector<float> open, high, low, close, change, volume;
    ind::BarColumns cols;

    OverlayColumns(const ChartView& v, int end_bar);
};

// The mean volume of the ten bars ending at i (the partial sums and the mean
// rounded to whole numbers, halves to even) and the same mean without the
// bars whose volume reaches 2.5 times it; `calm` is empty when every bar is
// such a spike (as with ten zero volumes).
struct TenBarVolume {
    double mean = 0;
    std::optional<double> calm;
};
TenBarVolume ten_bar_volume(const OverlayBars& b, int i);

struct OverlayFrame {
    MainView view;
    int first_bar = 0;
    int end_bar = 0;
    int last_bar = 0;
    int start = 1;  // first worked bar
    int pitch = 0;  // the bar pitch as a whole number (halves to even)

    bool too_wide() const { return end_bar - first_bar > kOverlayMaxSpan; }
    // The newest bar that holds data: end_bar, but not past last_bar.
    int last_worked() const { return std::min(end_bar, last_bar); }
    double calc_bar_x(int j) const { return view.width - 80 - view.slot(j) * view.spacing + view.body / 2.0; }
    double calc_price_y(double v) const { return view.y(v); }
};
// The frame of a drawing of P_main_m (width x height twips, its scale size)
// with the scale the drawer fixed.
OverlayFrame overlay_frame(const ChartView& v, double width, double height, float main_scale, float main_base);
// The same for the pane as it stands.
OverlayFrame overlay_frame(ui::Canvas& pane, const ChartView& v, float main_scale, float main_base);

// The segment of bar j of a curve: from (calc_bar_x(j) - pitch, y(prev)) to
// (calc_bar_x(j), y(value)). An overlay adds its segments in drawing order
// and draws them with one Canvas::lines call.
using CurveSegments = std::vector<ui::Canvas::Segment>;
inline void add_bar_segment(CurveSegments& out, const OverlayFrame& f, int j, double prev, double value, ui::Color c) {
    const double x = f.calc_bar_x(j);
    out.push_back({x - f.pitch, f.calc_price_y(prev), x, f.calc_price_y(value), c});
}
// The same segment, added only when prev is above 0 (0 is "no value").
inline void add_curve_segment(CurveSegments& out, const OverlayFrame& f, int j, float prev, float value, ui::Color c) {
    if (prev > 0) add_bar_segment(out, f, j, prev, value, c);
}

// A one-character mark whose top-left corner lies at (x, y): the text colour
// becomes c, a point is set there and the character printed.
void draw_glyph(ui::Canvas& pane, double x, double y, const std::string& glyph, ui::Color c);
// Such a mark as an overlay's compute records it for its paint.
struct OverlayGlyph {
    double x = 0, y = 0;
    const char* glyph = "";
    ui::Color colour = 0;
    bool operator==(const OverlayGlyph&) const = default;
};
void draw_glyph(ui::Canvas& pane, const OverlayGlyph& g);

// a / b; a zero divisor throws std::domain_error (the overlay ends there).
double overlay_ratio(double a, double b);
// The same rounded to single precision, as the strategy overlays compare it.
float overlay_ratio_single(double a, double b);

// A per-bar code of the chart after adding `add`: it must stay a 16-bit
// value, else std::overflow_error (the overlay ends there).
void add_bar_code(std::vector<int>& codes, int bar, int add);

}  // namespace chart
