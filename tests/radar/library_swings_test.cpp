#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "day_series.h"
#include "radar/array_terms.h"
#include "radar/library.h"
#include "radar/terms.h"

namespace {

using radar::eval_term;
using radar_test::Days;

constexpr int kHigh = 2, kLow = 3, kClose = 4;

// Closes with highs 0.3 above and lows 0.3 below, oldest first.
Days bars(const std::vector<float>& c) {
    Days d(static_cast<int>(c.size()));
    std::vector<float> h, l;
    for (float x : c) {
        h.push_back(x + 0.3f);
        l.push_back(x - 0.3f);
    }
    d.set(kClose, c);
    d.set(kHigh, h);
    d.set(kLow, l);
    return d;
}

// Sixty bars: flat, a steep rise to a swing high of 130.3 ten bars before the
// newest, a fall of 5 %, and a gentler rise to a new high; the newest close is
// `rise` times the one before, its high `shadow` above its close. The
// difference line peaks at the swing high and stays above 0.
Days second_top(float rise, float shadow) {
    std::vector<float> c;
    for (int i = 0; i < 40; ++i) c.push_back(100 + 0.1f * static_cast<float>(i % 3));
    for (int i = 1; i <= 10; ++i) c.push_back(100 + 3.0f * static_cast<float>(i));
    for (float x : {128.0f, 126.0f, 124.5f, 124.0f, 123.5f, 126.0f, 128.5f, 130.5f, 132.5f}) c.push_back(x);
    c.push_back(132.5f * rise);
    Days d = bars(c);
    d.set(kHigh, {c.back() + shadow});
    return d;
}

// The same bars upside down (prices 300 - x): a second bottom.
Days mirrored(const Days& top) {
    Days d = top;
    for (int i = 0; i < d.n; ++i) {
        const float h = top.data[kHigh * d.n + i], l = top.data[kLow * d.n + i];
        d.data[kHigh * d.n + i] = 300 - l;
        d.data[kLow * d.n + i] = 300 - h;
        d.data[kClose * d.n + i] = 300 - top.data[kClose * d.n + i];
    }
    return d;
}

TEST(RadarSwings, IndicatorDivergenceAtASecondTop) {
    const struct {
        float rise, shadow;
        int want;
        const char* why;
    } cases[] = {
        {1.01f, 0.3f, 1, "new high 3% above on a 1% rise, the line lower"},
        {1.015f, 0.0f, 1, "a 1.5% rise closing at its high"},
        {1.025f, 0.3f, 1, "2.5% up below its high"},
        {1.025f, 0.0f, 0, "2.5% up at its high"},
        {1.031f, 0.3f, 0, "3.1% up"},
    };
    for (const auto& c : cases) {
        radar::RunState s;
        const Days d = second_top(c.rise, c.shadow);
        d.bind(s);
        EXPECT_EQ(eval_term(s, "1720A  6  6  9"), c.want) << c.why;
        EXPECT_EQ(eval_term(s, "1720A 20  6  9"), c.want) << c.why << ", the first field takes no part";
        if (c.want == 1) {
            EXPECT_FLOAT_EQ(s.range_second, 10) << c.why;
        }
    }
    radar::RunState s;
    const Days bottom = mirrored(second_top(1.01f, 0.3f));
    bottom.bind(s);
    EXPECT_EQ(radar::find_divergence_lo(s, 1, 0, 6, 9), 1);
    EXPECT_FLOAT_EQ(s.range_second, 10);
    EXPECT_EQ(radar::find_divergence_hi(s, 1, 0, 6, 9), 0);
}

TEST(RadarSwings, WaveBarsJudgeTheirNeighboursOnly) {
    radar::RunState s;
    Days d(20);
    std::vector<float> high(20, 11), close(20, 11.8f);
    high[14] = 12;
    close[14] = 11;  // its own close 8% below its high; the others 1.7%
    d.set(kHigh, high);
    d.set(kClose, close);
    d.bind(s);
    EXPECT_FLOAT_EQ(radar::find_prev_wave_high(s, 1, 0), 0);
    close[15] = 11.6f;  // a neighbour 3.3% below
    d.set(kClose, close);
    EXPECT_FLOAT_EQ(radar::find_prev_wave_high(s, 1, 0), 12);
    EXPECT_EQ(s.range_hit_date, "1130115");
    s.month_bars = d.view();
    EXPECT_FLOAT_EQ(radar::find_prev_wave_high(s, 3, 0), 0) << "monthly bars need a 12% fall";

    high[16] = 0;  // a bar without trade between the peak and the newest bar
    d.set(kHigh, high);
    EXPECT_FLOAT_EQ(radar::find_prev_wave_high(s, 1, 0), 0);
    EXPECT_EQ(s.range_hit_date, "1130117");
}

TEST(RadarSwings, BarDistanceEitherWayRound) {
    radar::RunState s;
    Days d(20);
    d.bind(s);
    const struct {
        float a, b;
        int want;
    } cases[] = {{1130115, 1130120, 5}, {1130120, 1130115, 5}, {1130118, 1130118, 0}, {1130115, 1130140, 0}};
    for (const auto& c : cases) {
        s.scalar_vals[0] = c.a;
        s.scalar_vals[1] = c.b;
        EXPECT_EQ(radar::calc_bar_distance(s, 1, 'a', 'b'), c.want) << c.a << " " << c.b;
    }
}

TEST(RadarSwings, PriceMakingAlertGatesAndLevels) {
    radar::RunState s;
    // A quiet stretch, then the newest bar's volume jumps.
    const auto alert = [&](float volume, float daytrade, float daytrade_before) {
        Days d(40);
        d.fill(5, 6000);
        d.fill(17, daytrade_before);
        d.set(5, {7000, volume});
        d.set(17, {10, daytrade});
        d.bind(s);
        return radar::test_price_making_alert(s, 0);
    };
    EXPECT_EQ(alert(10000, 2500, 100), 1) << "share 0.25";
    EXPECT_EQ(alert(10000, 1200, 100), 1) << "share 0.12, day trades at the top of their range";
    EXPECT_EQ(alert(10000, 1200, 3000), 0) << "share 0.12, day trades low in their range";
    EXPECT_EQ(alert(10000, 400, 100), 0) << "share 0.04";
    EXPECT_EQ(alert(7400, 2500, 100), 0) << "volume below 1.25 times its average";
    EXPECT_EQ(alert(1990, 1000, 100), 0) << "volume below 2000";
}

TEST(RadarSwings, AveragePriceDivergenceNeedsMoreThanTwoLengths) {
    // Rising bars; the newest makes a higher high but its typical price falls.
    const auto shooting_star = [](int n) {
        std::vector<float> c;
        for (int i = 0; i < n; ++i) c.push_back(10 + static_cast<float>(i));
        Days d = bars(c);
        const float before = c[c.size() - 2] + 0.3f;
        d.set(kHigh, {before + 1});
        d.set(kLow, {before - 8});
        d.set(kClose, {before - 7});
        return d;
    };
    radar::RunState s;
    for (const auto& [n, want] : {std::pair{19, 1}, {18, 0}}) {
        const Days d = shooting_star(n);
        d.bind(s);
        EXPECT_EQ(radar::find_avg_price_div_hi(s, 1, 0, 9), want) << n << " bars";
    }
    Days d = shooting_star(19);
    d.set(kHigh, {27.3f});  // equal to the high before
    d.bind(s);
    EXPECT_EQ(radar::find_avg_price_div_hi(s, 1, 0, 9), 0);
}

TEST(RadarSwings, SkyGroundSignalOverEightyBars) {
    const auto signal = [](int n, float last) {
        Days d = radar_test::wavy(n);
        d.set(kClose, {last});
        d.set(kHigh, {last + 0.5f});
        d.set(kLow, {last - 0.6f});
        radar::RunState s;
        d.bind(s);
        return radar::calc_sky_ground_signal(s, 1, 0);
    };
    EXPECT_EQ(signal(80, 70), 1);
    EXPECT_EQ(signal(80, 30), -1);
    // The newest close at the mean of the eight before: a CCI of 0.
    Days w = radar_test::wavy(80);
    const float mean = std::accumulate(w.data.begin() + kClose * 80 + 71, w.data.begin() + kClose * 80 + 79, 0.0f) / 8;
    EXPECT_EQ(signal(80, mean), 0);
    EXPECT_EQ(signal(79, 70), 0) << "fewer than 80 loaded bars";
}

TEST(RadarSwings, SupportAndResistanceLineChecks) {
    // A flat line at height 100 through point 1; chart heights grow downwards.
    const std::vector<float> x{0, 10, 20, 30};
    const auto y = [](float a, float b) { return std::vector<float>{100, 100, a, b}; };
    const struct {
        float a, b;
        bool support, resistance;
    } cases[] = {
        {101, 100, true, true},      // exactly 1% lower in price: not beyond
        {101.5f, 100, false, true},  // 1.5% below: breaks the support
        {60, 100, true, false},      // far above: never breaks a support
        {100, 98.5f, true, false},
    };
    for (const auto& c : cases) {
        const auto h = y(c.a, c.b);
        EXPECT_EQ(radar::chk_sup_line(x, h, 1, 4, 0), c.support) << c.a << " " << c.b;
        EXPECT_EQ(radar::chk_res_line(x, h, 1, 4, 0), c.resistance) << c.a << " " << c.b;
    }
    const std::vector<float> before{110, 100, 100, 100};
    EXPECT_TRUE(radar::chk_sup_line(x, before, 1, 2, 0)) << "nothing to test";
    EXPECT_FALSE(radar::chk_sup_line_ext(x, before, 1, 4, 0)) << "the extended check tests the point before";
    EXPECT_TRUE(radar::chk_res_line_ext(x, before, 1, 4, 0));
    // A rising line (slope -1 per unit in chart height).
    const std::vector<float> rising{0, 100, 89, 80};
    EXPECT_TRUE(radar::chk_sup_line(x, rising, 1, 4, 1));
    EXPECT_FALSE(radar::chk_res_line(x, rising, 1, 4, 1));
}

TEST(RadarFlowReadings, LargestInAndOutFlowWithTheRunnerUp) {
    // Day flows 7.5, 22.5 and 15 on the three newest bars (no offer tilt).
    Days d(4);
    d.set(kClose, {100, 101, 104.03f, 106.1106f});
    d.fill(5, 1000);
    d.fill(13, 100);
    d.fill(14, 100);
    radar::RunState s;
    d.bind(s);
    for (const int n : {3, 4}) {  // the oldest loaded bar has no flow
        EXPECT_NEAR(radar::find_range_max_flow(s, 0, n, 1), 22.5f, 1e-3);
        EXPECT_EQ(s.range_hit_date, "1130103");
        EXPECT_NEAR(s.range_second, 15, 1e-3);
        EXPECT_EQ(s.range_second_date, "1130104");
        EXPECT_NEAR(radar::find_range_max_flow(s, 0, n, -1), 7.5f, 1e-3);
        EXPECT_EQ(s.range_hit_date, "1130102");
        EXPECT_NEAR(s.range_second, 15, 1e-3) << "22.5 took second place first";
        EXPECT_EQ(s.range_second_date, "1130104");
    }
    EXPECT_NEAR(radar::find_range_max_flow(s, 0, 1, 1), 15, 1e-3);
    EXPECT_FLOAT_EQ(s.range_second, -99999);
    EXPECT_EQ(s.range_second_date, "0");
    EXPECT_FLOAT_EQ(radar::find_range_max_flow(s, 3, 1, -1), 99999) << "no flow on the oldest bar";
    EXPECT_FLOAT_EQ(s.range_second, 0);
}

TEST(RadarSar, AccelerationRisesWithEachNewExtremeUpToItsMaximum) {
    // Flat to place 140, then every bar a new high: the line starts long.
    std::vector<float> c(250, 10);
    for (int i = 140; i < 250; ++i) c[static_cast<std::size_t>(i)] = 10 + static_cast<float>(i - 139);
    Days d(250);
    std::vector<float> h, l;
    for (float x : c) {
        h.push_back(x + 0.5f);
        l.push_back(x - 0.5f);
    }
    d.set(kClose, c);
    d.set(kHigh, h);
    d.set(kLow, l);
    radar::RunState s;
    d.bind(s);
    const auto stop = [&](int p) { return s.series_rows[static_cast<std::size_t>(p)].first; };
    // af used for place g + 1: (stop(g + 1) - stop(g)) / (extreme - stop(g)).
    const auto af = [&](int g) { return (stop(g + 1) - stop(g)) / (h[static_cast<std::size_t>(g - 1)] - stop(g)); };
    radar::calc_sar(s, 1, 3, 0.02f, 0.2f);
    EXPECT_FLOAT_EQ(stop(140), 9.5f);
    EXPECT_FLOAT_EQ(stop(141), 9.52f);
    EXPECT_NEAR(af(141), 0.04f, 1e-4);
    EXPECT_NEAR(af(148), 0.18f, 1e-4);
    EXPECT_NEAR(af(149), 0.2f, 1e-4) << "nine new extremes";
    EXPECT_NEAR(af(160), 0.2f, 1e-4);
    EXPECT_FLOAT_EQ(s.series_rows[200].second, 0) << "the short side is not held";
    radar::calc_sar(s, 1, 3, 0.3f, 0.2f);
    EXPECT_FLOAT_EQ(stop(141), 9.8f) << "a step above the maximum starts above it";
    EXPECT_NEAR(af(141), 0.2f, 1e-4);

    // Reference days reaching before place 1 move the start up; past 200 no line.
    radar::calc_sar(s, 1, 150, 0.02f, 0.2f);
    EXPECT_FLOAT_EQ(stop(149), -1);
    EXPECT_FLOAT_EQ(s.series_rows[150].second, 20.5f) << "risen over the 150 bars: short from their highest high";
    radar::calc_sar(s, 1, 201, 0.02f, 0.2f);
    EXPECT_FLOAT_EQ(stop(250), -1);
    EXPECT_FLOAT_EQ(s.series_rows[250].second, -1);
}

}  // namespace
