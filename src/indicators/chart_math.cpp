#include "indicators/chart_math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "indicators/simd_lanes.h"
#include "indicators/single.h"

namespace ind {

namespace {

bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Contiguous columns are compared a block at a time, so that only the block
// holding the change is read value by value.
constexpr int kCompareBlock = 256;

bool same_block(const float* a, const float* b, int n) {
    return std::memcmp(a, b, sizeof(float) * static_cast<std::size_t>(n)) == 0;
}

[[noreturn, gnu::cold]] void throw_outside(int row, int rows) {
    const std::string what = "row " + std::to_string(row) + " outside the series (0.." + std::to_string(rows - 1) + ")";
    if (row < 0) throw RowBeforeSeries(what);
    throw std::out_of_range(what);
}

// SeriesColumn::at without a call: the helpers here read some rows of every
// bar a pass works through it.
inline float checked(const SeriesColumn& c, int row) {
    if (!c.has(row)) [[unlikely]]
        throw_outside(row, c.rows);
    return c[row];
}

void require_count(int n) {
    if (n < 1) throw std::domain_error("average over " + std::to_string(n) + " bars");
}

float shadow_base(const ChartBarsView& s, int bar, float& o, float& h, float& l, float& c) {
    o = checked(s.open, bar);
    h = checked(s.high, bar);
    l = checked(s.low, bar);
    c = checked(s.close, bar);
    return checked(s.close, bar - 1);
}

// Offset of the newest bar i in bar-4 .. bar-15 whose value no bar of
// i-3..i+3 beats (`beats(x, v)`: x is higher for highs, lower for lows).
template <class Beats>
int find_swing(SeriesColumn col, int bar, Beats beats) {
    for (int i = bar - 4; i >= bar - 15; --i) {
        if (!col.has(i - 3) || !col.has(i + 3)) return 0;
        const float v = col[i];
        bool swing = true;
        for (int j = i - 3; j <= i + 3 && swing; ++j) swing = !beats(col[j], v);
        if (swing) return bar - i;
    }
    return 0;
}

}  // namespace

float SeriesColumn::at(int row) const { return checked(*this, row); }

int first_differing_row(SeriesColumn now, const float* kept, int n) {
    if (n <= 0) return n;
    int r = 0;
    if (now.stride == 1) {
        while (r < n) {
            const int len = std::min(kCompareBlock, n - r);
            if (!same_block(now.data + r, kept + r, len)) break;
            r += len;
        }
    }
    while (r < n && same_bits(now[r], kept[r])) ++r;
    return r;
}

int last_differing_row(SeriesColumn now, const float* kept, int n) {
    int r = n - 1;
    if (now.stride == 1) {
        while (r >= 0) {
            const int len = std::min(kCompareBlock, r + 1), from = r + 1 - len;
            if (!same_block(now.data + from, kept + from, len)) break;
            r -= len;
        }
    }
    while (r >= 0 && same_bits(now[r], kept[r])) --r;
    return std::max(r, -1);
}

ChartBarsView bars_view(const BarColumns& c, int last_bar) {
    ChartBarsView v;
    v.open = c.open;
    v.high = c.high;
    v.low = c.low;
    v.close = c.close;
    v.volume = c.volume;
    v.last_bar = last_bar;
    return v;
}

float mean_fixed_divisor(SeriesColumn col, int n, int bar) {
    require_count(n);
    const int start = std::max(bar - n + 1, 0);
    if (start > bar) return 0.0f;
    checked(col, bar);  // the whole window lies inside the table
    // A float add is the double sum of two floats rounded once: the window
    // summed in order, as the mean always was.
    const std::ptrdiff_t s = col.stride;
    const float* p = col.data + static_cast<std::ptrdiff_t>(start) * s;
    float sum = 0.0f;
    int r = start;
    // Four rows a step, still added one after the other.
    for (; r + 3 <= bar; r += 4, p += 4 * s) {
        sum += p[0];
        sum += p[s];
        sum += p[2 * s];
        sum += p[3 * s];
    }
    for (; r <= bar; ++r, p += s) sum += *p;
    return single(double(sum) / n);
}

namespace {

// Eight neighbouring bars' sums side by side, lane j bar b + j: each adds
// the rows of its window oldest first, from +0 (a float add is
// single(double(sum) + x) exactly, and a float divide single(double(sum) /
// n), double having more than twice a float's digits and two more). The
// windows lie wholly at or after row 0.
using Floats8 = float __attribute__((vector_size(32)));
constexpr int kMeanLanes = 8;

[[gnu::always_inline]] inline void mean_lanes(const float* rows, int n, int b, int to, float* out) {
    const float nf = static_cast<float>(n);
    for (; b + kMeanLanes - 1 <= to; b += kMeanLanes, out += kMeanLanes) {
        const float* r = rows + b - n + 1;
        Floats8 sum{};
        for (int t = 0; t < n; ++t) {
            Floats8 x;
            __builtin_memcpy(&x, r + t, sizeof x);
            sum = sum + x;
        }
        const Floats8 mean = sum / nf;
        __builtin_memcpy(out, &mean, sizeof mean);
    }
}

void means_plain(const float* rows, int n, int b, int to, float* out) { mean_lanes(rows, n, b, to, out); }

#if IND_HAS_WIDE_LANES
IND_TARGET_AVX2 void means_avx2(const float* rows, int n, int b, int to, float* out) {
    mean_lanes(rows, n, b, to, out);
}
#endif

}  // namespace

void means_fixed_divisor(SeriesColumn col, int n, int from, int to, float* out) {
    require_count(n);
    if (to < from) return;
    checked(col, to);  // the newest window lies inside the table
    int b = from;
    // Windows cut at row 0, and those of a table stored row by row, the
    // plain way; the float count must be n itself.
    const int full = col.stride == 1 && n < (1 << 24) ? std::max(from, n - 1) : to + 1;
    for (; b < std::min(full, to + 1); ++b) out[b - from] = mean_fixed_divisor(col, n, b);
    if (b > to) return;
    float* at = out + (b - from);
#if IND_HAS_WIDE_LANES
    if (kernel_lanes() != Lanes::plain) means_avx2(col.data, n, b, to, at);
    else means_plain(col.data, n, b, to, at);
#else
    means_plain(col.data, n, b, to, at);
#endif
    // The bars after the last whole group of lanes.
    for (b += (to - b + 1) / kMeanLanes * kMeanLanes; b <= to; ++b) out[b - from] = mean_fixed_divisor(col, n, b);
    // A NaN's bits may hang on the order of an add: worked again the plain way.
    for (int k = 0; k <= to - from; ++k)
        if (std::isnan(out[k])) out[k] = mean_fixed_divisor(col, n, from + k);
}

float calc_ema_close(const ChartBarsView& s, int bar, int n, int first_seed_row) {
    require_count(n);
    const int seed_end = bar - 20;
    if (seed_end - n + 1 < std::max(first_seed_row, 0)) return 0.0f;
    checked(s.close, bar);
    checked(s.high, seed_end);
    checked(s.low, seed_end);

    float sum = 0.0f;
    for (int r = seed_end - n + 1; r <= seed_end; ++r) {
        sum = single((double(s.low[r]) + s.high[r] + 2.0 * s.close[r]) / 4.0 + sum);
    }
    const float seed = single(double(sum) / n);
    const float alpha = single(2.0 / (n + 1.0));
    float e = seed;
    for (int j = bar - 19; j <= bar; ++j) {
        e = single(double(s.close[j]) * alpha + double(e) * (1.0 - alpha));
    }
    return e;
}

int find_swing_high(const ChartBarsView& s, int bar) {
    return find_swing(s.high, bar, [](float x, float v) { return x > v; });
}

int find_swing_low(const ChartBarsView& s, int bar) {
    return find_swing(s.low, bar, [](float x, float v) { return x < v; });
}

float calc_upper_shadow(const ChartBarsView& s, int bar) {
    float o, h, l, c;
    const float p = shadow_base(s, bar, o, h, l, c);
    if (p == 0.0f) return 0.0f;
    const float body_top = c >= o ? c : o;
    return single((double(h) - body_top) / p * 100.0);
}

float calc_lower_shadow(const ChartBarsView& s, int bar) {
    float o, h, l, c;
    const float p = shadow_base(s, bar, o, h, l, c);
    if (p == 0.0f) return 0.0f;
    const float body_bottom = c >= o ? o : c;
    return single((double(body_bottom) - l) / p * 100.0);
}

int test_top_zone(const ChartBarsView& s, int b, int end_bar) {
    if (b < 1 || b > s.last_bar) return 0;

    // Range of the ten bars ending at b; row 0 holds no bar.
    float hi = checked(s.high, b), lo = checked(s.low, b);
    for (int i = b - 1; i >= std::max(b - 9, 1); --i) {
        if (s.high[i] > hi) hi = s.high[i];
        if (s.low[i] < lo) lo = s.low[i];
    }
    if (!(lo > 0.0f)) return 0;
    if (single((double(hi) - lo) / lo) < 0.08f) return 0;

    // Without a next bar nothing can follow the bar up.
    if (b + 1 > s.last_bar) return 0;
    const float c0 = checked(s.close, b);
    const float c1 = checked(s.close, b + 1);
    if (!(c0 > 0.0f)) return 0;
    // A bar near the end of the view, or with no bar two on, is judged on
    // the next bar alone.
    const bool next_only = b > end_bar - 2 || b + 2 > s.last_bar;
    const float c2 = next_only ? c0 : checked(s.close, b + 2);

    const double span = double(hi) - lo;  // > 0: the range is at least 8%
    const float down_limit = single(0.99 * c0);
    const float up_limit = single(1.01 * c0);

    const bool a = single((double(s.high[b]) - lo) / span * 100.0) <= 90.0f;
    const bool bb = c1 >= down_limit;
    const bool c = c2 >= down_limit;
    const bool d1 = single((double(c0) - c1) / c0) < 0.015f;
    const bool d2 = single((double(c0) - c2) / c0) < 0.015f;
    const bool u = calc_upper_shadow(s, b) < 2.5f;
    const bool top = !a && !((next_only || c) && bb) && !((next_only || d2) && d1 && u);

    const bool e = single((double(s.low[b]) - lo) / span * 100.0) >= 10.0f;
    const bool f = c1 <= up_limit;
    const bool g = c2 <= up_limit;
    const bool r1 = single((double(c1) - c0) / c0) < 0.015f;
    const bool r2 = single((double(c2) - c0) / c0) < 0.015f;
    const bool l = calc_lower_shadow(s, b) < 2.5f;
    const bool bottom = !e && !((next_only || g) && f) && !((next_only || r2) && r1 && l);

    if (bottom) return 1;
    if (top) return -1;
    return 0;
}

int test_osc_dir(float older, float middle, float newer, int dir) {
    if (dir == 1) return older >= middle && middle >= newer ? 0 : -1;
    if (dir == -1) return older <= middle && middle <= newer ? 0 : -1;
    return 0;
}

int test_price_today(const std::optional<DayRange>& today, float price) {
    if (!today) return 0;
    return today->low <= price && price <= today->high ? -1 : 0;
}

long long lead_digit_round(long long v) {
    unsigned long long a = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    unsigned long long unit = 1;
    while (a >= 10) {
        a /= 10;
        unit *= 10;
    }
    return static_cast<long long>(a * unit);
}

}  // namespace ind
