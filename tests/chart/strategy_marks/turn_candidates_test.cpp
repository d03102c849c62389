// The traffic light's first pass over small hand-made series: the combine
// rule, the triangle glyphs, when the engine runs, and the candidate rules
// that set, defer and withdraw marks.

#include <gtest/gtest.h>

#include <vector>

#include "chart/strategy_marks/light_state.h"

namespace chart::strategy_marks {
namespace {

struct Flat {
    std::vector<float> o, h, l, c, v;
    explicit Flat(int n) : o(n, 100), h(n, 101), l(n, 99), c(n, 100), v(n, 1000) {}
    void set(int i, float open, float high, float low, float close) {
        o[i] = open, h[i] = high, l[i] = low, c[i] = close;
    }
    ind::ChartBarsView view() const {
        ind::ChartBarsView b;
        b.open = ind::SeriesColumn(o);
        b.high = ind::SeriesColumn(h);
        b.low = ind::SeriesColumn(l);
        b.close = ind::SeriesColumn(c);
        b.volume = ind::SeriesColumn(v);
        b.last_bar = static_cast<int>(c.size()) - 1;
        return b;
    }
};

TEST(LightState, CombineRuleKeepsBothSidesAs8) {
    struct Case {
        int cell, bull, bear;
    };
    for (const Case& k : {Case{0, 1, -1}, Case{1, 1, 8}, Case{-1, 8, -1}, Case{8, 8, 8}}) {
        EXPECT_EQ(add_bull(k.cell), k.bull) << k.cell;
        EXPECT_EQ(add_bear(k.cell), k.bear) << k.cell;
    }
}

TEST(LightState, RepeatedSignalsPrintHollowTriangles) {
    int dir = 0;
    EXPECT_EQ(buy_triangle(dir), "▲");
    EXPECT_EQ(buy_triangle(dir), "△");
    EXPECT_EQ(sell_triangle(dir), "▼");
    EXPECT_EQ(sell_triangle(dir), "▽");
    EXPECT_EQ(buy_triangle(dir), "▲");
    EXPECT_EQ(dir, 1);
    dir = 0;
    EXPECT_EQ(sell_triangle(dir), "▼");  // a first sell is solid too
}

TEST(LightState, RunsOnlyOnDayWeekMonthWithIndexModeOff) {
    EXPECT_TRUE(light_runs(-1, 0, 1));
    EXPECT_TRUE(light_runs(-1, 0, 3));
    EXPECT_FALSE(light_runs(-1, 0, 4));   // minute periods
    EXPECT_FALSE(light_runs(-1, -1, 1));  // index mode
    EXPECT_FALSE(light_runs(0, 0, 1));
}

TEST(TurnCandidates, TopFlagDefersABearMarkToTheNextBar) {
    Flat f(60);
    f.set(51, 100, 100.2f, 99, 99.2f);  // closes 0.8 % lower
    std::vector<int> flags(60, 0);
    flags[50] = 10;  // a top signal on bar 50
    LightRun run(60);
    find_turn_candidates(f.view(), flags, 40, 51, run);
    EXPECT_EQ(run.bear_mark[51], 2);

    LightRun last(60);  // bar 50 as the last bar sets no late mark
    find_turn_candidates(f.view(), flags, 40, 50, last);
    EXPECT_EQ(last.bear_mark[51], 0);

    flags[50] = 11;  // top and bottom together: no late mark
    LightRun both(60);
    find_turn_candidates(f.view(), flags, 40, 51, both);
    EXPECT_EQ(both.bear_mark[51], 0);
}

TEST(TurnCandidates, GapUpBreakoutSetsABullMark) {
    Flat f(60);
    f.set(55, 102, 103.5f, 101.5f, 103);
    LightRun run(60);
    find_turn_candidates(f.view(), std::vector<int>(60, 0), 50, 55, run);
    EXPECT_EQ(run.bull_mark[55], 1);
    EXPECT_EQ(run.turn_state[55], 1);
    EXPECT_EQ(run.bear_mark[55], 0);
}

TEST(TurnCandidates, ThinVolumeWithdrawsTheBreakoutUnlessAGapOf3PercentReinstatesIt) {
    struct Case {
        float close;
        int bull;
    };
    for (const Case& k : {Case{102.8f, 0}, Case{103, 1}}) {
        Flat f(60);
        f.set(55, 102, 103.5f, 101.5f, k.close);
        f.v[55] = 300;  // under 0.45 of both mean volumes
        LightRun run(60);
        find_turn_candidates(f.view(), std::vector<int>(60, 0), 50, 55, run);
        EXPECT_EQ(run.bull_mark[55], k.bull) << k.close;
        EXPECT_EQ(run.turn_state[55], 1) << k.close;
    }
}

TEST(TurnCandidates, StartOfSeriesAndZeroClosesAreNotMet) {
    Flat f(12);
    f.c[3] = 0;  // a zero previous close for bar 4
    LightRun run(12);
    find_turn_candidates(f.view(), std::vector<int>(12, 0), -3, 11, run);
    EXPECT_EQ(run.bull_mark[4], 0);
    EXPECT_EQ(run.bear_mark[4], 0);
    EXPECT_EQ(run.turn_state[0], 0);
}

}  // namespace
}  // namespace chart::strategy_marks
