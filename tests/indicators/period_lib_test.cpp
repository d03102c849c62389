#include "indicators/period_lib.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using ind::PeriodLib;
using ind::PeriodLibError;
namespace col = ind::period_col;

// The owner's work rows, as the chart holds them.
struct Row {
    float a = 0, b = 0, c = 0;
};
using Rows = std::array<Row, 252>;

struct Lib {
    std::unique_ptr<Rows> rows = std::make_unique<Rows>();
    std::unique_ptr<PeriodLib> lib = std::make_unique<PeriodLib>(ind::WorkRows(*rows, &Row::a, &Row::b, &Row::c));
    PeriodLib* operator->() { return lib.get(); }
    float first(int r) const { return (*rows)[static_cast<std::size_t>(r)].a; }
    float second(int r) const { return (*rows)[static_cast<std::size_t>(r)].b; }
    float third(int r) const { return (*rows)[static_cast<std::size_t>(r)].c; }
};

// Daily bars holding `closes` in the newest rows (the last close in row 250),
// each high and low 1 above and below its close, dates 1130101 + i.
Lib daily(const std::vector<float>& closes, float volume = 1000) {
    Lib l;
    const int first = 251 - static_cast<int>(closes.size());
    for (int i = 0; i < static_cast<int>(closes.size()); ++i) {
        auto& row = l->lib_day_bars.at(static_cast<std::size_t>(first + i));
        row[col::date] = static_cast<float>(1130101 + i);
        row[col::close] = closes[static_cast<std::size_t>(i)];
        row[col::high] = closes[static_cast<std::size_t>(i)] + 1;
        row[col::low] = closes[static_cast<std::size_t>(i)] - 1;
        row[col::volume] = volume;
    }
    l->day_count = static_cast<int>(closes.size());
    return l;
}

// 130 daily bars in rows 121..250 that rise by 2 into every even row and
// fall by 1 into every odd one: row 250 closes at 71, 249 at 69, 248 at 70,
// 247 at 68, ... (row 250 - 2j closes at 71 - j, row 249 - 2j at 69 - j).
Lib zigzag() {
    std::vector<float> closes;
    for (int r = 121; r <= 250; ++r) {
        const int k = 250 - r;
        closes.push_back(static_cast<float>(k % 2 == 0 ? 71 - k / 2 : 69 - k / 2));
    }
    return daily(closes);
}

TEST(PeriodLib, IndicatorValuesWorkedByHandOverAZigzag) {
    struct Case {
        const char* name;
        std::function<float(Lib&)> run;
        float expected;
    };
    const Case cases[] = {
        // Closes 69 and 71; 69, 68 and 70 one bar back.
        {"MA of 2 bars", [](Lib& l) { return l->lib_calc_ma(1, 0, 2); }, 70},
        {"MA of 3 bars one bar back", [](Lib& l) { return l->lib_calc_ma(1, 1, 3); }, 69},
        {"MA of 0 bars", [](Lib& l) { return l->lib_calc_ma(1, 0, 0); }, 0},
        {"MA past the bars", [](Lib& l) { return l->lib_calc_ma(1, 125, 10); }, 0},
        // Row 240 closes 66 over highs 66, 65, 67 and lows 64, 63, 65: RSV 75
        // from the seed 50, 50 in row 239; row 241 closes 65: RSV 50.
        {"KD seed row", [](Lib& l) { return l->lib_calc_kd(1, 0, 3), l.first(239); }, 50},
        {"KD first K", [](Lib& l) { return l->lib_calc_kd(1, 0, 3), l.first(240); }, 175.0f / 3},
        {"KD first D", [](Lib& l) { return l->lib_calc_kd(1, 0, 3), l.second(240); }, (100 + 175.0f / 3) / 3},
        {"KD second K", [](Lib& l) { return l->lib_calc_kd(1, 0, 3), l.first(241); }, 500.0f / 9},
        // fast 1, slow 3, signal 2: w = 15, o = 235; closes 62, 64, 63 in
        // rows 235..237 give the seed difference 0 in row 237; row 238 (65):
        // F 65, S 64; row 239 (64): F 64, S 64.
        {"MACD seed difference", [](Lib& l) { return l->lib_calc_macd(1, 0, 2, 1, 3), l.first(237); }, 0},
        {"MACD difference", [](Lib& l) { return l->lib_calc_macd(1, 0, 2, 1, 3), l.first(238); }, 1},
        {"MACD signal seed", [](Lib& l) { return l->lib_calc_macd(1, 0, 2, 1, 3), l.second(238); }, 0.5f},
        {"MACD signal step", [](Lib& l) { return l->lib_calc_macd(1, 0, 2, 1, 3), l.second(239); }, 0.5f / 3},
        {"MTM", [](Lib& l) { return l->lib_calc_mtm(1, 0, 2, 2), l.first(250); }, 1},
        {"MTM average", [](Lib& l) { return l->lib_calc_mtm(1, 0, 2, 2), l.second(250); }, 1},
        {"MTM first rows of its average", [](Lib& l) { return l->lib_calc_mtm(1, 0, 2, 3), l.second(249); }, 0},
        {"MTM seed", [](Lib& l) { return l->lib_calc_mtm(1, 0, 2, 2), l.first(248); }, 50},
        // Changes +2 and -1 in every two bars.
        {"RSI of sums", [](Lib& l) { return l->lib_calc_rsi(1, 0, 2), l.first(250); }, 200.0f / 3},
        // From U = D = 0.5: row 177 falls 1 (U 0.25, D 0.75), row 178 rises 2
        // (U 1.125, D 0.375).
        {"RSI smoothed first row", [](Lib& l) { return l->lib_calc_rsi_smooth(1, 0, 2), l.first(177); }, 25},
        {"RSI smoothed second row", [](Lib& l) { return l->lib_calc_rsi_smooth(1, 0, 2), l.first(178); }, 75},
        {"RSI smoothed seed", [](Lib& l) { return l->lib_calc_rsi_smooth(1, 0, 2), l.first(175); }, 50},
        // Highs 71, 70, 72 and lows 69, 68, 70 around the close 71.
        {"Williams %R", [](Lib& l) { return l->lib_calc_wr(1, 0, 3), l.first(250); }, 25},
        {"PSY on a rising bar", [](Lib& l) { return l->lib_calc_psy(1, 0, 3), l.first(250); }, 200.0f / 3},
        {"PSY on a falling bar", [](Lib& l) { return l->lib_calc_psy(1, 0, 3), l.first(249); }, 100.0f / 3},
        {"BIAS", [](Lib& l) { return l->lib_calc_bias(1, 0, 2), l.first(250); }, 100.0f / 70},
        // Rising bars: +DM 2, TR 3; falling bars: -DM 1, TR 2. Seed of bars
        // 176..177: 1, 0.5, 2.5; bar 178 smooths to 1.5, 0.25, 2.75.
        {"DMI +DI at the seed", [](Lib& l) { return l->lib_calc_dmi(1, 0, 2), l.first(177); }, 40},
        {"DMI -DI at the seed", [](Lib& l) { return l->lib_calc_dmi(1, 0, 2), l.second(177); }, 20},
        {"DMI ADX at the seed", [](Lib& l) { return l->lib_calc_dmi(1, 0, 2), l.third(177); }, 100.0f / 3},
        {"DMI +DI", [](Lib& l) { return l->lib_calc_dmi(1, 0, 2), l.first(178); }, 600.0f / 11},
        {"DMI ADX", [](Lib& l) { return l->lib_calc_dmi(1, 0, 2), l.third(178); }, (100.0f / 3 + 500.0f / 7) / 2},
        // Typical prices 70, 69, 71: mean 70, mean deviation 2/3.
        {"CCI", [](Lib& l) { return l->lib_calc_cci(1, 0, 3), l.first(250); }, 100},
        // Closes 69 and 71: mean 70, deviation 1.
        {"Bollinger upper", [](Lib& l) { return l->lib_calc_bol_up(1, 0, 2); }, 72},
        {"Bollinger lower", [](Lib& l) { return l->lib_calc_bol_dn(1, 0, 2); }, 68},
        {"Bollinger width", [](Lib& l) { return l->lib_calc_bol_width(1, 0, 2); }, 4},
        {"Bollinger series upper", [](Lib& l) { return l->lib_calc_bol(1, 0, 2), l.first(250); }, 72},
        {"Bollinger series one bar back", [](Lib& l) { return l->lib_calc_bol(1, 1, 2), l.second(250); }, 68.5f},
        {"Bollinger series returns 0", [](Lib& l) { return l->lib_calc_bol(1, 0, 2); }, 0},
        // C(138) 15 below C(140) 16: falling from the highest high 17 with EP
        // 15; bar 141 sets EP 14 (AF 0.04); bar 142's high 18 reverses to the
        // lowest low 14 of bars 140..142, EP 18.
        {"SAR first step", [](Lib& l) { return l->lib_calc_sar(1, 0, 3, 0.02f, 0.2f), l.second(141); }, 16.96f},
        {"SAR first step other value", [](Lib& l) { return l->lib_calc_sar(1, 0, 3, 0.02f, 0.2f), l.first(141); }, 0},
        {"SAR reversal keeps the old", [](Lib& l) { return l->lib_calc_sar(1, 0, 3, 0.02f, 0.2f), l.second(142); },
         16.8416f},
        {"SAR reversal new", [](Lib& l) { return l->lib_calc_sar(1, 0, 3, 0.02f, 0.2f), l.first(142); }, 14},
        {"SAR after reversal", [](Lib& l) { return l->lib_calc_sar(1, 0, 3, 0.02f, 0.2f), l.first(143); }, 14.08f},
        // Highs 71, 70, 72 and lows 69, 68, 70: 4 / 68 = 5.882..%.
        {"amplitude", [](Lib& l) { return l->lib_calc_amplitude(1, 0, 3); }, 5.88f},
        {"amplitude past the bars", [](Lib& l) { return l->lib_calc_amplitude(1, 125, 10); }, -1},
    };
    for (const Case& c : cases) {
        Lib l = zigzag();
        EXPECT_NEAR(c.run(l), c.expected, 1e-3) << c.name;
    }
    // The SAR pass ends with the SAR of the bar after 250, in row 251.
    Lib l = zigzag();
    l->lib_calc_sar(1, 0, 3, 0.02f, 0.2f);
    EXPECT_GT(l.first(251) + l.second(251), 0);
}

TEST(PeriodLib, FlowOfTheDailyBarsIsLoweredToItsSmallestSum) {
    Lib l = zigzag();
    for (int r = 121; r <= 250; ++r) {
        l->lib_day_bars[static_cast<std::size_t>(r)][col::in_qty] = 60;
        l->lib_day_bars[static_cast<std::size_t>(r)][col::out_qty] = 40;
    }
    // a = (0.4 - 0.5) / 0.35 * 0.07 = -0.02; row 250: r = 2 / 69, row 249:
    // r = -1 / 70.
    const float v250 = (0.75f * 2 / 69 + 0.02f) * 1000, v249 = (-0.75f / 70 + 0.02f) * 1000;
    EXPECT_EQ(l->lib_calc_flow_bar(0), 0);  // no flow rows yet
    l->lib_flow_count = 2;
    EXPECT_NEAR(l->lib_calc_flow_bar(0), v250, 1e-3);
    EXPECT_EQ(l->lib_calc_flow_bar(2), 0);  // before the flow rows
    l->lib_calc_flow();
    EXPECT_NEAR(l.second(250), v250, 1e-3);
    EXPECT_NEAR(l.first(249), 0, 1e-3);
    EXPECT_NEAR(l.first(250), v250, 1e-3);
    EXPECT_NEAR(l.first(100), -v249, 1e-3);  // every row 2..250 is lowered

    // A zero close before a bar restarts the sum at 0.
    Lib z = daily({10, 11, 0, 10, 11});
    for (int r = 246; r <= 250; ++r) {
        z->lib_day_bars[static_cast<std::size_t>(r)][col::in_qty] = 60;
        z->lib_day_bars[static_cast<std::size_t>(r)][col::out_qty] = 40;
    }
    z->lib_flow_count = 5;
    EXPECT_EQ(z->lib_calc_flow_bar(1), 0);  // the close before is 0
    z->lib_calc_flow();
    // Flows 95 (row 247), -730 (row 248), the restart at row 249 and 95 (row
    // 250), lowered by the smallest sum, -635 at row 248.
    EXPECT_NEAR(z.first(248), 0, 1e-3);
    EXPECT_NEAR(z.first(249), 635, 1e-3);
    EXPECT_NEAR(z.first(250), 730, 1e-3);
}

TEST(PeriodLib, TooFewBarsGiveEachRoutinesFallbackRows) {
    struct Case {
        const char* name;
        std::function<void(Lib&)> run;
        int row;
        float first, second;
    };
    // Ten bars: every series routine below wants more.
    const Case cases[] = {
        {"KD", [](Lib& l) { l->lib_calc_kd(1, 0, 9); }, 240, -1, -1},
        {"MACD", [](Lib& l) { l->lib_calc_macd(1, 0, 9, 12, 26); }, 250, 100, -100},
        {"MTM", [](Lib& l) { l->lib_calc_mtm(1, 0, 0, 5); }, 245, 100, -100},
        {"RSI", [](Lib& l) { l->lib_calc_rsi(1, 0, 6); }, 250, -1, 0},
        {"RSI smoothed", [](Lib& l) { l->lib_calc_rsi_smooth(1, 0, 2); }, 240, -1, 0},
        {"Williams %R", [](Lib& l) { l->lib_calc_wr(1, 0, 9); }, 1, -1, 0},
        {"PSY", [](Lib& l) { l->lib_calc_psy(1, 0, 9); }, 250, -1, 0},
        {"BIAS", [](Lib& l) { l->lib_calc_bias(1, 0, 9); }, 250, 100, 0},
        {"DMI", [](Lib& l) { l->lib_calc_dmi(1, 0, 14); }, 245, 999, 999},
        {"CCI", [](Lib& l) { l->lib_calc_cci(1, 0, 9); }, 250, 999, 0},
        {"SAR", [](Lib& l) { l->lib_calc_sar(1, 0, 10, 0.02f, 0.2f); }, 245, -1, -1},
        {"Bollinger", [](Lib& l) { l->lib_calc_bol(1, 0, 20); }, 1, -1, -1},
    };
    std::vector<float> closes;
    for (int i = 0; i < 10; ++i) closes.push_back(100.0f + static_cast<float>(i));
    for (const Case& c : cases) {
        Lib l = daily(closes);
        c.run(l);
        EXPECT_EQ(l.first(c.row), c.first) << c.name;
        EXPECT_EQ(l.second(c.row), c.second) << c.name;
    }
    Lib l = daily(closes);
    l->lib_calc_dmi(1, 0, 14);
    EXPECT_EQ(l.third(240), 999);
    l->lib_calc_kd(1, 0, 9);
    EXPECT_EQ(l.first(239), 0);  // rows outside the fallback stay
    EXPECT_EQ(l->lib_calc_bol_up(1, 0, 20), -1);
}

TEST(PeriodLib, FlatStretchesRepeatOrMarkTheirValue) {
    Lib l = daily(std::vector<float>(40, 50.0f));
    for (auto& row : l->lib_day_bars) row[col::high] = row[col::low] = row[col::close];
    l->lib_calc_rsi(1, 0, 6);  // no change: the seed 50 repeats
    EXPECT_EQ(l.first(250), 50);
    l->lib_calc_wr(1, 0, 9);
    EXPECT_EQ(l.first(250), -1);
    l->lib_calc_kd(1, 0, 9);  // copied from the seeded row before the run
    EXPECT_EQ(l.first(250), 50);
    EXPECT_EQ(l.second(250), 50);
}

TEST(PeriodLib, KindsOutsideTheirRangeAreErrorsOrZero) {
    Lib l = zigzag();
    l->lib_min_counts[0] = 130;
    // Routines that take minute kinds: a kind outside 1..12 is an error.
    EXPECT_THROW(l->lib_calc_ma(0, 0, 5), PeriodLibError);
    EXPECT_THROW(l->lib_calc_kd(13, 0, 5), PeriodLibError);
    EXPECT_THROW(l->lib_calc_sar(-1, 0, 5, 0.02f, 0.2f), PeriodLibError);
    EXPECT_THROW(l->lib_test_ma_cross(13, 0, 5, 10), PeriodLibError);
    EXPECT_THROW(l->lib_count_bars_between(13, "a", "b"), PeriodLibError);
    EXPECT_EQ(l->lib_calc_ma(4, 0, 5), 0);  // an empty minute period computes over zeros
    // Routines limited to kinds 1..3 answer 0 for any other kind.
    for (int kind : {0, 4, 12, 13}) {
        EXPECT_EQ(l->lib_find_prev_high(kind, 0), 0) << kind;
        EXPECT_EQ(l->lib_level_date, "0") << kind;
        EXPECT_EQ(l->lib_find_prev_low(kind, 0), 0) << kind;
        EXPECT_EQ(l->lib_test_cci_div_high(kind, 0, 9), 0) << kind;
        EXPECT_EQ(l->lib_test_cci_div_low(kind, 0, 9), 0) << kind;
    }
    EXPECT_EQ(l->lib_count_bars_between(5, "a", "b"), 0);  // minute kinds count no bars
    // Rows outside 0..250.
    EXPECT_THROW(l->lib_calc_ma(1, -1, 5), PeriodLibError);
    EXPECT_THROW(l->lib_calc_bol(1, 5, 2), PeriodLibError);  // the first window would start before row 0
    EXPECT_EQ(l->lib_test_qty_div_high(-5), 0);              // caught by the test
}

TEST(PeriodLib, MovingAverageCrossCountsEqualAveragesAsDown) {
    Lib few = daily({10, 11, 12});
    EXPECT_EQ(few->lib_test_ma_cross(1, 0, 5, 10), -1);  // all four averages 0
    EXPECT_EQ(few->lib_cross_dir, -1);
    Lib up = daily({10, 10, 10, 10, 5, 20});
    // 2-bar averages 7.5 then 12.5 cross the 4-bar 8.75 then 11.25 upwards.
    EXPECT_EQ(up->lib_test_ma_cross(1, 0, 2, 4), -1);
    EXPECT_EQ(up->lib_cross_dir, 1);
    Lib none = daily({10, 10, 11, 12, 13, 14});
    EXPECT_EQ(none->lib_test_ma_cross(1, 0, 2, 4), 0);
    EXPECT_EQ(none->lib_cross_dir, 0);
}

TEST(PeriodLib, BarOffsetsFromNumbersAndScriptVariables) {
    Lib l;
    l->lib_vars[1] = 12.5f;  // b, rounded half to even
    struct Case {
        const char* text;
        int offset;
    };
    const Case cases[] = {{"7", 7}, {"b", 12}, {"150", 0}, {"-3", 0}, {"z", 0}, {"", 0}, {"100", 100}};
    for (const Case& c : cases) EXPECT_EQ(l->lib_parse_bar_offset(c.text), c.offset) << c.text;
}

TEST(PeriodLib, BarsBetweenTwoDatesOfScriptVariables) {
    std::vector<float> closes(20, 100.0f);
    Lib l = daily(closes);
    l->lib_vars[0] = 1130101 + 19;  // a: the newest bar
    l->lib_vars[1] = 1130101 + 12;  // b
    EXPECT_EQ(l->lib_count_bars_between(1, "a", "b"), 7);
    EXPECT_EQ(l->lib_count_bars_between(1, "b", "a"), 7);
    EXPECT_EQ(l->lib_count_bars_between(1, "a", "a"), 0);
    l->lib_vars[1] = 999;  // not found
    EXPECT_EQ(l->lib_count_bars_between(1, "a", "b"), 0);
    EXPECT_THROW(l->lib_count_bars_between(1, "m", "a"), PeriodLibError);
}

TEST(PeriodLib, ListedIndexChangeNRowsBack) {
    const std::vector<float> diffs{1.5f, -2, 3};
    EXPECT_EQ(PeriodLib::lib_get_index_diff(0, diffs), 1.5f);
    EXPECT_EQ(PeriodLib::lib_get_index_diff(1, diffs), -2);
    EXPECT_EQ(PeriodLib::lib_get_index_diff(7, diffs), 3);  // fewer rows: the last
    EXPECT_EQ(PeriodLib::lib_get_index_diff(0, {}), 0);
}

TEST(PeriodLib, PreviousHighNeedsAFallAfterIt) {
    std::vector<float> closes(30, 100.0f);
    closes[20] = 110;  // a peak, closes after it back at 100 (a 9 % fall)
    Lib l = daily(closes);
    const int peak_row = 251 - 30 + 20;
    EXPECT_FLOAT_EQ(l->lib_find_prev_high(1, 0), 111);
    EXPECT_EQ(l->lib_level_date, "1130121");
    // The first low from which a close rose 3 %: the peak's close lies in the
    // window of row 246.
    EXPECT_FLOAT_EQ(l->lib_find_prev_low(1, 0), 99);
    EXPECT_EQ(l->lib_level_date, "1130126");
    // Weekly bars need an 8 % fall.
    l->lib_week_bars = l->lib_day_bars;
    l->week_count = 30;
    l->lib_week_bars[static_cast<std::size_t>(peak_row)][col::high] = 107;
    l->lib_week_bars[static_cast<std::size_t>(peak_row)][col::close] = 106;
    EXPECT_EQ(l->lib_find_prev_high(2, 0), 0);
}

TEST(PeriodLib, VolumeDivergenceAgainstTheBusiestBars) {
    Lib l = daily(std::vector<float>(20, 100.0f), 1000);
    l->lib_day_bars[250][col::high] = 120;  // a new high on a smaller volume
    l->lib_day_bars[250][col::volume] = 500;
    // Equal volumes: A is the oldest bar of the window (236), and B (238) has
    // no higher high, so it is discarded and the test is against A.
    EXPECT_EQ(l->lib_test_qty_div_high(0), 1);
    // A busier A at 237 and a higher B at 245: the test is against B.
    l->lib_day_bars[237][col::volume] = 3000;
    l->lib_day_bars[245][col::volume] = 1500;
    l->lib_day_bars[245][col::high] = 110;
    EXPECT_EQ(l->lib_test_qty_div_high(0), 2);
    l->lib_day_bars[250][col::volume] = 2000;  // not below B's volume
    EXPECT_EQ(l->lib_test_qty_div_high(0), 0);
    // The low version: a new low on a larger volume than the quietest bar.
    Lib low = daily(std::vector<float>(20, 100.0f), 1000);
    low->lib_day_bars[250][col::low] = 80;
    low->lib_day_bars[250][col::volume] = 1500;
    EXPECT_EQ(low->lib_test_qty_div_low(0), 1);
}

TEST(PeriodLib, CciTurnsAgainstANewHigh) {
    std::vector<float> closes;
    for (int i = 0; i < 40; ++i) closes.push_back(100.0f + 2.0f * static_cast<float>(i));
    closes[39] = closes[38] + 0.5f;  // a smaller rise on the newest bar
    Lib l = daily(closes);
    EXPECT_EQ(l->lib_test_cci_div_high(1, 0, 9), 1);
    EXPECT_EQ(l->lib_test_cci_div_low(1, 0, 9), 0);
    EXPECT_EQ(l->lib_test_cci_div_low(1, 0, 20), 0);  // count not above 2n
}

TEST(PeriodLib, MacdDivergenceAtANewHighOnAWeakerDifference) {
    // A climb to a peak at row 232, a fall, and a slow climb to a slightly
    // higher high at row 250: the difference line is lower than at the peak.
    std::vector<float> closes;
    for (int r = 151; r <= 250; ++r) {
        float c = 100;
        if (r <= 232) c = 100 + 2.0f * static_cast<float>(std::max(0, r - 200));
        else if (r <= 240) c = 164 - 3.0f * static_cast<float>(r - 232);
        else c = 140 + 2.6f * static_cast<float>(r - 240);
        closes.push_back(c);
    }
    Lib l = daily(closes);
    // H(250) 167 above H(232) 165 by 1.2 %, above the two bars before, 18
    // bars on, and the last rise below 2 %.
    EXPECT_EQ(l->lib_test_macd_div_top(1, 0, 0, 12, 26), 1);
    EXPECT_EQ(l->lib_div_span, 18);  // the difference stays above 0 throughout
    EXPECT_EQ(l->lib_test_macd_div_bottom(1, 0, 0, 12, 26), 0);
    Lib few = daily(std::vector<float>(39, 100.0f));
    EXPECT_EQ(few->lib_test_macd_div_top(1, 0, 0, 12, 26), 0);  // fewer than 40 bars
}

TEST(PeriodLib, BalanceSurgeOnAHeavyDayTradeBar) {
    Lib l = daily(std::vector<float>(60, 100.0f), 2000);
    for (int r = 191; r <= 250; ++r) l->lib_day_bars[static_cast<std::size_t>(r)][col::ts_ch_baln] = 100;
    l->lib_day_bars[220][col::volume] = 10000;  // in the 40-bar window, not in the 15-bar mean
    l->lib_day_bars[250][col::volume] = 5000;
    l->lib_day_bars[250][col::ts_ch_baln] = 1500;  // 30 % of the volume
    EXPECT_EQ(l->lib_test_baln_surge(0), 1);
    // 7.5 % of a volume low in its 40-bar range: quiet on all three counts.
    l->lib_day_bars[250][col::volume] = 4000;
    l->lib_day_bars[250][col::ts_ch_baln] = 300;
    EXPECT_EQ(l->lib_test_baln_surge(0), 0);
}

}  // namespace
