#pragma once
// Stochastic oscillator KD and Williams %R over a bar window, oldest bar
// first. No Qt, no chart state: the chart's sub-panes, the recomputation and
// the script languages call the same functions with their own start bar,
// seed and end bar.
//
// Both look at the highest high HH and lowest low LL of the n bars ending at
// each bar. Values are single precision, rounded through float at every
// store; the weights enter as whole numbers.
//
// A window whose HH equals LL (a suspended stock) has no stochastic value:
// K, D, RSV and %R then carry the previous bar's values (the seed at the
// first bar).

#include <optional>
#include <vector>

#include "indicators/bars.h"

namespace ind {

struct KdParams {
    int n = 9;         // RSV period in bars
    int k_weight = 3;  // K = ((k_weight - 1) K + RSV) / k_weight
    int d_weight = 3;  // D = ((d_weight - 1) D + K) / d_weight
    float seed = 50;   // K, D and RSV before the first bar
};

struct KdSeries {
    int first = 0;  // bar of element 0
    std::vector<float> k, d, rsv;

    int size() const { return static_cast<int>(k.size()); }
    int last() const { return first + size() - 1; }
};

// Bars read before `first`: n - 1.
int kd_lookback(const KdParams& p);

// K, D and RSV of bars first..last: RSV = (C - LL) / (HH - LL) * 100, K and D
// seeded at p.seed before bar first. `first` is raised so that the window of
// the first bar lies within the columns, `last` lowered to the last bar. A
// period or weight below 1, or first past last, gives an empty series (its
// `first` as raised).
KdSeries kd(const BarColumns& bars, int first, int last, const KdParams& p);

// For tests: K, D and RSV as kd() gives them where it walks the series by
// eight chains side by side (a series of 1,024 bars or more, each eighth at
// least 32 bars for each step of the larger weight, on a processor with the
// fused path, no NaN RSV, the chains met), into `out`; false where it does
// not, `out` then empty.
bool kd_lanes(const BarColumns& bars, int first, int last, const KdParams& p, KdSeries& out);

// J of one K and D: 3K - 2D.
inline float kd_j(float k, float d) { return static_cast<float>(3.0 * k - 2.0 * d); }

struct WrParams {
    int n = 14;
    float seed = 50;  // the value before bar first
    // The value of a window whose highest high equals its lowest low; none
    // keeps the previous value.
    std::optional<float> flat = {};
};

struct WrSeries {
    int first = 0;
    std::vector<float> wr;

    int size() const { return static_cast<int>(wr.size()); }
};

// Bars read before `first`: n - 1.
int wr_lookback(const WrParams& p);

// Williams %R of bars first..last: (HH - C) / (HH - LL) * 100, 0 at the
// highest high and 100 at the lowest low; a flat window gives p.flat or
// keeps the previous value. Bounds and short history as kd().
WrSeries wr(const BarColumns& bars, int first, int last, const WrParams& p);

// VK/VD: the stochastic of the traded volume. RSV = (HV - V) / (HV - LV) *
// 100 over the volumes of the n bars ending at each bar (100 at the window's
// lowest volume, 0 at its highest), VK = (2 VK + RSV) / 3, VD = (2 VD + VK) /
// 3, and J = 3 VD - 2 VK. A window of equal volumes carries VK and VD.
struct VkParams {
    int n = 10;
    float seed = 50;  // VK and VD before the first bar
};

struct VkSeries {
    int first = 0;  // bar of element 0
    std::vector<float> vk, vd, j;

    int size() const { return static_cast<int>(vk.size()); }
};

// Bars read before `first`: n - 1.
int vk_lookback(const VkParams& p);

// VK, VD and J of bars first..last. Bounds and short history as kd().
VkSeries vk(const BarColumns& bars, int first, int last, const VkParams& p);

// J of one VK and VD: 3 VD - 2 VK.
inline float vk_j(float vk, float vd) { return static_cast<float>(3.0 * vd - 2.0 * vk); }

}  // namespace ind
