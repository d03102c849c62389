#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "radar/library.h"
#include "radar/term_groups.h"
#include "radar/terms.h"
#include "day_series.h"

namespace {

using radar::eval_term;
using radar_test::Days;
using radar_test::wavy;

TEST(RadarIndicatorTerms, TooFewBarsGiveTheFillValuesAtEveryOffset) {
    radar::RunState s;
    const Days d = wavy(30);
    d.bind(s);
    struct Case {
        const char* token;
        float want;
    } cases[] = {
        {"0691A 20", -1},         {"0709A 20", -1},         {"2520A 20", -1},    // KD: 2n > 30 bars
        {"0720A  6 12 26", 100},  {"0738A  6 12 26", -100},                      // MACD: 3 x 12 > 30
        {"0760A 20 10", 100},     {"0779A 20 10", -100},                         // MTM: 2 x 20 > 30
        {"0800A  0", -1},         {"0807A 16", -1},         {"0830A 16", -1},    // RSI, PSY
        {"0820A 16", 100},        {"0860A 14", 999},        {"0845A 14", 999},   // BIAS, DMI
        {"2100A 14", 0},          {"0890A 16", 999},        {"1850A 16", -1},    // DX, CCI, W%R
        {"0930A  30.02 0.2", -1}, {"0940A  30.02 0.2", -1},                      // SAR below 60 bars
        {"0710A 20", 0},          {"0740A  6 12 26", 0},    {"0780A 20 10", 0},  // no crosses
        {"0590A 31", 0},          {"0600A-20", 0},          {"0600A  0", 0},     // averages
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(eval_term(s, c.token), c.want) << c.token;
    }
    EXPECT_EQ(s.cross_dir, 0);
}

TEST(RadarIndicatorTerms, AverageCrossNeedsBarsAndTestsTheDeathCrossFirst) {
    radar::RunState s;
    Days few(5);
    few.fill(4, 10);
    few.bind(s);
    s.cross_dir = 7;
    EXPECT_EQ(eval_term(s, "0610A 10 20"), 0) << "too few bars is no cross";
    EXPECT_EQ(s.cross_dir, 0);

    Days flat(40);
    flat.fill(4, 10);
    flat.bind(s);
    EXPECT_EQ(eval_term(s, "0610A  5 10"), 1) << "equal lines at both bars";
    EXPECT_EQ(s.cross_dir, -1);
    EXPECT_EQ(eval_term(s, "1770A"), -1);

    // Flat, then a jump on the newest bar: the 2-bar average rises above the 5-bar one.
    std::vector<float> c(40, 10);
    c.back() = 12;
    flat.set(4, c);
    EXPECT_EQ(eval_term(s, "0610A  2  5"), 1);
    EXPECT_EQ(s.cross_dir, 1);
    EXPECT_EQ(eval_term(s, "0611A  2  5"), 1) << "one bar back the lines were equal";
    EXPECT_EQ(s.cross_dir, -1);
}

TEST(RadarIndicatorTerms, OscillatorValues) {
    radar::RunState s;
    Days d(12);
    // 10 changes ending at the newest bar: 6 rises, 2 falls, 2 unchanged.
    d.set(4, {10, 10, 11, 12, 12, 11, 12, 13, 13, 12, 13, 14});
    d.bind(s);
    EXPECT_FLOAT_EQ(eval_term(s, "0830A 5"), 60) << "5 bars: 12 13 13 12 13 14 -> 3 of 5";
    EXPECT_FLOAT_EQ(eval_term(s, "0830A  5"), 60);

    const Days w = wavy(250);
    w.bind(s);
    // J is 3K - 2D of the same row; DX follows +DI and -DI.
    radar::calc_kd(s, 1, 0, 9);
    const radar::SeriesRow kd = s.series_rows[250];
    EXPECT_FLOAT_EQ(eval_term(s, "2520A  9"), 3 * kd.first - 2 * kd.second);
    EXPECT_GT(kd.first, 0);
    radar::calc_dmi(s, 1, 0, 14);
    const radar::SeriesRow dmi = s.series_rows[250];
    EXPECT_NEAR(eval_term(s, "2100A 14"), std::fabs(dmi.first - dmi.second) / (dmi.first + dmi.second) * 100, 1e-3);
    // A work row the routine did not reach reads 0, never an earlier routine's row.
    radar::calc_kd(s, 1, 0, 9);
    radar::calc_bias_series(s, 1, 0, 5);
    EXPECT_EQ(s.series_rows[10].first, 0);
    EXPECT_EQ(s.series_rows[10].second, 0);

    // W%R: the close at the window's high gives 0; a flat window gives -1.
    Days flat(20);
    flat.fill(2, 11);
    flat.fill(3, 9);
    flat.fill(4, 10);
    flat.set(2, {12});
    flat.set(4, {12});
    flat.bind(s);
    EXPECT_FLOAT_EQ(eval_term(s, "1850A  5"), 0);
    EXPECT_FLOAT_EQ(eval_term(s, "1856A  5"), 50);
    flat.fill(2, 10);
    flat.fill(3, 10);
    EXPECT_FLOAT_EQ(eval_term(s, "1850A  5"), -1);
    EXPECT_TRUE(radar::is_error(eval_term(s, "1870A")));
}

TEST(RadarIndicatorTerms, SarStartsAgainstTheTrendAndReadsItsSide) {
    radar::RunState s;
    Days d(120);
    std::vector<float> c, h, l;
    for (int i = 0; i < 120; ++i) {
        c.push_back(10 + 0.1f * i);
        h.push_back(10.2f + 0.1f * i);
        l.push_back(9.8f + 0.1f * i);
    }
    d.set(4, c);
    d.set(2, h);
    d.set(3, l);
    d.bind(s);
    // The close rose into place 140: the line starts short; with prices rising
    // steadily it reverses to long and stays there.
    radar::calc_sar(s, 1, 3, 0.02f, 0.2f);
    EXPECT_EQ(s.series_rows[140].first, 0);
    EXPECT_FLOAT_EQ(s.series_rows[140].second, h[120 - 111 + 0]);  // the highest high of places 138..140
    EXPECT_GT(eval_term(s, "0940A  30.02 0.2"), 0);
    EXPECT_EQ(eval_term(s, "0930A  30.02 0.2"), 0);
    EXPECT_EQ(s.series_rows[100].first, -1) << "below the start";
}

TEST(RadarIndicatorTerms, MovingAverageTrendSlopeMfiAndTangle) {
    radar::RunState s;
    Days d(60);
    std::vector<float> c;
    for (int i = 0; i < 60; ++i) c.push_back(10 + 0.1f * i);
    d.set(4, c);
    d.set(2, c);
    d.set(3, c);
    d.fill(5, 100);
    d.bind(s);
    s.scalar_vals[0] = 20;
    s.scalar_vals[1] = 10;
    EXPECT_EQ(eval_term(s, "2070A  20"), 1);
    EXPECT_EQ(eval_term(s, "2070A-20 "), 1);
    EXPECT_EQ(eval_term(s, "2070AVaE "), 1);
    EXPECT_EQ(eval_term(s, "2070AXX  "), 1);
    EXPECT_NEAR(eval_term(s, "2080A  10"), (15.45 - 15.35) / 15.35 * 10000, 0.05);
    EXPECT_GT(eval_term(s, "2080AVbE "), 0);
    Days few(5);
    few.fill(4, 10);
    few.bind(s);
    EXPECT_EQ(eval_term(s, "2080A  10"), 0);
    EXPECT_EQ(eval_term(s, "2080A-10 "), 0) << "exponential with too few bars: no division by 0";

    d.bind(s);
    EXPECT_FLOAT_EQ(eval_term(s, "2090A114"), 100) << "typical prices only rise";
    EXPECT_EQ(eval_term(s, "2090A1 1"), 0);
    Days flat(30);
    flat.fill(2, 10);
    flat.fill(3, 10);
    flat.fill(4, 10);
    flat.fill(5, 100);
    flat.bind(s);
    EXPECT_EQ(eval_term(s, "2090A114"), 0) << "no flow either way";
    EXPECT_EQ(eval_term(s, "3270A   0  5 10 20  0"), 0) << "equal averages";
    d.bind(s);
    const float a5 = radar::calc_avg_price(s, 1, 0, 5), a20 = radar::calc_avg_price(s, 1, 0, 20);
    EXPECT_NEAR(eval_term(s, "3270A   0  5 10 20  0"), (a5 - a20) / a20 * 100, 1e-4);
    EXPECT_EQ(eval_term(s, "3270A   0 80  5  0  0"), -1) << "an average of 0 (too few bars)";
}

// Against a missing earlier average (too few bars for the EMA one bar
// back) there is no trend and no slope, whichever way the stock goes.
TEST(RadarIndicatorTerms, AnEmaTrendAgainstAMissingAverageIsNone) {
    radar::RunState s;
    Days d(278);
    std::vector<float> c;
    for (int i = 0; i < d.n; ++i) c.push_back(100 - 0.1f * static_cast<float>(i));
    d.set(2, c);
    d.set(3, c);
    d.set(4, c);
    // The newest 250 rows, as a run loads them.
    s.day_bars = radar::SeriesView(d.data.data(), d.columns, d.n, d.n - 1 - radar::kNewest, radar::kMaxBars);
    EXPECT_EQ(eval_term(s, "2070A-229"), -1) << "both averages there: falling";
    EXPECT_EQ(eval_term(s, "2070A-230"), 0);
    EXPECT_EQ(eval_term(s, "2079A-221"), 0);
    EXPECT_EQ(eval_term(s, "2080A-230"), 0);
    EXPECT_LT(eval_term(s, "2080A-229"), 0);
}

TEST(RadarIndicatorTerms, LevelsPlaceTodayInItsWindowAndRecordTheDates) {
    radar::RunState s;
    Days d(10);
    d.set(5, {5, 9, 7, 3, 4, 6, 8, 2, 1, 9});
    d.set(2, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    d.set(3, {9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    d.set(4, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    d.bind(s);
    EXPECT_FLOAT_EQ(eval_term(s, "0620A  8"), 100) << "today's volume is the window's highest";
    EXPECT_FLOAT_EQ(eval_term(s, "1670"), 1130110);
    EXPECT_FLOAT_EQ(eval_term(s, "1680"), 1130109);
    EXPECT_FLOAT_EQ(eval_term(s, "1570A  8"), 9);
    EXPECT_FLOAT_EQ(eval_term(s, "1880A  8"), 1);
    EXPECT_FLOAT_EQ(eval_term(s, "1650"), 8) << "the runner-up";
    EXPECT_FLOAT_EQ(eval_term(s, "1660"), 1130107);
    EXPECT_FLOAT_EQ(eval_term(s, "0650A  5"), (19 - 14) / 6.0f * 100);
    EXPECT_FLOAT_EQ(eval_term(s, "0650A 80"), (19 - 9) / 11.0f * 100) << "the window is cut at the loaded bars";
    d.fill(5, 0);
    EXPECT_FLOAT_EQ(eval_term(s, "0620A  8"), -1) << "a suspended stock";
    d.fill(2, 10);
    d.fill(3, 10);
    EXPECT_FLOAT_EQ(eval_term(s, "0650A  5"), -1);
    // Day-trade volume: no trades in the six bars ending at the bar.
    d.set(17, {50, 60, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_FLOAT_EQ(eval_term(s, "0630A 10"), -1);
    EXPECT_FLOAT_EQ(eval_term(s, "1580A 10"), 0);
    d.set(17, {50, 60, 0, 0, 0, 0, 0, 0, 0, 30});
    EXPECT_FLOAT_EQ(eval_term(s, "1580A 10"), 60);
    EXPECT_FLOAT_EQ(eval_term(s, "0630A 10"), 50);
}

TEST(RadarIndicatorTerms, FlowTermsOverTheDailyBars) {
    radar::RunState s;
    Days d(60);
    std::vector<float> c, in, out;
    for (int i = 0; i < 60; ++i) {
        c.push_back(20 + (i % 7));
        in.push_back(400);
        out.push_back(600);
    }
    d.set(4, c);
    d.set(13, in);
    d.set(14, out);
    d.fill(5, 1000);
    d.bind(s);
    const float day = eval_term(s, "1860");
    EXPECT_NEAR(day, ((20.0 + 59 % 7) - (20 + 58 % 7)) / (20 + 58 % 7) * 0.75 * 1000 - (0.6 - 0.5) / 0.35 * 0.07 * 1000,
                1e-3);
    const float top = eval_term(s, "1820A 60");
    EXPECT_GE(top, day);
    radar::calc_flow_line(s);
    int best = 201;
    for (int p = 201; p <= 250; ++p)
        if (s.series_rows[p].first > s.series_rows[best].first) best = p;
    s.scalar_vals[0] = static_cast<float>(250 - best);
    EXPECT_FLOAT_EQ(eval_term(s, "092a"), 100) << "the day of the window's highest total";
    d.set(13, std::vector<float>(60, 0));
    d.set(14, std::vector<float>(60, 0));
    EXPECT_FLOAT_EQ(eval_term(s, "0920"), -1) << "no volume split: the total is flat";
    EXPECT_FLOAT_EQ(eval_term(s, "0910"), 0);
    EXPECT_FLOAT_EQ(eval_term(s, "1860"), 0);
    EXPECT_FLOAT_EQ(eval_term(s, "1830A 10"), 99999) << "no day qualifies";
}

TEST(RadarBarTerms, CandlesRatiosAndVariables) {
    radar::RunState s;
    Days d(3);
    d.set(1, {0, 0, 10});
    d.set(4, {0, 10, 10.5f});
    d.set(2, {0, 10.4f, 11});
    d.set(3, {0, 9.5f, 9.8f});
    d.set(5, {0, 0, 3000});
    d.set(17, {0, 0, 1000});
    d.bind(s);
    s.scalar_vals = {2.25f, -0.5f, -4};
    const struct {
        const char* token;
        float want;
    } cases[] = {
        {"1550A", 5}, {"1800A", 5}, {"1810A", 2},     {"1551A", -1},  {"1790", 33.33f},
        {"1782A", 0}, {"1780A", 0}, {"130100", 1.5f}, {"131101", -1}, {"1620", 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(eval_term(s, c.token), c.want, 1e-4) << c.token;
    EXPECT_TRUE(radar::is_error(eval_term(s, "130102"))) << "square root of a negative";
    d.set(3, {0, 0, 10.5f});
    EXPECT_EQ(eval_term(s, "1780A"), 1) << "low above the previous high";
    s.scan_date_shown = "1130627";
    EXPECT_EQ(eval_term(s, "162"), 1130627);
}

TEST(RadarBarTerms, RangeExtremesAndTheirResultVariables) {
    radar::RunState s;
    Days d(4);
    d.set(3, {10, 9, 9.5f, 8.5f});
    d.set(2, {10, 12, 11, 11});
    d.set(4, {10, 12, 10, 12});
    d.bind(s);
    EXPECT_FLOAT_EQ(eval_term(s, "1500A  4"), 8.5f);
    EXPECT_FLOAT_EQ(eval_term(s, "1630"), 1130104);
    EXPECT_FLOAT_EQ(eval_term(s, "1650"), 9);
    EXPECT_FLOAT_EQ(eval_term(s, "1660"), 1130102);
    EXPECT_FLOAT_EQ(eval_term(s, "1510A  3"), 12);
    EXPECT_FLOAT_EQ(eval_term(s, "1650"), 11);
    EXPECT_FLOAT_EQ(eval_term(s, "1520A  4"), 13);
    EXPECT_FLOAT_EQ(eval_term(s, "1530A  4"), 9);
    EXPECT_FLOAT_EQ(eval_term(s, "1540A  4"), 4);
    EXPECT_FLOAT_EQ(eval_term(s, "1500A  0"), -1);
    EXPECT_FLOAT_EQ(eval_term(s, "1501A  4"), -1);
    d.set(2, {0, 0, 0, 11});
    d.set(3, {0, 0, 0, 9});
    EXPECT_NEAR(eval_term(s, "1690A  1"), 22.22f, 1e-4);
    EXPECT_FLOAT_EQ(eval_term(s, "1884A  3"), 9999999) << "window beyond the loaded bars";
}

TEST(RadarBarTerms, SwingHighNeedsItsDropAndSurvivesAHighOfZero) {
    radar::RunState s;
    Days d(20);
    // A peak of 12 five bars back, closes dropping 4% below it next to it.
    d.set(2, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 12, 11, 11, 11, 11, 11});
    d.set(4, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 11.9f, 11.52f, 11.6f, 11.6f, 11.6f, 11.6f});
    d.bind(s);
    EXPECT_FLOAT_EQ(eval_term(s, "1600A"), 12);
    EXPECT_FLOAT_EQ(eval_term(s, "1630"), 1130115);
    d.set(4, std::vector<float>(20, 11.8f));
    EXPECT_FLOAT_EQ(eval_term(s, "1600A"), 0) << "a drop of less than 3%";
    EXPECT_FLOAT_EQ(eval_term(s, "1630"), 0);
    Days empty(20);
    empty.bind(s);
    EXPECT_FLOAT_EQ(eval_term(s, "1600A"), 0) << "highs of 0 divide by nothing";
    EXPECT_FLOAT_EQ(eval_term(s, "1610A"), 0);
}

TEST(RadarBarTerms, VolumePriceDivergenceAndPriceMakingAlert) {
    radar::RunState s;
    Days d(20);
    std::vector<float> vol(20, 100), high(20, 40);
    vol[15] = 500;  // five bars back
    high[15] = 50;
    for (int i = 16; i < 19; ++i) high[i] = 45;
    vol[19] = 300;
    high[19] = 51;
    d.set(5, vol);
    d.set(2, high);
    d.bind(s);
    EXPECT_EQ(eval_term(s, "1700A"), 1) << "below the peak's volume, above its high";
    vol[17] = 400;  // three bars back, above the first peak's high
    high[17] = 50.5f;
    d.set(5, vol);
    d.set(2, high);
    EXPECT_EQ(eval_term(s, "1700A"), 2);
    high[19] = 50.2f;
    d.set(2, high);
    EXPECT_EQ(eval_term(s, "1700A"), 0);

    Days r(40);
    r.fill(5, 6428);
    r.fill(17, 100);
    r.set(5, {10000});
    r.set(17, {2500});
    r.bind(s);
    EXPECT_EQ(eval_term(s, "1740"), 1) << "a quarter of the volume day-traded";
    r.set(5, {1999});
    EXPECT_EQ(eval_term(s, "1740"), 0);

    Days short_history(39);
    short_history.fill(4, 10);
    short_history.bind(s);
    EXPECT_EQ(eval_term(s, "1720A  6 12 26"), 0);
    EXPECT_EQ(eval_term(s, "1750A 80"), 0) << "not more than 2n bars";
    EXPECT_EQ(eval_term(s, "1750D  5"), 0) << "minute period";
}

TEST(RadarMarketTerms, TickStepsAndRevenueCutoff) {
    const struct {
        float close;
        int k;
        long long cents;
    } ticks[] = {{9.99f, -1, 1000}, {9.99f, -2, 1005}, {10, 1, 999},    {50, 1, 4995},
                 {500, 1, 49950},   {9.99f, 0, 999},   {100, -1, 10050}};
    for (const auto& t : ticks)
        EXPECT_EQ(radar::concentration_price_cents(t.close, t.k), t.cents) << t.close << " " << t.k;
    // A close that is no price (a damaged row) is no price some ticks away.
    for (const float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 3e38f})
        EXPECT_FALSE(radar::concentration_price_cents(bad, 1)) << bad;
    EXPECT_EQ(radar::revenue_cutoff("940315"), 9401);
    EXPECT_EQ(radar::revenue_cutoff("940325"), 9402);
    EXPECT_EQ(radar::revenue_cutoff("940105"), 9311);
    EXPECT_EQ(radar::revenue_cutoff("B30105"), 11211) << "ROC 113 in the letter form";
    EXPECT_EQ(radar::revenue_cutoff("B30627"), 11305);
    EXPECT_EQ(radar::revenue_cutoff("x"), std::nullopt);
}

}  // namespace

#include "support/data_folder.h"

namespace {

TEST(RadarMarketTerms, ReadTheDatabasesOfTheEvaluatedStockAndDay) {
    test_support::DataFolder folder;
    folder.insert_rows(db::Database::comb, "pres", {"stk_no", "price", "wt"},
                       {{"1101", 10.0, 3.5}, {"1101", 10.05, 7.25}, {"0000", 0, 1130627}});
    folder.insert(db::Database::comb, "profile", {{"stk_no", "1101"}, {"fd1", 12.5}});
    folder.insert_rows(db::Database::comb, "report1", {"stk_no", "stk_ym", "incm_this", "total_year", "rate_year"},
                       {{"1101", "9912", 100000.0, 200000.0, 1.5},
                        {"1101", "11304", 300000.0, 400000.0, 2.5},
                        {"1101", "11305", 500000.0, 900000.0, 3.5}});
    folder.add_day_bars("000", {{"B30625", 0, 0, 0, 0, 0, -12.5},
                                {"B30626", 0, 0, 0, 0, 0, 4},
                                {"B30627", 0, 0, 0, 0, 0, 8},
                                {"B30628", 0, 0, 0, 0, 0, 99}});

    radar::RunState s;
    Days d(1);
    d.set(4, {9.99f});
    d.bind(s);
    s.scan_stk = "1101";
    s.scan_date = "B30627";
    const struct {
        const char* token;
        float want;
    } cases[] = {
        {"156  -1", 3.5f},
        {"156  -2", 7.25f},
        {"156   0", 0},  // 9.99 -> 10.00 -> 10.05; no row at 9.99
        {"1590", 8},
        {"1591", 4},
        {"1599", -12.5f},  // the oldest row read
        {"203", 12.5f},
        {"2041 月營收", 5},
        {"2042 月營收_年累計", 4},
        {"2049 月營收_去年同月比較%", 1.5f},
        {"2040 月營收", 0},
        {"2041 月營收_其他", 0},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(eval_term(s, c.token), c.want) << c.token;
    s.scan_stk = "1102";
    EXPECT_EQ(eval_term(s, "203"), 0);
    EXPECT_EQ(eval_term(s, "2041 月營收"), 0);
}

TEST(RadarIndicatorTerms, DivisionsWithoutADivisorGiveAValueNotAFault) {
    radar::RunState s;
    Days flat(120);
    flat.fill(2, 10);
    flat.fill(3, 10);
    flat.fill(4, 10);
    flat.fill(5, 100);
    flat.bind(s);
    // No movement either way: +DI and -DI are both 0, so DX has nothing to divide by.
    EXPECT_FLOAT_EQ(eval_term(s, "0840A 14"), 0);
    EXPECT_FLOAT_EQ(eval_term(s, "0850A 14"), 0);
    EXPECT_FLOAT_EQ(eval_term(s, "2100A 14"), 0);
    EXPECT_FLOAT_EQ(eval_term(s, "0810A 1"), 50) << "weighted RSI of length 1 without a change";
    EXPECT_FLOAT_EQ(eval_term(s, "2090A214"), 0) << "MFI without a typical-price change";
    EXPECT_FLOAT_EQ(eval_term(s, "2080A 10"), 0) << "slope of a flat average";

    // A negative variable has no square root: the term has no value.
    s.scalar_vals[0] = -4;
    EXPECT_TRUE(std::isnan(eval_term(s, "130100")));
    s.scalar_vals[0] = 9;
    EXPECT_FLOAT_EQ(eval_term(s, "130100"), 3);
}

}  // namespace
