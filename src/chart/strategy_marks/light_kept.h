#pragma once
// The traffic light's run kept from the last drawing with everything it was
// worked from, held by the window's work values (overlay/kept_overlays.h):
// the band setting, the view's first and end bar and its period, the
// sensitivity, the pane's geometry, the five columns of the shown series
// (their lengths and their rows up to the last bar, or the end bar when that
// is later: a run reads none after the end bar) with the last bar, the
// candle flags of the bars its first pass judges, the work rows it starts
// from and what the window's working values held before. A drawing whose inputs equal those
// bit for bit (the light's mode switched off and on again, a repaint of an
// unchanged chart) takes what the run painted and left; any other works the
// light afresh and keeps the new run. A run that fails keeps nothing.

#include <array>
#include <vector>

#include "chart/kept_check.h"
#include "chart/strategy_marks/light_frame.h"

namespace chart {
struct ChartSettings;
struct ChartView;
struct ChartWork;
}  // namespace chart

namespace chart::strategy_marks {

// What a run reads of the window's working values and leaves there: the
// marks' lists and pending star, the visible bars' 20-bar volumes, the
// direction of the last triangle, the counters of closes about the average
// and the slope of the last bar's average.
struct LightLeft {
    KeptBits<std::vector<std::array<float, 3>>> kjd_list;
    KeptBits<std::vector<float>> cci_list;
    int star_pending = 0;
    KeptBits<std::vector<float>> vol20_list;
    int last_mark_dir = 0, above_ma_count = 0, below_ma_count = 0;
    KeptBits<float> last_ma_slope;
    bool operator==(const LightLeft&) const = default;
};
LightLeft light_left(const ChartWork& work);
void leave_light(const LightLeft& left, ChartWork& work);

// Everything one run reads (light_key).
struct LightKey {
    std::array<int, 5> view{};  // pan5_mode, first_bar, end_bar, period_mode, sensitive
    KeptBits<LightGeometry> geo;
    std::array<int, 6> rows{};  // open, high, low, close, volume, last_bar
    KeptBits<std::vector<float>> columns;
    int candle_rows = 0;
    KeptBits<std::vector<int>> candle_flags;  // rows first_bar - 3 .. the end bar the first pass judges
    KeptBits<SigRows> rows_before;
    LightLeft left_before;
    bool operator==(const LightKey&) const = default;
};
LightKey light_key(const ChartSettings& settings, const ChartView& view, const ChartWork& work,
                   const std::vector<int>& candle_flags, const SigRows& rows, const ind::ChartBarsView& bars,
                   const LightGeometry& geo, bool sensitive);

// What a run painted and left.
struct LightOutcome {
    LightPaint paint;
    KeptBits<SigRows> rows_after;
    LightLeft left;
    bool operator==(const LightOutcome&) const = default;
};

using KeptLight = Kept<LightKey, LightOutcome>;

// run_chart_light (light_rules.h) with the run kept in `kept`: the same
// paint, rows and working values, worked only when an input changed.
LightPaint kept_chart_light(KeptLight& kept, const ChartSettings& settings, const ChartView& view, ChartWork& work,
                            const std::vector<int>& candle_flags, SigRows& rows, const ind::ChartBarsView& bars,
                            const LightGeometry& geo, bool sensitive);

}  // namespace chart::strategy_marks
