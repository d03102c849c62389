#pragma once
// The in/out flow (進出貨) of one day: the day's price move weighted 0.75
// against the share of the volume traded at the ask, centred on one half,
// scaled by 0.07 / 0.35, times the volume:
//
//   flow = (change / prev_close * 0.75 - (out / (in + out) - 0.5) / 0.35 * 0.07) * volume
//
// Nothing for a day without a previous close or with no volume split
// (in + out of 0 or less). Single precision, as the day columns.

#include <optional>

#include "indicators/single.h"

namespace ind {

inline std::optional<float> inout_flow(float close, float prev_close, float in_qty, float out_qty, float volume) {
    const double split = double(in_qty) + out_qty;
    if (prev_close == 0 || !(split > 0)) return std::nullopt;
    const double move = (double(close) - prev_close) / prev_close * 0.75;
    const double tilt = (out_qty / split - 0.5) / 0.35 * 0.07;
    return single((move - tilt) * volume);
}

// The chart's daily in/out flow, from a day row's close, change (stk_diff),
// inner and outer volume and volume:
//
//   r = change / (close - change)            (single precision)
//   k = 0.07 (out / (in + out) - 0.5) / 0.35
//   flow = volume (0.75 r - k)               (single precision)
//
// A day with in + out of 0 or less has flow 0. Nothing for a day without a
// previous close (close - change of 0): the readers stop there.
inline std::optional<float> day_flow(float close, float change, float in_qty, float out_qty, float volume) {
    const float prev = single(double(close) - change);
    if (prev == 0) return std::nullopt;
    const float r = single(double(change) / prev);
    const double split = double(in_qty) + out_qty;
    if (!(split > 0)) return 0.0f;
    const double k = 0.07 * (out_qty / split - 0.5) / 0.35;
    return single(double(volume) * (0.75 * r - k));
}

}  // namespace ind
