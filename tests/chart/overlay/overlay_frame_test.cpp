// The sums the overlays share: the ten-bar volume means against the rounded
// partial sums they stand for, and the window means against the fixed
// divisor mean, on whole, fractional, half and out-of-range volumes.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "chart/overlay/overlay_frame.h"
#include "common/numbers.h"
#include "indicators/chart_math.h"
#include "indicators/simd_lanes.h"
#include "indicators/single.h"

namespace {

bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

chart::OverlayBars bars_of(const std::vector<float>& volume) {
    chart::OverlayBars b;
    b.last_bar = static_cast<int>(volume.size()) - 1;
    b.view.volume = ind::SeriesColumn(volume);
    b.view.last_bar = b.last_bar;
    return b;
}

// The ten-bar means as the rule reads: each partial sum rounded, halves to
// even.
chart::TenBarVolume by_rule(const std::vector<float>& v, int i) {
    double sum = 0;
    for (int k = i - 9; k <= i; ++k) sum = common::round_even(sum + v[static_cast<std::size_t>(k)]);
    chart::TenBarVolume out;
    out.mean = common::round_even(sum / 10);
    const float spike = ind::single(2.5 * out.mean);
    double rest = 0;
    int count = 0;
    for (int k = i - 9; k <= i; ++k) {
        if (v[static_cast<std::size_t>(k)] >= spike) continue;
        rest = common::round_even(rest + v[static_cast<std::size_t>(k)]);
        ++count;
    }
    if (count > 0) out.calm = common::round_even(rest / count);
    return out;
}

}  // namespace

TEST(TenBarVolume, IsTheMeanOfTheRoundedPartialSums) {
    const std::vector<std::vector<float>> cases = {
        {1200, 3400, 0, 15000, 800, 800, 2300, 1, 7, 99999, 450, 12, 5000, 5000, 5000, 3},
        {0.5f, 1.5f, 2.5f, -0.5f, 3.25f, 7.75f, 0.5f, 0.5f, 2.5f, 1.5f, 10.5f, 4.5f, -2.5f, -1.5f},
        {-0.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {3e9f, 2147483648.0f, 2147483520.0f, 5, 1e17f, 6, 7.5f, 9e15f, 1, 2, 3, 4},
        {120.4f, 99.6f, 1000.5f, 1001.5f, 15.5f, 16.5f, 17.5f, 18.5f, 3, 4, 5.5f, 6.5f, 250000.5f},
        {8388607.5f, 8388608, 8388609, 4194303.5f, 16777216, 1, 2, 3, 4, 5, 6, 7, 8388606, 8388607},
        // Whole volumes: a volume at the spike (30 of a mean of 12) and the
        // last ones of the window above it, every one at it, the largest
        // whole single below 2^31.
        {10, 10, 10, 10, 10, 10, 10, 10, 10, 30, 10, 2147483520.0f, 2147483520.0f, 7, 0, 0, 0, 0, 0, 0, 0, 0, 9, 1},
    };
    // On the lanes the build targets and on the widest the processor has
    // (whole windows summed side by side).
    const struct Unforce {
        ~Unforce() { ind::unforce_lanes(); }
    } unforce;
    for (const ind::Lanes lanes : {ind::Lanes::plain, ind::widest_lanes()})
        for (std::size_t c = 0; c < cases.size(); ++c) {
            ind::force_lanes(lanes);
            const chart::OverlayBars b = bars_of(cases[c]);
            for (int i = 9; i <= b.last_bar; ++i) {
                SCOPED_TRACE(testing::Message()
                             << "lanes " << static_cast<int>(lanes) << " case " << c << " bar " << i);
                const chart::TenBarVolume got = chart::ten_bar_volume(b, i), want = by_rule(cases[c], i);
                EXPECT_TRUE(same(got.mean, want.mean)) << got.mean << " " << want.mean;
                ASSERT_EQ(got.calm.has_value(), want.calm.has_value());
                if (want.calm) {
                    EXPECT_TRUE(same(*got.calm, *want.calm)) << *got.calm << " " << *want.calm;
                }
            }
        }
    EXPECT_THROW(chart::ten_bar_volume(bars_of(cases[0]), 8), std::out_of_range);
}

namespace {

// The plain mean: the window summed in order, each sum rounded to single.
float plain_mean(const ind::SeriesColumn& c, int n, int bar) {
    if (n < 1) throw std::domain_error("n");
    const int start = std::max(bar - n + 1, 0);
    if (start <= bar) c.at(bar);
    float sum = 0.0f;
    for (int r = start; r <= bar; ++r) sum = ind::single(double(sum) + c[r]);
    return ind::single(double(sum) / n);
}

}  // namespace

TEST(FixedDivisorMean, IsThePlainMeanWithItsFailures) {
    std::vector<float> v;
    for (int k = 0; k < 130; ++k) v.push_back(ind::single(100 + 37.3 * ((k * 7919) % 13) / 7.0 + 0.01 * k));
    v[40] = 1e-8f;
    v[41] = 3e7f;
    const ind::SeriesColumn col(v), strided(v.data(), 65, 2);
    for (const ind::SeriesColumn& c : {col, strided})
        for (const int n : {1, 10, 20, 60})
            for (int bar = 0; bar < c.rows; ++bar)
                EXPECT_TRUE(same(ind::mean_fixed_divisor(c, n, bar), plain_mean(c, n, bar)))
                    << "n " << n << " bar " << bar;
    EXPECT_THROW(ind::mean_fixed_divisor(col, 20, 130), std::out_of_range);
    EXPECT_THROW(ind::mean_fixed_divisor(col, 0, 50), std::domain_error);
}
