#include "indicators/period_lib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using ind::PeriodLib;
namespace col = ind::period_col;

// A library whose daily array holds `closes` in its newest rows (the last
// close in row 250), each bar's high and low 1 above and below its close.
std::unique_ptr<PeriodLib> daily(const std::vector<float>& closes, float volume = 1000) {
    auto lib = std::make_unique<PeriodLib>();
    const int first = 251 - static_cast<int>(closes.size());
    for (int i = 0; i < static_cast<int>(closes.size()); ++i) {
        auto& row = lib->lib_day_bars.at(static_cast<std::size_t>(first + i));
        row[col::date] = static_cast<float>(1130101 + i);
        row[col::close] = closes[static_cast<std::size_t>(i)];
        row[col::high] = closes[static_cast<std::size_t>(i)] + 1;
        row[col::low] = closes[static_cast<std::size_t>(i)] - 1;
        row[col::volume] = volume;
    }
    lib->day_count = static_cast<int>(closes.size());
    return lib;
}

std::vector<float> ramp(int n, float start, float step) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(start + step * static_cast<float>(i));
    return v;
}

float first(const PeriodLib& lib, int row) { return lib.sig_rows.at(static_cast<std::size_t>(row)).first; }
float second(const PeriodLib& lib, int row) { return lib.sig_rows.at(static_cast<std::size_t>(row)).second; }

TEST(PeriodLib, TooFewBarsGiveEachRoutinesFallbackRows) {
    auto lib = daily(ramp(10, 100, 1));
    EXPECT_EQ(lib->lib_calc_ma(1, 0, 0), 0);
    EXPECT_EQ(lib->lib_calc_ma(1, 5, 9), 0);  // count < offset + n
    lib->lib_calc_kd(1, 0, 9);
    EXPECT_EQ(first(*lib, 240), -1);
    EXPECT_EQ(second(*lib, 250), -1);
    EXPECT_EQ(first(*lib, 239), 0);
    lib->lib_calc_sar(1, 0, 10, 0.02f, 0.2f);
    EXPECT_EQ(first(*lib, 245), -1);
    EXPECT_EQ(second(*lib, 245), -1);
    EXPECT_EQ(lib->lib_calc_bol(1, 0, 20), 0);
    EXPECT_EQ(first(*lib, 1), -1);
    EXPECT_EQ(second(*lib, 250), -1);
    lib->lib_calc_cci(1, 0, 9);
    EXPECT_EQ(first(*lib, 250), 999);
    lib->lib_calc_dmi(1, 0, 14);
    EXPECT_EQ(lib->sig_rows[245].third, 999);
    EXPECT_EQ(lib->lib_calc_bol_up(1, 0, 20), -1);
    EXPECT_EQ(lib->lib_calc_amplitude(1, 5, 9), -1);
}

TEST(PeriodLib, AveragesBandsAndAmplitudeOfTheNewestBars) {
    auto lib = daily({10, 20, 30, 40});
    EXPECT_FLOAT_EQ(lib->lib_calc_ma(1, 0, 2), 35);
    EXPECT_FLOAT_EQ(lib->lib_calc_ma(1, 1, 3), 20);
    // Closes 10..40: mean 25, population deviation sqrt(125).
    const float sd = std::sqrt(125.0f);
    EXPECT_FLOAT_EQ(lib->lib_calc_bol_up(1, 0, 4), 25 + 2 * sd);
    EXPECT_FLOAT_EQ(lib->lib_calc_bol_dn(1, 0, 4), 25 - 2 * sd);
    EXPECT_FLOAT_EQ(lib->lib_calc_bol_width(1, 0, 4), 4 * sd);
    // Highest high 41, lowest low 19: 22 / 19 = 115.789...% -> 115.79.
    EXPECT_FLOAT_EQ(lib->lib_calc_amplitude(1, 0, 3), 115.79f);
    lib->lib_day_bars[248][col::low] = 0;
    EXPECT_EQ(lib->lib_calc_amplitude(1, 0, 3), 0);
}

TEST(PeriodLib, FlatStretchesRepeatOrMarkTheirValue) {
    auto lib = daily(std::vector<float>(40, 50.0f));
    for (auto& row : lib->lib_day_bars) row[col::high] = row[col::low] = row[col::close];
    lib->lib_calc_rsi(1, 0, 6);  // no change: the seed 50 repeats
    EXPECT_EQ(first(*lib, 250), 50);
    lib->lib_calc_wr(1, 0, 9);
    EXPECT_EQ(first(*lib, 250), -1);
    lib->lib_calc_kd(1, 0, 9);  // copied from the seeded row before the run
    EXPECT_EQ(first(*lib, 250), 50);
    EXPECT_EQ(second(*lib, 250), 50);
}

TEST(PeriodLib, KdAndRsiFollowTheirRecurrences) {
    auto lib = daily(ramp(40, 100, 1));
    lib->lib_calc_kd(1, 0, 3);
    // Closes rise by 1 with high = close + 1 and low = close - 1: over three
    // bars HH = C + 1, LL = C - 3, so RSV = 3 / 4 * 100 on every row.
    const int start = 251 + 3 - 14;
    float k = 50, d = 50;
    for (int r = start; r <= 250; ++r) {
        k = (75.0f + 2 * k) / 3;
        d = (2 * d + k) / 3;
    }
    EXPECT_FLOAT_EQ(first(*lib, 250), k);
    EXPECT_FLOAT_EQ(second(*lib, 250), d);
    lib->lib_calc_rsi(1, 0, 6);  // only gains
    EXPECT_FLOAT_EQ(first(*lib, 250), 100);
    lib->lib_calc_psy(1, 0, 5);
    EXPECT_FLOAT_EQ(first(*lib, 250), 100);
    lib->lib_calc_mtm(1, 0, 5, 3);
    EXPECT_FLOAT_EQ(first(*lib, 250), 5);
    EXPECT_FLOAT_EQ(second(*lib, 250), 5);
}

TEST(PeriodLib, FlowRestartsAfterAZeroCloseAndIsLoweredToItsMinimum) {
    auto lib = daily({10, 11, 0, 10, 11});
    for (int r = 246; r <= 250; ++r) {
        lib->lib_day_bars[static_cast<std::size_t>(r)][col::in_qty] = 60;
        lib->lib_day_bars[static_cast<std::size_t>(r)][col::out_qty] = 40;
    }
    lib->lib_flow_count = 5;
    // Bar 250: r = 0.1, a = (0.4 - 0.5) / 0.35 * 0.07 = -0.02, v = (0.075 + 0.02) * 1000.
    EXPECT_NEAR(lib->lib_calc_flow_bar(0), 95, 1e-3);
    EXPECT_EQ(lib->lib_calc_flow_bar(1), 0);  // the close before is 0
    lib->lib_calc_flow();
    // Row 249's previous close is 0: the sum restarts at 0 there and row 250
    // adds 95; every row is then lowered by the smallest sum (row 248's).
    EXPECT_NEAR(second(*lib, 250), 95, 1e-3);
    EXPECT_NEAR(first(*lib, 250) - first(*lib, 249), 95, 1e-3);
}

TEST(PeriodLib, MovingAverageCrossCountsEqualAveragesAsDown) {
    auto lib = daily(ramp(3, 10, 1));
    EXPECT_EQ(lib->lib_test_ma_cross(1, 0, 5, 10), -1);  // all four averages 0
    EXPECT_EQ(lib->lib_cross_dir, -1);
    auto up = daily({10, 10, 10, 10, 5, 20});
    // 2-bar averages 7.5 then 12.5 cross the 4-bar 8.75 then 11.25 upwards.
    EXPECT_EQ(up->lib_test_ma_cross(1, 0, 2, 4), -1);
    EXPECT_EQ(up->lib_cross_dir, 1);
    auto flat = daily({10, 10, 11, 12, 13, 14});
    EXPECT_EQ(flat->lib_test_ma_cross(1, 0, 2, 4), 0);
    EXPECT_EQ(flat->lib_cross_dir, 0);
}

TEST(PeriodLib, BarOffsetsFromNumbersAndScriptVariables) {
    PeriodLib lib;
    lib.lib_vars[1] = 12.5f;  // b, rounded half to even
    struct Case {
        const char* text;
        int offset;
    };
    const Case cases[] = {{"7", 7}, {"b", 12}, {"150", 0}, {"-3", 0}, {"z", 0}, {"", 0}, {"100", 100}};
    for (const Case& c : cases) EXPECT_EQ(lib.lib_parse_bar_offset(c.text), c.offset) << c.text;
}

TEST(PeriodLib, BarsBetweenTwoDatesOfScriptVariables) {
    auto lib = daily(ramp(20, 100, 1));
    lib->lib_vars[0] = 1130101 + 19;  // a: the newest bar
    lib->lib_vars[1] = 1130101 + 12;  // b
    EXPECT_EQ(lib->lib_count_bars_between(1, "a", "b"), 7);
    EXPECT_EQ(lib->lib_count_bars_between(1, "b", "a"), 7);
    EXPECT_EQ(lib->lib_count_bars_between(1, "a", "a"), 0);
    lib->lib_vars[1] = 999;  // not found
    EXPECT_EQ(lib->lib_count_bars_between(1, "a", "b"), 0);
    EXPECT_EQ(lib->lib_count_bars_between(5, "a", "b"), 0);
    EXPECT_THROW(lib->lib_count_bars_between(1, "m", "a"), ind::PeriodLibError);
    EXPECT_THROW(lib->lib_count_bars_between(13, "a", "b"), ind::PeriodLibError);
}

TEST(PeriodLib, PreviousHighNeedsAFallAfterItAndOnlyDayWeekMonth) {
    std::vector<float> closes = ramp(30, 100, 0);
    closes[20] = 110;  // a peak, closes after it back at 100 (a 9 % fall)
    auto lib = daily(closes);
    const int peak_row = 251 - 30 + 20;
    EXPECT_FLOAT_EQ(lib->lib_find_prev_high(1, 0), 111);
    EXPECT_EQ(lib->lib_level_date, "1130121");
    // The first low from which a close rose 3 %: the peak's close lies in the
    // window of row 246.
    EXPECT_FLOAT_EQ(lib->lib_find_prev_low(1, 0), 99);
    EXPECT_EQ(lib->lib_level_date, "1130126");
    lib->lib_min_counts[0] = 30;
    EXPECT_EQ(lib->lib_find_prev_high(4, 0), 0);
    EXPECT_EQ(lib->lib_level_date, "0");
    // Weekly bars need an 8 % fall.
    lib->lib_week_bars = lib->lib_day_bars;
    lib->week_count = 30;
    lib->lib_week_bars[static_cast<std::size_t>(peak_row)][col::high] = 107;
    lib->lib_week_bars[static_cast<std::size_t>(peak_row)][col::close] = 106;
    EXPECT_EQ(lib->lib_find_prev_high(2, 0), 0);
}

TEST(PeriodLib, VolumeDivergenceAgainstTheBusiestBars) {
    auto lib = daily(ramp(20, 100, 0), 1000);
    lib->lib_day_bars[250][col::high] = 120;  // a new high on a smaller volume
    lib->lib_day_bars[250][col::volume] = 500;
    // Equal volumes: A is the oldest bar of the window (236), and B (238) has
    // no higher high, so it is discarded and the test is against A.
    EXPECT_EQ(lib->lib_test_qty_div_high(0), 1);
    // A busier A at 237 and a higher B at 245: the test is against B.
    lib->lib_day_bars[237][col::volume] = 3000;
    lib->lib_day_bars[245][col::volume] = 1500;
    lib->lib_day_bars[245][col::high] = 110;
    EXPECT_EQ(lib->lib_test_qty_div_high(0), 2);
    lib->lib_day_bars[250][col::volume] = 2000;  // not below B's volume
    EXPECT_EQ(lib->lib_test_qty_div_high(0), 0);
    EXPECT_EQ(lib->lib_test_qty_div_high(-5), 0);  // a row past 250 is caught
}

TEST(PeriodLib, DivergenceAndSurgeTestsOfUnsupportedKindsOrShortHistoryAnswerZero) {
    auto lib = daily(ramp(30, 100, 1));
    lib->lib_min_counts[0] = 100;
    EXPECT_EQ(lib->lib_test_cci_div_high(4, 0, 9), 0);
    EXPECT_EQ(lib->lib_test_cci_div_low(1, 0, 20), 0);  // count not above 2n
    EXPECT_EQ(lib->lib_test_macd_div_top(1, 0, 0, 12, 26), 0);  // fewer than 40 bars
    EXPECT_EQ(lib->lib_test_baln_surge(0), 0);
}

TEST(PeriodLib, CciTurnsAgainstANewHigh) {
    std::vector<float> closes = ramp(40, 100, 2);
    closes[39] = closes[38] + 0.5f;  // a smaller rise on the newest bar
    auto lib = daily(closes);
    EXPECT_EQ(lib->lib_test_cci_div_high(1, 0, 9), 1);
    EXPECT_EQ(lib->lib_test_cci_div_low(1, 0, 9), 0);
}

TEST(PeriodLib, BalanceSurgeOnAHeavyDayTradeBar) {
    std::vector<float> closes = ramp(60, 100, 0);
    auto lib = daily(closes, 2000);
    for (int r = 191; r <= 250; ++r) lib->lib_day_bars[static_cast<std::size_t>(r)][col::ts_ch_baln] = 100;
    lib->lib_day_bars[220][col::volume] = 10000;  // in the 40-bar window, not in the 15-bar mean
    lib->lib_day_bars[250][col::volume] = 5000;
    lib->lib_day_bars[250][col::ts_ch_baln] = 1500;  // 30 % of the volume
    EXPECT_EQ(lib->lib_test_baln_surge(0), 1);
    // 7.5 % of a volume low in its 40-bar range: quiet on all three counts.
    lib->lib_day_bars[250][col::volume] = 4000;
    lib->lib_day_bars[250][col::ts_ch_baln] = 300;
    EXPECT_EQ(lib->lib_test_baln_surge(0), 0);
}

TEST(PeriodLib, KindsOutsideOneToTwelveAreErrors) {
    PeriodLib lib;
    EXPECT_THROW(lib.lib_calc_ma(0, 0, 5), ind::PeriodLibError);
    EXPECT_THROW(lib.lib_calc_kd(13, 0, 5), ind::PeriodLibError);
    EXPECT_EQ(lib.lib_find_prev_high(13, 0), 0);  // limited to kinds 1..3
}

TEST(PeriodLib, SarStartsFromBar140AndReversesOnAPenetration) {
    std::vector<float> closes = ramp(150, 100, 1);
    for (int i = 145; i < 150; ++i) closes[static_cast<std::size_t>(i)] = 100;  // a collapse
    auto lib = daily(closes);
    lib->lib_calc_sar(1, 0, 10, 0.02f, 0.2f);
    // Closes rise into bar 140, so C(131) < C(140) starts the falling state:
    // SAR 140 (the highest high) and EP 138 give 139.96 for bar 141, whose
    // high 141 reverses it at once to the lowest low of bars 132..141.
    EXPECT_NEAR(second(*lib, 141), 139.96, 1e-3);
    EXPECT_FLOAT_EQ(first(*lib, 141), 130);
    EXPECT_NEAR(first(*lib, 142), 130 + (141 - 130) * 0.02, 1e-3);
    EXPECT_EQ(second(*lib, 142), 0);
    // The collapse at row 246 reverses it again, to the highest high 245.
    EXPECT_GT(first(*lib, 246), 0);
    EXPECT_FLOAT_EQ(second(*lib, 246), 245);
    EXPECT_EQ(first(*lib, 247), 0);
    EXPECT_GT(second(*lib, 247), 0);
}

}  // namespace
