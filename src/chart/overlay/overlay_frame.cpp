#include "chart/overlay/overlay_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "chart/osc/sub_pane_frame.h"
#include "common/numbers.h"
#include "indicators/simd_lanes.h"
#include "indicators/single.h"
#include "ui/canvas.h"

namespace chart {

namespace {

#if IND_HAS_WIDE_LANES
// The lanes of x holding whole numbers from 0 up to 2^31, one bit a lane.
IND_TARGET_AVX2 inline int whole_lanes(__m256 x) {
    const __m256 in = _mm256_and_ps(_mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_GE_OQ),
                                    _mm256_cmp_ps(x, _mm256_set1_ps(0x1p31f), _CMP_LT_OQ));
    const __m256 back = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(x));
    return _mm256_movemask_ps(_mm256_and_ps(in, _mm256_cmp_ps(back, x, _CMP_EQ_OQ)));
}

// The sum of the four lanes of s.
IND_TARGET_AVX2 inline double lanes_total(__m256d s) {
    const __m128d pair = _mm_add_pd(_mm256_castpd256_pd128(s), _mm256_extractf128_pd(s, 1));
    return _mm_cvtsd_f64(_mm_add_sd(pair, _mm_unpackhi_pd(pair, pair)));
}

// The ten-bar volume of the window v[0..9] when every volume in it is whole
// and below 2^31 (none: it is not). Then every partial sum is a whole number
// below 2^35, exact in a double whatever the order of the additions, and so
// are the sums of the volumes under the spike: four lanes at a time give
// the sums the walk in order gives. Each sum starts from +0, as the walk's
// does (a window of -0 volumes sums to +0).
IND_TARGET_AVX2 std::optional<TenBarVolume> whole_ten_bar_volume(const float* v) {
    const __m256 first = _mm256_loadu_ps(v);
    const __m128 last = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + 8)));  // v8 v9 0 0
    if (whole_lanes(first) != 0xff || (whole_lanes(_mm256_castps128_ps256(last)) & 3) != 3) return std::nullopt;
    const __m256d d0 = _mm256_cvtps_pd(_mm256_castps256_ps128(first));
    const __m256d d1 = _mm256_cvtps_pd(_mm256_extractf128_ps(first, 1));
    const __m256d d2 = _mm256_cvtps_pd(last);
    TenBarVolume out;
    out.mean = common::round_even(
        lanes_total(_mm256_add_pd(_mm256_add_pd(_mm256_add_pd(_mm256_setzero_pd(), d0), d1), d2)) / 10);
    // A volume is left out at the spike or above it; the last lanes' two
    // zeros after v9 are no volumes.
    const __m256d spike = _mm256_set1_pd(ind::single(2.5 * out.mean));
    const __m256d m0 = _mm256_cmp_pd(d0, spike, _CMP_LT_OQ), m1 = _mm256_cmp_pd(d1, spike, _CMP_LT_OQ);
    const __m256d m2 =
        _mm256_and_pd(_mm256_cmp_pd(d2, spike, _CMP_LT_OQ), _mm256_castsi256_pd(_mm256_set_epi64x(0, 0, -1, -1)));
    const int count = __builtin_popcount(static_cast<unsigned>(_mm256_movemask_pd(m0))) +
                      __builtin_popcount(static_cast<unsigned>(_mm256_movemask_pd(m1))) +
                      __builtin_popcount(static_cast<unsigned>(_mm256_movemask_pd(m2)));
    if (count > 0) {
        const __m256d rest = _mm256_add_pd(
            _mm256_add_pd(_mm256_add_pd(_mm256_setzero_pd(), _mm256_and_pd(m0, d0)), _mm256_and_pd(m1, d1)),
            _mm256_and_pd(m2, d2));
        out.calm = common::round_even(lanes_total(rest) / count);
    }
    return out;
}
#endif

}  // namespace

OverlayBars overlay_bars(const ChartView& v) {
    OverlayBars b;
    b.last_bar = std::clamp(v.last_bar, 0, kDispRows - 1);
    b.view = ind::bars_view(disp_columns(v), b.last_bar);
    b.mark = ind::SeriesColumn(v.disp_series.col(col::mark), b.last_bar + 1);
    return b;
}

OverlayColumns::OverlayColumns(const ChartView& v, int end_bar) {
    const ind::BarColumns all = disp_columns(v);
    const int rows = std::min(end_bar + 3, all.size());
    const int data = std::min(v.last_bar + 1, rows);
    // The bars' rows, then 0 up to the last row.
    auto copy = [&](std::span<const float> from, std::vector<float>& to) {
        to.reserve(static_cast<std::size_t>(rows));
        to.assign(from.begin(), from.begin() + std::max(data, 0));
        to.resize(static_cast<std::size_t>(rows), 0.0f);
    };
    copy(all.open, open);
    copy(all.high, high);
    copy(all.low, low);
    copy(all.close, close);
    copy(all.change, change);
    copy(all.volume, volume);
    cols = {open, high, low, close, change, volume};
}

TenBarVolume ten_bar_volume(const OverlayBars& b, int i) {
    std::array<float, 10> v;
    const ind::SeriesColumn& volume = b.view.volume;
    if (i >= 9 && i < volume.rows) {
        // Every row of the window in the column.
        for (int k = 0; k < 10; ++k) v[static_cast<std::size_t>(k)] = volume[i - 9 + k];
    } else {
        for (int k = 0; k < 10; ++k) v[static_cast<std::size_t>(k)] = b.volume(i - 9 + k);
    }
#if IND_HAS_WIDE_LANES
    if (ind::kernel_lanes() != ind::Lanes::plain)
        if (const std::optional<TenBarVolume> whole = whole_ten_bar_volume(v.data())) return *whole;
#endif
    // Volumes of whole numbers below 2^31 (as they come) leave every partial
    // sum whole: rounding it changes nothing.
    bool whole = true;
    for (const float x : v)
        whole = whole && x >= 0 && x < 0x1p31f && static_cast<float>(static_cast<std::int32_t>(x)) == x;
    TenBarVolume out;
    double sum = 0, rest = 0;
    int count = 0;
    // Partial sums rounded by `round` (whole volumes sum to whole numbers).
    const auto walk = [&](auto round) {
        for (const float x : v) sum = round(sum + x);
        out.mean = common::round_even(sum / 10);
        const float spike = ind::single(2.5 * out.mean);
        for (const float x : v) {
            if (x >= spike) continue;
            rest = round(rest + x);
            ++count;
        }
    };
    if (whole) walk([](double s) { return s; });
    else walk(common::round_even);
    if (count > 0) out.calm = common::round_even(rest / count);
    return out;
}

OverlayFrame overlay_frame(const ChartView& v, double width, double height, float main_scale, float main_base) {
    OverlayFrame f;
    f.view.width = width;
    f.view.height = height;
    f.view.spacing = bar_spacing(v.bar_width);
    f.view.body = body_width(v.bar_width, v.x_scale);
    f.view.end_bar = v.end_bar;
    f.view.right_blank = v.right_blank;
    f.view.main_scale = main_scale;
    f.view.main_base = main_base;
    f.first_bar = v.first_bar;
    f.end_bar = v.end_bar;
    f.last_bar = std::clamp(v.last_bar, 0, kDispRows - 1);
    f.start = std::max(v.first_bar - 3, 1);
    f.pitch = static_cast<int>(common::round_even(f.view.spacing));
    return f;
}

OverlayFrame overlay_frame(ui::Canvas& pane, const ChartView& v, float main_scale, float main_base) {
    return overlay_frame(v, pane.scale_width(), pane.scale_height(), main_scale, main_base);
}

void draw_glyph(ui::Canvas& pane, double x, double y, const std::string& glyph, ui::Color c) {
    pane.set_fore_color(c);
    pane.pset(x, y, c);
    pane.print_at(x, y, glyph, c);
}

void draw_glyph(ui::Canvas& pane, const OverlayGlyph& g) { draw_glyph(pane, g.x, g.y, g.glyph, g.colour); }

float overlay_ratio_single(double a, double b) { return ind::single(overlay_ratio(a, b)); }

double overlay_ratio(double a, double b) {
    if (b == 0) throw std::domain_error("division by zero");
    return a / b;
}

void add_bar_code(std::vector<int>& codes, int bar, int add) {
    int& code = codes.at(static_cast<std::size_t>(bar));
    const int next = code + add;
    if (next > std::numeric_limits<std::int16_t>::max()) throw std::overflow_error("bar code out of range");
    code = next;
}

}  // namespace chart
