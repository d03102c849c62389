#include "chart/strategy_marks/light_kept.h"

#include <algorithm>
#include <utility>

#include "chart/chart_state.h"
#include "chart/strategy_marks/light_rules.h"

namespace chart::strategy_marks {

LightLeft light_left(const ChartWork& work) {
    const LightMarks& m = work.light_marks;
    return LightLeft{.kjd_list = {m.kjd_list},
                     .cci_list = {m.cci_list},
                     .star_pending = m.star_pending,
                     .vol20_list = {work.vol20_list},
                     .last_mark_dir = work.last_mark_dir,
                     .above_ma_count = work.above_ma_count,
                     .below_ma_count = work.below_ma_count,
                     .last_ma_slope = {work.last_ma_slope}};
}

void leave_light(const LightLeft& left, ChartWork& work) {
    LightMarks& m = work.light_marks;
    m.kjd_list = left.kjd_list.value;
    m.cci_list = left.cci_list.value;
    m.star_pending = left.star_pending;
    work.vol20_list = left.vol20_list.value;
    work.last_mark_dir = left.last_mark_dir;
    work.above_ma_count = left.above_ma_count;
    work.below_ma_count = left.below_ma_count;
    work.last_ma_slope = left.last_ma_slope.value;
}

LightKey light_key(const ChartSettings& settings, const ChartView& view, const ChartWork& work,
                   const std::vector<int>& candle_flags, const SigRows& rows, const ind::ChartBarsView& bars,
                   const LightGeometry& geo, bool sensitive) {
    LightKey key{
        .view = {settings.pan5_mode, view.first_bar, view.end_bar, view.period_mode, sensitive ? 1 : 0},
        .geo = {geo},
        .rows = {bars.open.rows, bars.high.rows, bars.low.rows, bars.close.rows, bars.volume.rows, bars.last_bar},
        .columns = {},
        .candle_rows = static_cast<int>(candle_flags.size()),
        .candle_flags = {},
        .rows_before = {rows},
        .left_before = light_left(work)};
    // A run reads no row past the end bar; the rows up to the last bar are
    // kept as the engines' keys keep them.
    std::vector<float>& out = key.columns.value;
    for (const ind::SeriesColumn* c : {&bars.open, &bars.high, &bars.low, &bars.close, &bars.volume}) {
        const int upto = std::clamp(std::max(bars.last_bar, view.end_bar) + 1, 0, c->rows);
        if (c->stride == 1) out.insert(out.end(), c->data, c->data + upto);
        else
            for (int r = 0; r < upto; ++r) out.push_back((*c)[r]);
    }
    // The first pass judges the bars from three before the first to the end
    // bar.
    const int from = std::max(view.first_bar - 3, 0);
    const int to = std::min(view.end_bar, key.candle_rows - 1);
    if (from <= to) key.candle_flags.value.assign(candle_flags.begin() + from, candle_flags.begin() + to + 1);
    return key;
}

LightPaint kept_chart_light(KeptLight& kept, const ChartSettings& settings, const ChartView& view, ChartWork& work,
                            const std::vector<int>& candle_flags, SigRows& rows, const ind::ChartBarsView& bars,
                            const LightGeometry& geo, bool sensitive) {
    // The run worked afresh from the rows and working values it starts from
    // (those of the key: neither changes before the run is taken).
    const auto afresh = [&] {
        LightOutcome o{.paint = {}, .rows_after = {rows}, .left = light_left(work)};
        o.paint = run_light_left(settings, view, o.left, candle_flags, o.rows_after.value, bars, geo, sensitive);
        return o;
    };
    const LightOutcome& o = kept.take(
        "the traffic light", light_key(settings, view, work, candle_flags, rows, bars, geo, sensitive), afresh);
    rows = o.rows_after.value;
    leave_light(o.left, work);
    return o.paint;
}

}  // namespace chart::strategy_marks
