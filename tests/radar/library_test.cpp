#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "day_series.h"
#include "radar/library.h"
#include "radar/terms.h"

namespace {

using radar::eval_term;
using radar_test::Days;

constexpr int kClose = 4, kHigh = 2, kLow = 3, kVolume = 5;

// Closes (and highs and lows equal to them) from a list, oldest first.
Days closes(const std::vector<float>& c) {
    Days d(static_cast<int>(c.size()));
    d.set(kClose, c);
    d.set(kHigh, c);
    d.set(kLow, c);
    return d;
}

// n bars whose closes rise by one a bar; highs and lows half a point around.
Days ramp(int n, float from = 1) {
    std::vector<float> c, h, l;
    for (int i = 0; i < n; ++i) {
        c.push_back(from + static_cast<float>(i));
        h.push_back(from + static_cast<float>(i) + 0.5f);
        l.push_back(from + static_cast<float>(i) - 0.5f);
    }
    Days d(n);
    d.set(kClose, c);
    d.set(kHigh, h);
    d.set(kLow, l);
    return d;
}

TEST(RadarLibrary, AveragesAndTheirCrossesNeedTheirWholeWindow) {
    radar::RunState s;
    Days d = closes({1, 2, 3, 4, 5});
    d.set(kVolume, {0, 0, 0, 1, 2});
    d.bind(s);
    EXPECT_FLOAT_EQ(radar::calc_avg_price(s, 1, 1, 4), 2.5f) << "the oldest loaded bar is averaged";
    EXPECT_EQ(radar::calc_avg_price(s, 1, 2, 4), 0) << "one bar too few";
    EXPECT_EQ(radar::calc_avg_volume(s, 1, 0, 2), 2) << "1.5 rounds to the even 2";
    d.set(kVolume, {0, 0, 0, 2, 3});
    EXPECT_EQ(radar::calc_avg_volume(s, 1, 0, 2), 2) << "2.5 rounds to the even 2";

    // The exponential average needs 20 bars before its n-bar seed; with n = 1
    // it is the last close.
    const Days r = ramp(25);
    r.bind(s);
    EXPECT_FLOAT_EQ(radar::calc_ema_price(s, 1, 0, 1), 25);
    EXPECT_FLOAT_EQ(radar::calc_ema_price(s, 1, 4, 1), 21) << "exactly n + offset + 20 bars";
    EXPECT_EQ(radar::calc_ema_price(s, 1, 5, 1), 0);
    // On a full series of 250 bars the seed of n + offset + 20 bars starts at the oldest bar.
    const Days full = ramp(250);
    full.bind(s);
    for (const auto& [ago, n] : {std::pair{0, 230}, std::pair{5, 225}, std::pair{20, 210}}) {
        const float e = radar::calc_ema_price(s, 1, ago, n);
        EXPECT_GT(e, 0) << ago << " " << n;
        EXPECT_LE(e, 250 - ago) << ago << " " << n;
        EXPECT_EQ(radar::calc_ema_price(s, 1, ago + 1, n), 0) << ago << " " << n << ": one bar too few";
    }

    // 均價's field: "V" + a letter the simple average of the variable's bars, with
    // "E" the exponential one, a negative count exponential, anything else 5 bars.
    std::vector<float> c(25, 10);
    c.back() = 13;
    const Days jump = closes(c);
    jump.bind(s);
    s.scalar_vals[0] = 2;
    const struct {
        const char* token;
        float want;
    } fields[] = {{"0600AVa  ", 11.5f}, {"0600AVaE ", 12}, {"0600A -2 ", 12}, {"0600AXX  ", 10.6f}};
    for (const auto& f : fields) EXPECT_NEAR(eval_term(s, f.token), f.want, 1e-4) << f.token;

    // Equal exponential lines on both bars are a death cross, as the simple ones.
    const Days flat = closes(std::vector<float>(40, 10));
    flat.bind(s);
    EXPECT_TRUE(radar::test_ema_cross(s, 1, 0, 2, 5));
    EXPECT_EQ(s.cross_dir, -1);
    EXPECT_EQ(eval_term(s, "0610A  2  5E"), 1);
    s.cross_dir = 5;
    EXPECT_FALSE(radar::test_ema_cross(s, 1, 15, 2, 5)) << "no exponential average one bar back";
    EXPECT_EQ(s.cross_dir, 0);
}

TEST(RadarLibrary, InstitutionalNetCutsItsLengthToTheLoadedDays) {
    radar::RunState s;
    Days d(120);
    d.fill(7, 1.5f);
    d.fill(8, 2);
    d.bind(s);
    int n = 300;
    // Each addition rounds the running sum: 1.5 -> 2, 3.5 -> 4, ... 2 per day.
    EXPECT_EQ(radar::calc_inst_range_net(s, 1, n), 240);
    EXPECT_EQ(n, 120);
    n = 10;
    EXPECT_EQ(radar::calc_inst_range_net(s, 2, n), 20);
    n = 0;
    EXPECT_EQ(radar::calc_inst_range_net(s, 1, n), 0);
    EXPECT_EQ(eval_term(s, "054外資  300"), 240);
}

// The running sums of a stock's rows give the day-by-day sum at once, for
// every length and every day of a longer table; sums that are no whole
// number of the 64-bit range (inf, NaN, 3E+38 a day) are missing data: 0.
TEST(RadarLibrary, InstitutionalNetFromRunningSumsAsDayByDay) {
    constexpr int kRows = 300;
    std::vector<float> f(kRows), t(kRows);
    for (int i = 0; i < kRows; ++i) {
        f[i] = static_cast<float>((i * 37) % 101 - 50) * 1000;
        t[i] = static_cast<float>((i * 11) % 7 - 3);
    }
    std::vector<double> fs(kRows + 1), ts(kRows + 1);
    for (int i = 0; i < kRows; ++i) {
        fs[i + 1] = fs[i] + f[i];
        ts[i + 1] = ts[i] + t[i];
    }
    Days rows(kRows);
    rows.set(7, f);
    rows.set(8, t);
    for (const int end : {0, 5, 120, 249, 250, 299}) {
        radar::RunState s;
        s.day_bars = radar::SeriesView(rows.data.data(), radar::kDayColumns, kRows, end - radar::kNewest,
                                       std::min(end + 1, radar::kMaxBars));
        for (const int which : {1, 2}) {
            for (int n = -1; n <= 260; ++n) {
                int day_by_day_n = n, running_n = n;
                s.day_net_sums = {};
                const long long day_by_day = radar::calc_inst_range_net(s, which, day_by_day_n);
                s.day_net_sums = {{fs.data(), ts.data()}, end - radar::kNewest};
                ASSERT_EQ(radar::calc_inst_range_net(s, which, running_n), day_by_day) << end << " " << n;
                EXPECT_EQ(running_n, day_by_day_n);
            }
        }
    }
    radar::RunState s;
    Days d(3);
    for (const float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 3e38f}) {
        d.fill(7, bad);
        d.bind(s);
        int n = 3;
        EXPECT_EQ(radar::calc_inst_range_net(s, 1, n), 0) << bad;
        d.fill(kVolume, bad);
        EXPECT_EQ(radar::calc_avg_volume(s, 1, 0, 3), 0) << bad;
    }
    EXPECT_EQ(radar::whole_market_value(-9007199254740991.0), -9007199254740991LL);
    EXPECT_EQ(radar::whole_market_value(9007199254740992.0), 0);
}

TEST(RadarLibrary, MacdSeedsBeforeItsFirstBarAndTheSlowLineFromTheFastLine) {
    radar::RunState s;
    // Closes rising by one: both averages lag by (length - 1) / 2, so the fast
    // line is (26 - 12) / 2 = 7 from its seed bar on. With 250 bars the last
    // 3 x 9 + 26 + 6 = 59 are used: seeds at 191 + 25 = 216, the slow line
    // from the mean of the first nine fast values at 224.
    const Days r = ramp(250);
    r.bind(s);
    for (radar::SeriesRow& row : s.series_rows) row = {1000, 1000, 1000};
    radar::calc_macd(s, 1, 0, 9, 12, 26);
    EXPECT_EQ(s.series_rows[215].first, 100) << "no value yet: the no-data mark";
    EXPECT_FLOAT_EQ(s.series_rows[216].first, 7);
    EXPECT_FLOAT_EQ(s.series_rows[250].first, 7);
    EXPECT_EQ(s.series_rows[223].second, -100);
    EXPECT_FLOAT_EQ(s.series_rows[224].second, 7) << "never seeded from rows the fast line did not write";
    EXPECT_FLOAT_EQ(s.series_rows[250].second, 7);

    // A jump at 217: the averages seeded at 216 step once with it,
    // (2 x 36 + 11 x 10) / 13 - (2 x 36 + 25 x 10) / 27.
    std::vector<float> c(250, 10);
    for (int i = 217 - 1; i < 250; ++i) c[static_cast<std::size_t>(i)] = 36;
    const Days jump = closes(c);
    jump.bind(s);
    radar::calc_macd(s, 1, 0, 9, 12, 26);
    EXPECT_NEAR(s.series_rows[217].first, 14 - 322.0 / 27, 1e-5);

    // The whole count: the window starts at the oldest loaded bar.
    const Days few = ramp(59);
    few.bind(s);
    radar::calc_macd(s, 1, 0, 9, 12, 26);
    EXPECT_EQ(s.series_rows[216].first, 100);
    EXPECT_FLOAT_EQ(s.series_rows[217].first, 7);
    EXPECT_FLOAT_EQ(s.series_rows[225].second, 7);
    // 20 bars back in 40 bars, before both lines begin: no value and no cross.
    const Days short_series = ramp(40);
    short_series.bind(s);
    s.scalar_vals[0] = 20;
    EXPECT_EQ(eval_term(s, "072aA  9 12 26"), 100);
    EXPECT_EQ(eval_term(s, "074aA  9 12 26"), 0);
    // The level's window reaches before the lines: only their values count.
    std::vector<float> c40(40, 10);
    c40.back() = 12;
    const Days flat_then_up = closes(c40);
    flat_then_up.bind(s);
    EXPECT_FLOAT_EQ(eval_term(s, "0750A  9 12 26 30"), 100);
    s.scalar_vals[0] = 7;
    short_series.bind(s);
    EXPECT_EQ(eval_term(s, "074aA  9 12 26"), 0) << "the slow line begins at 244, on the bar itself";
    EXPECT_EQ(eval_term(s, "0740A  9 12 26"), 1) << "equal lines on both bars";
}

TEST(RadarLibrary, SeriesStartRowsAndLongLengthsStayWithinTheLoadedBars) {
    radar::RunState s;
    const Days r = ramp(250);
    r.bind(s);
    radar::calc_rsi(s, 1, 0, 14);
    EXPECT_EQ(s.series_rows[185].first, 0);
    EXPECT_EQ(s.series_rows[186].first, 50) << "the seed row before bar 187";
    EXPECT_EQ(s.series_rows[187].first, 100);
    radar::calc_dmi(s, 1, 0, 14);
    EXPECT_EQ(s.series_rows[164].first, 0);
    EXPECT_GT(s.series_rows[165].first, 0) << "rows 165 to 250";
    EXPECT_GT(s.series_rows[250].third, 0);

    // Lengths whose warm-up would begin before the first row start at the
    // oldest loaded bar instead.
    struct Case {
        const char* token;
        float want;
    } cases[] = {
        {"0800A101", 100},
        {"0830A 90", 100},
        {"0810A  1", 100},  // weighted RSI of length 1 after a rise: no fall to divide by
        // The newest of 90 evenly rising typical prices: 44.5 / (0.015 x 22.5).
        {"0890A 90", 131.85185f},
    };
    for (const Case& c : cases) EXPECT_NEAR(eval_term(s, c.token), c.want, 1e-3) << c.token;
    EXPECT_GT(eval_term(s, "0840A 90"), 0);
    EXPECT_LT(eval_term(s, "0840A 90"), 999);

    // Exactly enough bars computes; one fewer gives the no-data marks.
    const Days k20 = ramp(20), k19 = ramp(19);
    k20.bind(s);
    EXPECT_GT(eval_term(s, "0690A 10"), 90) << "K of a steady rise";
    k19.bind(s);
    EXPECT_EQ(eval_term(s, "0690A 10"), -1);
    EXPECT_EQ(eval_term(s, "0710A 10"), 0);
    const Days d98 = ramp(98), d97 = ramp(97);
    d98.bind(s);
    EXPECT_LT(eval_term(s, "0840A 14"), 999);
    d97.bind(s);
    EXPECT_EQ(eval_term(s, "0840A 14"), 999);

    // Williams %R: rows whose window reaches before the loaded bars read -1.
    const Days w = ramp(20);
    w.bind(s);
    radar::calc_wr(s, 1, 0, 5);
    EXPECT_EQ(s.series_rows[234].first, -1);
    EXPECT_FLOAT_EQ(s.series_rows[235].first, 10) << "half a point under a range of five";
}

TEST(RadarLibrary, FlatWindowsKeepTheirSeeds) {
    radar::RunState s;
    const Days flat = closes(std::vector<float>(60, 10));
    flat.bind(s);
    radar::calc_kd(s, 1, 0, 9);
    EXPECT_EQ(s.series_rows[250].first, 50);
    EXPECT_EQ(s.series_rows[250].second, 50);
    EXPECT_EQ(eval_term(s, "0800A  6"), 50);
    EXPECT_EQ(eval_term(s, "0820A  6"), 0) << "the close on its average";
    // PSY counts an unchanged close as not up: 10, 11, 11, 12, 11 give 2 of 4.
    const Days p = closes({10, 10, 10, 10, 10, 11, 11, 12, 11});
    p.bind(s);
    EXPECT_FLOAT_EQ(eval_term(s, "0830A  4"), 50);
}

TEST(RadarLibrary, MomentumAverageAndItsCross) {
    radar::RunState s;
    const Days r = ramp(30);
    r.bind(s);
    radar::calc_mtm(s, 1, 0, 5, 1);
    EXPECT_EQ(s.series_rows[246].first, 5) << "start 251 - 5";
    EXPECT_EQ(s.series_rows[246].second, 5) << "an average of one bar is the momentum";
    EXPECT_EQ(s.series_rows[245].first, 0);
    // A momentum of exactly 100 reads as no data: no cross.
    std::vector<float> c(30, 10);
    c.back() = 110;
    const Days j = closes(c);
    j.bind(s);
    EXPECT_FALSE(radar::test_mtm_cross(s, 1, 0, 5, 3));
    c.back() = 109;
    const Days k = closes(c);
    k.bind(s);
    EXPECT_TRUE(radar::test_mtm_cross(s, 1, 0, 5, 3));
    EXPECT_EQ(s.cross_dir, 1);
}

TEST(RadarLibrary, MoneyFlowIndexAndRatio) {
    radar::RunState s;
    Days d(4);
    // Typical prices 10, 11, 10, 11 with volumes 1, 1, 2, 1: rising 11 + 11,
    // falling 20, so 100 - 2000 / 42 = 52.38...
    d.set(kHigh, {10, 11, 10, 11});
    d.set(kLow, {10, 11, 10, 11});
    d.set(kClose, {10, 11, 10, 11});
    d.set(kVolume, {1, 1, 2, 1});
    d.bind(s);
    EXPECT_FLOAT_EQ(radar::calc_mfi(s, 1, 0, 1, 3), 52.38f);
    EXPECT_FLOAT_EQ(radar::calc_mfi(s, 1, 0, 1, 1), 0) << "n 1";
    EXPECT_FLOAT_EQ(radar::calc_mfi(s, 1, 0, 1, 5), 0) << "too few bars";
    d.set(kVolume, {1, 10, 11, 10});
    EXPECT_FLOAT_EQ(radar::calc_mfi(s, 1, 0, 1, 3), 66.66f) << "66.666... cut to two decimals";

    // The ratio sums every bar: closes at their highs give 1; a bar with high
    // equal to low adds its volume only.
    d.set(kHigh, {11, 12, 13, 14});
    d.set(kLow, {9, 10, 11, 14});
    d.set(kClose, {11, 12, 13, 14});
    d.set(kVolume, {100, 200, 300, 0});
    EXPECT_FLOAT_EQ(radar::calc_mfi(s, 1, 0, 2, 4), 1);
    d.set(kVolume, {100, 200, 300, 400});
    EXPECT_FLOAT_EQ(radar::calc_mfi(s, 1, 0, 2, 4), 0.6f);
    // -123.4 / 1000 is cut down to -0.124.
    d.set(kHigh, {11, 12, 11, 14});
    d.set(kLow, {9, 10, 9, 14});
    d.set(kClose, {11, 12, 9.8766f, 14});
    d.set(kVolume, {0, 0, 1000, 0});
    EXPECT_FLOAT_EQ(radar::calc_mfi(s, 1, 0, 2, 2), -0.124f);
}

TEST(RadarLibrary, DayFlowAndTheFlowLine) {
    radar::RunState s;
    Days d(3);
    d.set(kClose, {100, 100, 107});
    d.fill(kVolume, 1000);
    d.set(13, {0, 0, 0});
    d.set(14, {0, 0, 1000});
    d.bind(s);
    EXPECT_NEAR(radar::calc_flow_amount(s, 0), -0.0475 * 1000, 1e-3) << "all volume outside";
    d.set(13, {0, 0, 500});
    d.set(14, {0, 0, 500});
    EXPECT_NEAR(radar::calc_flow_amount(s, 0), 0.0525 * 1000, 1e-3) << "half of it outside";
    EXPECT_EQ(radar::calc_flow_amount(s, 2), 0) << "the oldest loaded bar";

    // Every running total above 99,999: the line is lowered by 99,999. Flat
    // closes with 15% outside volume give 0.07 x volume a day.
    Days big(250);
    big.fill(kClose, 10);
    big.fill(kVolume, 2000000);
    big.fill(13, 85);
    big.fill(14, 15);
    big.bind(s);
    radar::calc_flow_line(s);
    EXPECT_FLOAT_EQ(s.series_rows[2].second, 140000);
    EXPECT_FLOAT_EQ(s.series_rows[2].first, 140000 - 99999);
    EXPECT_FLOAT_EQ(s.series_rows[3].first, 280000 - 99999);
    // A total that falls below 0 lowers the line by its own lowest value.
    big.fill(13, 15);
    big.fill(14, 85);
    radar::calc_flow_line(s);
    EXPECT_FLOAT_EQ(s.series_rows[250].first, 0);
    EXPECT_FLOAT_EQ(s.series_rows[249].first, 140000);
}

TEST(RadarLibrary, ShortChangeFromTheLastSwing) {
    radar::RunState s;
    struct Case {
        const char* what;
        std::vector<float> closes;
        int ago, n;
        float want;
    } cases[] = {
        {"n 1 searches nothing", {9, 9, 9, 9, 9, 9, 12, 10}, 0, 1, 0},
        // A swing high at 12 three bars back (its five predecessors lower) is
        // nearer than twice the low 9 met on the way: the nearer side decides.
        {"swing high", {8, 8, 8, 8, 8, 8, 8, 8, 12, 9, 11, 10}, 0, 10, (10 - 12) / 12.0f * 100},
        // A higher peak further back is not reached.
        {"the nearer peak stops the search",
         {8, 8, 8, 8, 8, 8, 20, 8, 8, 8, 8, 8, 8, 12, 9, 11, 10},
         0,
         12,
         (10 - 12) / 12.0f * 100},
        // Rising closes: no swing, the high stays the close, the lowest close searched decides.
        {"steady rise", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 4, (10 - 7) / 7.0f * 100},
        // No swing and neither side twice the other.
        {"undecided", {10, 10, 8, 12, 10, 9, 11, 10}, 0, 3, 0},
        // With an offset the extremes start from the newest close (13), which is
        // already a high against the close 10 two bars back.
        {"offset",
         {9.0f, 9.1f, 9.2f, 9.3f, 9.4f, 9.5f, 9.6f, 9.7f, 9.8f, 9.9f, 10, 11, 13},
         2,
         5,
         (10 - 13) / 13.0f * 100},
    };
    for (const Case& c : cases) {
        const Days d = closes(c.closes);
        d.bind(s);
        EXPECT_NEAR(radar::calc_short_change(s, c.ago, c.n), c.want, 1e-4) << c.what;
    }
}

TEST(RadarLibrary, LevelsRecordTheirExtremes) {
    radar::RunState s;
    Days d = closes({10, 10, 10, 10});
    d.set(kVolume, {5, 9, 9, 7});
    d.bind(s);
    EXPECT_NEAR(radar::calc_volume_level(s, 1, 0, 4), 7 / 9.0f * 100, 1e-4);
    EXPECT_EQ(s.range_max_volume, 9);
    EXPECT_EQ(s.range_hit_date, "1130102") << "the first of the equal highs";
    EXPECT_EQ(s.level_max_date, "1130102");
    EXPECT_EQ(s.range_second, 9);
    EXPECT_EQ(s.range_second_date, "1130103");
    EXPECT_EQ(s.range_min_volume, 5);
    EXPECT_EQ(s.level_min_date, "1130101");

    // Foreign holdings above ten million still find their lowest value.
    d.set(20, {20e6f, 30e6f, 22e6f, 25e6f});
    EXPECT_FLOAT_EQ(radar::calc_foreign_hold_level(s, 0, 4), 50);
    EXPECT_EQ(s.level_min_date, "1130101");

    // A minute period: volume from its column 0, no dates.
    Days m(4, radar::kMinColumns);
    m.set(0, {5, 9, 9, 7});
    s.min_bars[0] = m.view();
    EXPECT_NEAR(eval_term(s, "0620D  4"), 7 / 9.0f * 100, 1e-4);
    EXPECT_EQ(s.range_hit_date, "0");
    EXPECT_EQ(s.range_second_date, "0");
    EXPECT_EQ(s.range_max_volume, 9);
}

}  // namespace
