// The parabolic SAR, money flow, moving-average oscillator, turning-point
// and weekly-trend kernels on small hand-made bars whose results can be
// worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "indicators/mao.h"
#include "indicators/mfi.h"
#include "indicators/sar.h"
#include "indicators/sma.h"
#include "indicators/turn_states.h"
#include "indicators/week_trend.h"

namespace ind {
namespace {

// Bars by row (row 0 holds no bar, as in the chart's tables).
struct Rows {
    std::vector<float> open{0}, high{0}, low{0}, close{0}, change{0}, volume{0};

    void add(float h, float l, float c, float v = 100, float o = -1, float chg = 0) {
        open.push_back(o < 0 ? c : o);
        high.push_back(h);
        low.push_back(l);
        close.push_back(c);
        change.push_back(chg);
        volume.push_back(v);
    }
    int last() const { return static_cast<int>(close.size()) - 1; }
    BarColumns cols() const { return {open, high, low, close, change, volume}; }
};

// ---- SAR

TEST(Sar, ReversalStopAccelerationAndCapAtAnyPriceLevel) {
    // The same bars at their own level and 20,000 higher (above the old
    // 9,999 search start).
    for (const float lift : {0.0f, 20000.0f}) {
        SCOPED_TRACE(lift);
        Rows r;
        const float bars[][3] = {{11, 9, 10},  {12, 10, 11}, {13, 11, 10},  {14, 12, 13},
                                 {15, 13, 14}, {16, 14, 15}, {12, 9.5, 10}, {11, 9, 10}};
        for (const auto& b : bars) r.add(b[0] + lift, b[1] + lift, b[2] + lift);
        const SarSeries s = sar(r.cols(), 3, r.last(), SarParams{3, 0.02f, 0.06f});
        ASSERT_EQ(s.first, 3);
        ASSERT_EQ(s.size(), 7);  // bars 3..8 and the bar after
        // A stop relative to the lift; 0 stays 0 (no stop).
        const auto rel = [&](float v) { return v == 0 ? 0.0f : v - lift; };
        const auto sell = [&](int bar) { return rel(s.stops[static_cast<std::size_t>(bar - 3)].sell); };
        const auto buy = [&](int bar) { return rel(s.stops[static_cast<std::size_t>(bar - 3)].buy); };
        const float tol = lift == 0 ? 1e-4f : 1e-2f;
        // Closes 10 and 10 over the start window: a rising run from its lowest low.
        EXPECT_EQ(sell(3), 9);
        EXPECT_EQ(buy(3), 0);
        EXPECT_NEAR(sell(4), 9.08, tol);                           // 9 + (13 - 9) x 0.02
        EXPECT_NEAR(sell(5), 9.08 + (14 - 9.08) * 0.04, tol);      // a new high: AF 0.04
        EXPECT_NEAR(sell(6), 9.2768 + (15 - 9.2768) * 0.06, tol);  // 0.06
        // Held at the cap. Bar 7's low crosses that stop: it stays beside the
        // new stop, the highest high of bars 5..7 (not the old extreme point).
        EXPECT_NEAR(sell(7), 9.620192 + (16 - 9.620192) * 0.06, tol);
        EXPECT_EQ(buy(7), 16);
        EXPECT_NEAR(buy(8), 16 - (16 - 9.5) * 0.02, tol);  // the reversal bar kept AF at the step
        EXPECT_EQ(sell(8), 0);
        EXPECT_NEAR(buy(9), 15.87 - (15.87 - 9) * 0.04, tol);  // the next low doubles it
    }
}

TEST(Sar, FallingStartShortHistoryAndPeriod) {
    Rows r;
    r.add(11, 9, 10);
    r.add(12, 10, 11);
    r.add(13, 11, 12);  // the closes rose: a falling run from the highest high
    const SarSeries s = sar(r.cols(), 3, 3, SarParams{3, 0.02f, 0.2f});
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s.stops[0].buy, 13);
    EXPECT_FLOAT_EQ(s.stops[1].buy, 13 - (13 - 11) * 0.02f);
    EXPECT_EQ(sar(r.cols(), 3, 3, SarParams{0, 0.02f, 0.2f}).size(), 0);
    EXPECT_EQ(sar(r.cols(), 5, 9, SarParams{3, 0.02f, 0.2f}).size(), 0);  // past the last bar
}

// ---- MFI

TEST(Mfi, IndexAndRatioCutDownToTheirDecimals) {
    Rows r;
    r.add(1, 1, 1);
    r.add(2, 2, 2, 200);  // typical price up: +400
    r.add(1, 1, 1, 200);  // down: -200 -> 100 - 100/3 = 66.666.. -> 66.66
    r.add(1, 1, 1, 200);  // equal: neither
    const MfiSeries i = mfi(r.cols(), 1, r.last(), MfiParams{.n = 2});
    ASSERT_EQ(i.size(), 4);
    EXPECT_EQ(i.mfi[0], 0);  // bars up to n have no window
    EXPECT_EQ(i.mfi[1], 0);
    EXPECT_FLOAT_EQ(i.mfi[2], 66.66f);
    EXPECT_FLOAT_EQ(i.mfi[3], 0);  // only the fall is left in the window

    Rows q;
    q.add(10, 10, 10);
    q.add(10, 0, 4.383f);  // (2C - H - L) / (H - L) = -0.1234 -> -0.124
    q.add(5, 5, 5);        // H = L: volume only
    q.add(8, 6, 8);        // close at the high: its whole volume
    const MfiParams ratio{.n = 1, .kind = MfiKind::ratio};
    const MfiSeries m = mfi(q.cols(), 2, q.last(), ratio);
    EXPECT_FLOAT_EQ(m.mfi[0], -0.124f);
    EXPECT_EQ(m.mfi[1], 0);
    EXPECT_EQ(m.mfi[2], 1);
    EXPECT_FLOAT_EQ(mfi(q.cols(), 4, 4, MfiParams{.n = 2, .kind = MfiKind::ratio}).mfi[0], 0.5f);
}

TEST(Mfi, FlatWindowsNoVolumeAndBadPeriod) {
    Rows r;
    for (int i = 0; i < 6; ++i) r.add(5, 5, 5, i < 3 ? 0 : 100);
    EXPECT_EQ(mfi(r.cols(), 6, 6, MfiParams{.n = 3}).mfi[0], 50);  // no flow either way
    EXPECT_EQ(mfi(r.cols(), 5, 5, MfiParams{.n = 3, .kind = MfiKind::ratio}).mfi[0], 0);
    EXPECT_EQ(mfi(r.cols(), 3, 3, MfiParams{.n = 2, .kind = MfiKind::ratio}).mfi[0], 0);  // no volume
    EXPECT_EQ(mfi(r.cols(), 1, 6, MfiParams{.n = 0}).size(), 0);
}

// ---- MAO

TEST(Mao, LinesAreTheDifferencesOfTheirMeans) {
    Rows r;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> c(20, 30);
    for (int i = 0; i < 80; ++i) {
        const float x = c(rng);
        r.add(x + 1, x - 1, x);
    }
    const MaoParams p{{3, 6, 10, 5, 8, 30}};  // a short period above its long one is allowed
    const MaoSeries m = mao(r.cols(), 30, r.last(), p);
    ASSERT_EQ(m.first, 30);
    ASSERT_EQ(m.size(), r.last() - 29);
    for (std::size_t k = 0; k < 3; ++k) {
        const auto fast = sma(r.close, 30, r.last(), SmaParams{.n = p.period[2 * k]});
        const auto slow = sma(r.close, 30, r.last(), SmaParams{.n = p.period[2 * k + 1]});
        for (std::size_t i = 0; i < fast.size(); ++i)
            EXPECT_EQ(m.line[k][i], static_cast<float>(double(fast[i]) - slow[i])) << k << " " << i;
    }
    // The first bar's window is the whole history from bar 1 at most.
    EXPECT_EQ(mao(r.cols(), 1, r.last(), p).first, 29);
    EXPECT_EQ(mao(r.cols(), 30, r.last(), MaoParams{{5, 0, 10, 20, 20, 30}}).size(), 0);
}

// ---- turning points

TEST(TurnStates, HoldContinuesOnlyAState) {
    EXPECT_EQ(turn_state(TurnAnswer::hold, 0), 0);
    EXPECT_EQ(turn_state(TurnAnswer::hold, 1), 1);
    EXPECT_EQ(turn_state(TurnAnswer::hold, -1), -1);
    EXPECT_EQ(turn_state(TurnAnswer::hold, 50), 0);
    EXPECT_EQ(turn_state(TurnAnswer::bear, 1), -1);
}

TEST(TurnStates, ShortLineRatioRuleAndFlatWindows) {
    // A suspended stock (highs and lows at 101: flat windows, dJ = 0); the
    // closes and the change column move.
    Rows r;
    for (int i = 1; i <= 11; ++i) r.add(101, 101, 101);
    struct Bar {
        float close, change, state;
    };
    const Bar bars[] = {
        {101, 1, 0},      // 1 / 101 is below 1 %: no state
        {101, 1.02f, 1},  // 1.02 / 101 reaches it
        {101, 0, 1},      // a flat window keeps a bullish state
        {99, -2, -1},     // below the close two bars back and down 2 %: never the rise test
        {99, 0, -1},      // a flat window keeps a bearish state
    };
    for (const Bar& b : bars) r.add(101, 101, b.close, 100, 101, b.change);
    const TurnSeries s = turn_short_line(r.cols(), 12, r.last());
    ASSERT_EQ(s.first, 12);
    ASSERT_EQ(s.size(), 5);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(s.state[i], bars[i].state) << i;
}

TEST(TurnStates, MediumLineFirstBarComparesWith50) {
    for (const float chg : {0.0f, 5.0f}) {
        Rows r;
        for (int i = 1; i <= 12; ++i) r.add(101, 99, 100);
        r.add(106, 99, 100 + chg, 100, 100, chg);
        const TurnSeries s = turn_medium_line(r.cols(), r.last(), r.last());
        ASSERT_EQ(s.size(), 1);
        // M is far below 50: bearish, unless the bar rose more than 4 %.
        EXPECT_EQ(s.state[0], chg > 4 ? 1 : -1) << chg;
    }
}

TEST(TurnStates, LongLineTurnsOnASlopeAboveClosePer1700WhenConfirmed) {
    // Flat at 170 (T = 0.1): the first bar meets DIF 0 against 50 and is
    // bearish; flat bars keep it. Then a close of 175 raises DIF by 0.43: a
    // rise of 5 (2.9 %) with a higher high confirms the turn; a change of
    // 0.5 (0.29 %) does not.
    for (const float chg : {5.0f, 0.5f}) {
        Rows r;
        for (int i = 1; i <= 30; ++i) r.add(170, 170, 170);
        r.add(176, 170, 175, 100, 170, chg);
        const TurnSeries s = turn_long_line(r.cols(), 1, r.last());
        ASSERT_EQ(s.first, 20);
        ASSERT_EQ(s.size(), 12);
        for (int i = 0; i < 11; ++i) EXPECT_EQ(s.state[static_cast<std::size_t>(i)], -1) << i;
        EXPECT_EQ(s.state.back(), chg > 1 ? 1 : -1) << chg;
    }
    // Fewer bars than the seed window: the one bar at the end is decided.
    Rows few;
    for (int i = 1; i <= 8; ++i) few.add(170, 170, 170);
    const TurnSeries s = turn_long_line(few.cols(), 1, few.last());
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s.first, 8);
    EXPECT_EQ(s.state[0], -1);
}

// ---- weekly trend

struct Weeks {
    std::vector<float> date{0}, open{0}, high{0}, low{0}, close{0};
    void add(float o, float h, float l, float c) {
        date.push_back(static_cast<float>(1130000 + date.size()));
        open.push_back(o);
        high.push_back(h);
        low.push_back(l);
        close.push_back(c);
    }
    WeekColumns cols() const { return {date, open, high, low, close, static_cast<int>(close.size()) - 1}; }
};

TEST(WeekTrend, RisingTrailingStop) {
    // Weeks 1..40 flat (open 100, high 102, low 99, close 101); a trend from
    // week 25 starts with a stop of 0.99 x 99, then 99 itself.
    const auto flat = [] {
        Weeks w;
        for (int i = 1; i <= 40; ++i) w.add(100, 102, 99, 101);
        return w;
    };
    struct Case {
        const char* what;
        int week;
        float open, high, low, close;
        int end;
    };
    const Case cases[] = {
        {"week p+1 under 0.99 x low(p)", 26, 100, 102, 97, 97.9f, 26},
        {"week p+1 between 0.99 x low and low", 26, 100, 102, 98, 98.5f, 41},
        {"week p+2 under low(p)", 27, 100, 102, 98, 98.9f, 27},
        {"week p+6 under the stop, its low reaching the open before", 31, 100, 102, 96, 96.5f, 31},
        {"week p+6 under the stop, its low above the open before", 31, 100.5f, 102, 100.2f, 96.5f, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Weeks w = flat();
        const auto k = static_cast<std::size_t>(c.week);
        w.open[k] = c.open, w.high[k] = c.high, w.low[k] = c.low, w.close[k] = c.close;
        EXPECT_EQ(find_up_trend_end(w.cols(), 25), c.end);
    }
    // A new best close of 105 puts the stop at 0.965 x 105 = 101.325, within
    // 0.9925..1.012 of the 20-week mean 101.2: it snaps to 0.9925 x 101.2 =
    // 100.441, so a close of 100.9 a week later holds and one of 100.4 ends.
    for (const float close : {100.9f, 100.4f}) {
        Weeks w = flat();
        w.high[33] = 106, w.close[33] = 105;
        w.low[34] = 99, w.close[34] = close;
        EXPECT_EQ(find_up_trend_end(w.cols(), 25), close > 100.441f ? 41 : 34) << close;
    }
}

TEST(WeekTrend, FallingTrailingStop) {
    Weeks w;
    for (int i = 1; i <= 40; ++i) w.add(100, 102, 99, 101);
    EXPECT_EQ(find_down_trend_end(w.cols(), 25), 41);  // 101 never passes 1.01 x 102
    w.close[26] = 103.1f;                              // above 103.02
    EXPECT_EQ(find_down_trend_end(w.cols(), 25), 26);
    w.close[26] = 102.5f, w.close[28] = 102.5f;  // from week p+2 the stop is high(p)
    EXPECT_EQ(find_down_trend_end(w.cols(), 25), 28);
}

TEST(WeekTrend, TurnListOverShortAndLongHistories) {
    Weeks none;
    EXPECT_TRUE(trend_turns(none.cols()).empty());
    // 30 rising weeks: fewer than the old 105, still segmented.
    Weeks up;
    for (int i = 1; i <= 30; ++i) up.add(100 + i, 102 + i, 99 + i, 101 + i);
    const auto t = trend_turns(up.cols());
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front().dir, 0);
    EXPECT_EQ(t.back().end_date, up.date.back());
    EXPECT_EQ(t.back().dir, 1);
    // 400 random weeks: at most 100 entries, end dates in order, the last
    // entry ending at the last week.
    Weeks walk;
    std::mt19937 rng(3);
    std::normal_distribution<double> step(0, 3);
    double c = 100;
    for (int i = 0; i < 400; ++i) {
        const double o = c;
        c = std::max(5.0, c + step(rng));
        walk.add(float(o), float(std::max(o, c) + 1), float(std::min(o, c) - 1), float(c));
    }
    const auto turns = trend_turns(walk.cols());
    ASSERT_GE(turns.size(), 3u);
    EXPECT_LE(turns.size(), 100u);
    for (std::size_t k = 1; k < turns.size(); ++k) EXPECT_LE(turns[k - 1].end_date, turns[k].end_date);
    EXPECT_EQ(turns.back().end_date, walk.date.back());
}

TEST(WeekTrend, TurnOfABarsDate) {
    const std::vector<TrendTurn> t{{0, 10}, {1, 20}, {-1, 30}};
    struct Case {
        int k;
        float date;
        int want;
    };
    const Case cases[] = {{0, 5, 0}, {0, 10, 0}, {0, 11, 1}, {0, 25, 2}, {1, 35, 1}, {2, 35, 2}};
    for (const Case& c : cases) EXPECT_EQ(trend_turn_of(t, c.k, c.date), c.want) << c.k << " " << c.date;
}

// Two bars far below, then eight bars inside bar 10's range: highs 102
// except the last two at `top`, lows 100.
Rows consolidation(float top) {
    Rows r;
    r.add(50, 40, 45);
    r.add(50, 40, 45);
    for (int b = 3; b <= 10; ++b) r.add(b >= 9 ? top : 102, 100, 101);
    return r;
}

TEST(WeekTrend, ConsolidationNarrownessLimit) {
    // Eight inside bars: hi2 - lo2 may reach 0.0075 x 9 x lo2 = 6.75.
    for (const float top : {106.0f, 107.0f}) {
        Rows r = consolidation(top);
        const auto z = find_consolidations({r.high, r.low, r.close, r.volume}, 1, 10);
        if (top == 106) {
            ASSERT_EQ(z.size(), 1u);
            EXPECT_EQ(z[0].u, 10);
            EXPECT_EQ(z[0].n, 8);
            EXPECT_EQ(z[0].m, 8);
            EXPECT_EQ(z[0].to, 10);  // still running at end_bar
            EXPECT_EQ(z[0].hi3, 102);
            EXPECT_FALSE(z[0].up || z[0].down);
        } else {
            EXPECT_TRUE(z.empty());
        }
    }
    // A breakout bar above hi3 that closes over hi2: the box ends at bar 10
    // and the up arrow shows.
    Rows r = consolidation(106);
    r.add(110, 103, 107);
    const auto z = find_consolidations({r.high, r.low, r.close, r.volume}, 1, 11);
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].to, 10);
    EXPECT_TRUE(z[0].up);
    EXPECT_FALSE(z[0].down);
    // A range of 60 overlapping bars: the walk stops at 50 positions.
    Rows wide;
    for (int b = 1; b <= 60; ++b) wide.add(101, 100, 100.5f);
    const auto w = find_consolidations({wide.high, wide.low, wide.close, wide.volume}, 60, 60);
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(w[0].n, 50);
}

TEST(WeekTrend, VolumeZonesOfHeldHighsAndLows) {
    Rows r;
    for (int b = 1; b <= 80; ++b) r.add(105, 95, 100, b == 75 ? 1000 : 100);
    r.high[75] = 110, r.low[75] = 90;
    const ShownBars shown{r.high, r.low, r.close, r.volume};
    auto z = find_volume_zones(shown, 70, 80);
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].x, 75);
    EXPECT_TRUE(z[0].high_held && z[0].low_held);
    EXPECT_EQ(z[0].high_to, 105);
    EXPECT_EQ(z[0].low_to, 95);
    EXPECT_TRUE(z[0].heavy);  // 1000 > 3 x 145
    // At end_bar: both zones span its own range.
    z = find_volume_zones(shown, 70, 75);
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].high_to, 90);
    EXPECT_EQ(z[0].low_to, 110);
    // Both passed later: no zone.
    r.high[78] = 111, r.low[79] = 89;
    EXPECT_TRUE(find_volume_zones({r.high, r.low, r.close, r.volume}, 70, 80).empty());
}

}  // namespace
}  // namespace ind
