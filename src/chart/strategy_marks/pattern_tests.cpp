#include "chart/strategy_marks/pattern_tests.h"

#include <algorithm>
#include <cmath>

namespace chart::strategy_marks {

namespace {

bool in_series(const ind::ChartBarsView& b, int k) { return k >= 0 && k <= b.last_bar && k < b.close.rows; }

float f32(double v) { return static_cast<float>(v); }

// True when the high (or, with lows, the low) of c is at least (at most)
// that of each of the `side` bars on either side.
bool swing_at(const ind::SeriesColumn& col, int c, int side, bool high) {
    for (int k = 1; k <= side; ++k) {
        const float v = col[c], before = col[c - k], after = col[c + k];
        if (high ? (v < before || v < after) : (v > before || v > after)) return false;
    }
    return true;
}

int new_extreme(const ind::ChartBarsView& b, int bar, bool high) {
    if (!in_series(b, bar)) return 0;
    const ind::SeriesColumn& col = high ? b.high : b.low;
    const int a = std::max(bar - 8, 8);
    int c = a - 121;
    for (int k = a; k >= a - 120 && k - 8 >= 0; --k) {
        if (!in_series(b, k + 8)) continue;
        if (swing_at(col, k, 8, high)) {
            c = k;
            break;
        }
    }
    if (c < 0) return 0;
    if (high) return b.high[bar] <= b.high[c] ? -1 : 0;
    return b.low[bar] >= b.low[c] ? -1 : 0;
}

// The forming test: every later bar up to end_bar stays on the held side of
// the bar and of the bar before.
int forming(const ind::ChartBarsView& b, int bar, int end_bar, bool bottom) {
    if (bar == end_bar) return -1;
    const int later = end_bar - bar;
    if (later < 1 || later > 2 || !in_series(b, bar - 1) || !in_series(b, end_bar)) return 0;
    const ind::SeriesColumn& col = bottom ? b.low : b.high;
    for (int k = bar + 1; k <= end_bar; ++k) {
        for (const int ref : {bar, bar - 1}) {
            if (bottom ? col[k] < col[ref] : col[k] > col[ref]) return 0;
        }
    }
    return -1;
}

}  // namespace

float calc_money_flow(const ind::ChartBarsView& b, int bar, int n) {
    if (bar <= n || !in_series(b, bar)) return 0;
    float volume = 0;
    float term = 0;
    for (int k = bar - n + 1; k <= bar; ++k) {
        volume = f32(volume + b.volume[k]);
        const float h = b.high[k], l = b.low[k];
        if (h != l) term = f32(f32(f32(2.0f * b.close[k] - h - l) / f32(h - l)) * b.volume[k]);
    }
    if (volume == 0) return 0;
    return f32(std::floor(f32(f32(term / volume) * 1000.0f)) / 1000.0);
}

void money_flows(const ind::ChartBarsView& b, int n, int from, int to, float* out) {
    for (int bar = from; bar < 0 && bar <= to; ++bar) out[bar - from] = 0;
    // The newest bar up to `bar` whose high differs from its low, and its
    // term.
    int ranged = -1;
    float ranged_term = 0;
    for (int bar = std::max(from - std::max(n, 1) + 1, 0); bar <= to; ++bar) {
        if (!in_series(b, bar)) {
            if (bar >= from) out[bar - from] = 0;
            continue;
        }
        const float h = b.high[bar], l = b.low[bar];
        if (h != l) {
            ranged = bar;
            ranged_term = f32(f32(f32(2.0f * b.close[bar] - h - l) / f32(h - l)) * b.volume[bar]);
        }
        if (bar < from) continue;
        if (bar <= n) {
            out[bar - from] = 0;
            continue;
        }
        float volume = 0;
        for (int k = bar - n + 1; k <= bar; ++k) volume = f32(volume + b.volume[k]);
        const float term = ranged > bar - n ? ranged_term : 0;
        out[bar - from] = volume == 0 ? 0 : f32(std::floor(f32(f32(term / volume) * 1000.0f)) / 1000.0);
    }
}

int test_flow_pivot(const ind::ChartBarsView& b, int bar, int end_bar) {
    return flow_pivot_from(b, bar, end_bar, [&](int k) { return calc_money_flow(b, k, 6); });
}

int test_new_high(const ind::ChartBarsView& b, int bar) { return new_extreme(b, bar, true); }
int test_new_low(const ind::ChartBarsView& b, int bar) { return new_extreme(b, bar, false); }

int test_bottom_form(const ind::ChartBarsView& b, int bar, int end_bar) { return forming(b, bar, end_bar, true); }
int test_top_form(const ind::ChartBarsView& b, int bar, int end_bar) { return forming(b, bar, end_bar, false); }

int test_bottom_turn(const ind::ChartBarsView& b, int bar) {
    if (!in_series(b, bar - 1) || !in_series(b, bar + 2)) return -1;
    const float c = b.close[bar];
    const float near = f32(0.99 * c), floor_ = f32(0.98 * c);
    const auto held = [&](int k) {
        return b.low[k] >= b.low[bar] || b.low[k] >= b.low[bar - 1] || b.low[k] >= near || b.close[k] >= c;
    };
    const bool ok = held(bar + 1) && held(bar + 2) && b.low[bar + 1] > floor_ && b.low[bar + 2] > floor_;
    return ok ? 0 : -1;
}

int test_top_turn(const ind::ChartBarsView& b, int bar) {
    if (!in_series(b, bar - 1) || !in_series(b, bar + 2)) return -1;
    const float c = b.close[bar];
    const float near = f32(1.01 * c), ceiling = f32(1.02 * c);
    const auto held = [&](int k) {
        return b.high[k] <= b.high[bar] || b.high[k] <= b.high[bar - 1] || b.high[k] <= near || b.close[k] <= c;
    };
    const bool ok = held(bar + 1) && held(bar + 2) && b.high[bar + 1] < ceiling && b.high[bar + 2] < ceiling;
    return ok ? 0 : -1;
}

}  // namespace chart::strategy_marks
