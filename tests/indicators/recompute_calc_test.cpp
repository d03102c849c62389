#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <tuple>

#include <gtest/gtest.h>

#include "indicators/recompute_calc.h"
#include "indicators/single.h"
#include "rc_fixture.h"

namespace ind {
namespace {

using test::DayFixture;

TEST(RecomputeKd, FlatBarsKeepTheSeeds) {
    // n = 9 with exactly 10 days: only slot 150 is computed; flat windows keep 50.
    DayFixture ten(10);
    const auto kd = rc_kd(ten.stock(), 9);
    ASSERT_TRUE(kd);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kd->k[i], 50.0f);
        EXPECT_EQ(kd->d[i], 50.0f);
    }
    // n days or fewer: no result.
    EXPECT_FALSE(rc_kd(DayFixture(9).stock(), 9));

    DayFixture long_flat(200);
    ASSERT_TRUE(rc_kd(long_flat.stock(), 9));
    EXPECT_EQ(rc_kd(long_flat.stock(), 9)->k[0], 50.0f);
    // Nothing moved: W%R and RSI stay neutral, never at a screening extreme.
    EXPECT_EQ(rc_wr(long_flat.stock(), 20), 50.0f);
    EXPECT_EQ(rc_rsi(long_flat.stock(), 6), 50.0f);
}

TEST(RecomputeKd, TenDaysComputeOnlyToday) {
    // Days 1..10 in slots 141..150: high 10+i, low 5+i, close 8+i. The window
    // of slot 150 is slots 142..150: high 20, low 7, close 18.
    DayFixture f(10);
    for (int i = 1; i <= 10; ++i) f.set_bar(140 + i, 8.0f + i, 10.0f + i, 5.0f + i, 8.0f + i);
    const auto kd = rc_kd(f.stock(), 9);
    ASSERT_TRUE(kd);
    const double rsv = 11.0 / 13.0 * 100;
    const double k = (2 * 50 + rsv) / 3;
    EXPECT_NEAR(kd->k[0], k, 1e-4);
    EXPECT_NEAR(kd->d[0], (2 * 50 + k) / 3, 1e-4);
    EXPECT_EQ(kd->k[1], 50.0f);
    EXPECT_EQ(kd->d[1], 50.0f);
    EXPECT_EQ(kd->k[2], 50.0f);
}

TEST(RecomputeKd, StartsAt145Minus4n) {
    // With n = 9 the first computed slot is 109, whose window starts at 101.
    // On flat bars a high of 500 in that window gives an RSV of 0 once; the
    // flat windows after it keep K.
    DayFixture outside(200);
    outside.set_bar(100, 10, 500, 10, 10);
    EXPECT_EQ(rc_kd(outside.stock(), 9)->k[0], 50.0f);

    DayFixture inside(200);
    inside.set_bar(101, 10, 500, 10, 10);
    const RcKd kd = *rc_kd(inside.stock(), 9);
    EXPECT_NEAR(kd.k[0], 100.0 / 3, 1e-4);
    EXPECT_NEAR(kd.d[0], (2 * 50 + 100.0 / 3) / 3, 1e-4);
}

TEST(RecomputeMacd, RampGivesHalfThePeriodGap) {
    // On closes rising by 1 a day every average lags by (n - 1) / 2, so DIF
    // is (26 - 13) / 2 and the signal line equals it; all exact in float.
    DayFixture f(200);
    f.set_closes([](int t) { return 100 + t; });
    const auto m = rc_macd(f.stock(), 9, 13, 26);
    ASSERT_TRUE(m);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m->dif[i], 6.5f);
        EXPECT_EQ(m->macd[i], 6.5f);
        EXPECT_EQ(m->osc[i], 0.0f);
    }
}

// The same recurrences in double precision.
struct MacdRef {
    double dif[151] = {}, macd[151] = {};
};
MacdRef macd_reference(const DayFixture& f, int p, int fa, int sl) {
    MacdRef r;
    auto c = [&](int t) { return double(f.day.close[f.index(t)]); };
    const int s0 = 138 - p;
    double fast = 0, slow = 0;
    for (int t = s0 - fa + 1; t <= s0; ++t) fast += c(t);
    for (int t = s0 - sl + 1; t <= s0; ++t) slow += c(t);
    fast /= fa;
    slow /= sl;
    r.dif[s0] = fast - slow;
    for (int t = s0 + 1; t <= 150; ++t) {
        fast = fast + 2.0 / (fa + 1) * (c(t) - fast);
        slow = slow + 2.0 / (sl + 1) * (c(t) - slow);
        r.dif[t] = fast - slow;
    }
    double sum = 0;
    for (int t = s0; t <= 137; ++t) sum += r.dif[t];
    r.macd[137] = sum / p;
    for (int t = 138; t <= 150; ++t) r.macd[t] = r.macd[t - 1] + 2.0 / (p + 1) * (r.dif[t] - r.macd[t - 1]);
    return r;
}

TEST(RecomputeMacd, MatchesADoublePrecisionReference) {
    std::mt19937 rng(11);
    std::normal_distribution<double> step(0, 1.5);
    DayFixture f(300);
    double p = 80;
    f.set_closes([&](int) { return p = std::max(5.0, p + step(rng)); });

    for (auto [sig, fa, sl] : {std::tuple{9, 13, 26}, std::tuple{9, 12, 26}, std::tuple{5, 30, 10}}) {
        const auto m = rc_macd(f.stock(), sig, fa, sl);
        ASSERT_TRUE(m);
        const MacdRef r = macd_reference(f, sig, fa, sl);
        for (int i = 0; i < 3; ++i) {
            const int t = 150 - i;
            EXPECT_NEAR(m->dif[i], r.dif[t], 2e-3) << sig << "/" << fa << "/" << sl << " slot " << t;
            EXPECT_NEAR(m->macd[i], r.macd[t], 2e-3);
            EXPECT_NEAR(m->osc[i], r.dif[t] - r.macd[t], 2e-3);
        }
    }
}

TEST(RecomputeMacd, NoResultWhenTheSeedsReachBeforeTheFirstDay) {
    // Defaults seed from slot 104: a stock with 47 days starts at slot 104.
    EXPECT_TRUE(rc_macd(DayFixture(47).stock(), 9, 13, 26));
    EXPECT_FALSE(rc_macd(DayFixture(46).stock(), 9, 13, 26));
}

TEST(RecomputeOscillators, HandComputedValues) {
    DayFixture f(60);
    // RSI(6): changes of slots 145..150 are +2 +2 -1 +2 -1 +2: up 8/6, down 2/6.
    const float changes[6] = {2, 2, -1, 2, -1, 2};
    for (int i = 0; i < 6; ++i) f.day.change[f.index(145 + i)] = changes[i];
    EXPECT_NEAR(*rc_rsi(f.stock(), 6), 80.0f, 1e-4);

    // W%R(20) of slot 150: window 131..150 high 14, low 6, close 8.
    f.set_bar(135, 10, 14, 9, 12);
    f.set_bar(140, 10, 11, 6, 7);
    f.set_bar(150, 10, 10.5f, 7.5f, 8);
    EXPECT_NEAR(*rc_wr(f.stock(), 20), 75.0f, 1e-4);

    // BIAS(10): closes 10 except today's 19: average 10.9.
    f.set_bar(140, 10, 10, 10, 10);
    f.set_bar(150, 19, 19, 19, 19);
    EXPECT_NEAR(*rc_bias(f.stock(), 10), (19 - 10.9) / 10.9 * 100, 1e-4);

    // Too few days for the window: no result.
    EXPECT_FALSE(rc_wr(DayFixture(20).stock(), 20));
    EXPECT_TRUE(rc_wr(DayFixture(29).stock(), 20));
    EXPECT_FALSE(rc_rsi(DayFixture(5).stock(), 6));
}

// The recompute RSI as it was computed in its own loop: for each slot
// 141..150 the plain means of the n stored changes ending there.
float stored_change_rsi(const DayFixture& f, int n) {
    const RcStock s = f.stock();
    float rsi = 50.0f;
    for (int t = 141; t <= 150; ++t) {
        float u = 0.0f, dn = 0.0f;
        for (int i = t - n + 1; i <= t; ++i) {
            const float delta = s.at(f.day.change, i);
            if (delta >= 0) u = single(double(u) + delta);
            else dn = single(double(dn) - delta);
        }
        u = single(double(u) / n);
        dn = single(double(dn) / n);
        if (double(u) + dn != 0.0) rsi = single(double(u) / (double(u) + dn) * 100.0);
    }
    return rsi;
}

TEST(RecomputeOscillators, RsiOfStoredChangesMatchesItsOwnLoopBitForBit) {
    std::mt19937 rng(130);
    std::uniform_real_distribution<float> move(-3.0f, 3.0f);
    std::uniform_int_distribution<int> flat(0, 3);
    for (int round = 0; round < 200; ++round) {
        const int days = 12 + round % 150;
        const int n = 1 + round % 14;
        DayFixture f(days);
        // Stored changes that need not match the closes; stretches of 0 make
        // windows without moves, which keep the value before them.
        for (int t = 151 - days; t <= 150; ++t)
            f.day.change[f.index(t)] = flat(rng) == 0 ? 0.0f : std::round(move(rng) * 100) / 100;
        if (round % 5 == 0)
            for (int t = 146; t <= 150; ++t) f.day.change[f.index(t)] = 0.0f;
        const auto r = rc_rsi(f.stock(), n);
        if (days < n + 9) {
            EXPECT_FALSE(r) << "round " << round;
            continue;
        }
        ASSERT_TRUE(r) << "round " << round;
        const float want = stored_change_rsi(f, n);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*r), std::bit_cast<std::uint32_t>(want)) << "round " << round;
    }
}

TEST(RecomputeBias, PositionTopStaysAtZeroWhenEveryBiasIsNegative) {
    // Falling closes: every 10-day bias is negative, the lowest at slot 149.
    DayFixture f(200);
    f.set_closes([](int t) { return t < 150 ? 1000.0 - t : 850.5; });
    auto bias = [&](int t) {
        double sum = 0;
        for (int i = t - 9; i <= t; ++i) sum += f.day.close[f.index(i)];
        const double ma = sum / 10;
        return (f.day.close[f.index(t)] - ma) / ma * 100;
    };
    double lo = 0;
    for (int t = 50; t <= 150; ++t) {
        ASSERT_LT(bias(t), 0);
        lo = std::min(lo, bias(t));
    }
    const double expected = (bias(150) - lo) / (0 - lo) * 100;
    EXPECT_NEAR(*rc_bias_position(f.stock()), expected, 1e-2);
    EXPECT_EQ(rc_bias_pos(f.stock(), 85, 15), -1);
    // Without the 110 days of the range there is no position and no flag.
    EXPECT_FALSE(rc_bias_position(DayFixture(109).stock()));
    EXPECT_EQ(rc_bias_pos(DayFixture(109).stock(), 85, 15), 0);
}

TEST(RecomputeHus, RoundsEachAdditionAndCountsDaysAboveTodaysClose) {
    DayFixture f(160);
    f.set_bar(150, 10, 10, 9, 10);  // today: low below its own close
    f.set_bar(149, 12, 12, 11, 12);
    f.set_bar(148, 10, 10, 10, 10);
    f.set_bar(147, 9, 9, 9, 9);  // below today's close
    auto chips = [&](int slot, float fd, float td, float sd) {
        f.chips.f_diff[f.index(slot)] = fd;
        f.chips.t_diff[f.index(slot)] = td;
        f.chips.s_diff[f.index(slot)] = sd;
    };
    chips(150, 500, 500, 500);
    chips(149, 0.5f, 1.5f, 0);        // 0.5 -> 0, then 1.5 -> 2
    chips(148, 100.4f, 200.1f, -50);  // 100, then 300.1 -> 300; the sale is left out
    chips(147, 1000, 0, 0);
    EXPECT_EQ(rc_hus(f.stock(), 3), 302);
    EXPECT_EQ(rc_hus(f.stock(), 4), 302);
    f.chips.f_diff[f.index(149)] = 2.5f;  // 2.5 -> 2, then 3.5 -> 4
    EXPECT_EQ(rc_hus(f.stock(), 3), 304);
}

TEST(RecomputeMaCross, GoldenDeathAndEqual) {
    // Closes 10; averages of 2 and 4 days.
    DayFixture f(40);
    EXPECT_EQ(rc_ma_cross(f.stock(), 2, 4), "");  // equal on both days: product 0
    f.set_bar(149, 9, 9, 9, 9);
    f.set_bar(150, 12, 12, 12, 12);
    EXPECT_EQ(rc_ma_cross(f.stock(), 2, 4), "G");  // 9.5 < 9.75 yesterday, 10.5 > 10.25 today
    f.set_bar(149, 11, 11, 11, 11);
    f.set_bar(150, 8, 8, 8, 8);
    EXPECT_EQ(rc_ma_cross(f.stock(), 2, 4), "D");
    EXPECT_FALSE(rc_ma_cross(DayFixture(4).stock(), 2, 4));  // ma0 of 4 needs 5 days
}

TEST(RecomputeKd, WeeklyAndMinuteStarts) {
    Bars week;
    for (int i = 0; i < 8; ++i) {
        Bar b;
        b.high = 10.0f + i;
        b.low = 5.0f + i;
        b.close = 9.0f + i;
        week.append(b);
    }
    EXPECT_FALSE(rc_kd_week(week, 9));
    const auto w = rc_kd_week(week, 8);  // bar 8 only: rsv (16 - 5) / (17 - 5)
    ASSERT_TRUE(w);
    EXPECT_NEAR(w->k[0], (100 + 11.0 / 12 * 100) / 3, 1e-4);
    EXPECT_EQ(w->k[1], 50.0f);

    // The 60-minute series decides the start of every period: with five
    // 60-minute bars (f60 = 96) no period gets a result.
    Bars m15;
    for (int i = 0; i < 20; ++i) m15.append(week.at(i % 8));
    EXPECT_FALSE(rc_kd_min(m15, 96, 9));
    EXPECT_TRUE(rc_kd_min(m15, 81, 9));  // first slot 90, window from 82
}

}  // namespace
}  // namespace ind
