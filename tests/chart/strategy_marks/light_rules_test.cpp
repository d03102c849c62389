// The traffic light's rule groups on small series, each with a rule that
// fires and its near miss: KD signals and the moving average's direction,
// the persisting bearish light, the pending divergence, the drop filters of
// either side, the sharp-move review by period, the strong bands against
// the reference levels, and the signal marks with their star.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "chart/strategy_marks/light_fixture.h"
#include "chart/strategy_marks/light_rules.h"
#include "chart/strategy_marks/light_state.h"
#include "chart/strategy_marks/rule_bar.h"

namespace chart::strategy_marks {
namespace {

using test::LightFixture;

int count_bands(const LightEngine& e, Band b) {
    int n = 0;
    for (const BandBox& x : e.paint.bands) n += x.colour == band_colour(b);
    return n;
}

// Nine falling bars into bar 59 (close 90), then bar 60 closes higher
// below its open: J turns up from the oversold zone. Bar 39's close decides
// the 20-bar mean's last change d = (C59 - C39) / 20.
LightFixture oversold_turn(float close39) {
    LightFixture f(61);
    f.bar(39, close39, close39 + 1, close39 - 1, close39);
    for (int k = 51; k <= 59; ++k) {
        const float c = 99 - (k - 51) * 1.125f;
        f.bar(k, c + 1, c + 3, c - 0.5f, c);
    }
    f.bar(60, 93, 93.5f, 91.5f, 92);
    return f;
}

TEST(LightPersistence, KdTurnNeedsTheAverageToMove) {
    struct Case {
        float close39;
        int bull;
    } cases[] = {{90, 0}, {89, 1}};  // d = 0: no signal; d > 0: a signal
    for (const Case& k : cases) {
        LightFixture f = oversold_turn(k.close39);
        LightEngine e = f.engine(60, 60);
        calc_work_kd(f.rows, bar_columns(f.bars), 60, 9);
        ASSERT_GT(f.rows[kKdRow].val2, f.rows[kKdRow - 1].val2);
        ASSERT_LE(f.rows[kKdRow - 1].val2, 10);
        LightBar b = light_bar(f.bars, 60);
        light_persistence(e, b);
        EXPECT_EQ(e.run.bull_mark[60], k.bull) << k.close39;
        if (k.bull) {
            EXPECT_EQ(e.bull_ref, 91.5f);  // reset to the signal bar's low
        }
    }
}

TEST(LightPersistence, PendingDivergenceIsSettledOnTheNextBar) {
    // Confirmed: the bar closes at or above the previous close and J turned.
    LightFixture f = oversold_turn(90);
    LightEngine e = f.engine(60, 60);
    e.pending_turn = 1;
    LightBar b = light_bar(f.bars, 60);
    light_persistence(e, b);
    EXPECT_EQ(e.run.bull_mark[60], 1);
    EXPECT_EQ(e.bull_ref, 91.5f);
    EXPECT_EQ(e.pending_turn, 0);

    // Dropped: the bar closes lower.
    LightFixture g = oversold_turn(90);
    g.bar(60, 90, 90.2f, 89.6f, 89.8f);
    LightEngine e2 = g.engine(60, 60);
    e2.pending_turn = 1;
    LightBar b2 = light_bar(g.bars, 60);
    light_persistence(e2, b2);
    EXPECT_EQ(e2.run.bull_mark[60], 0);
    EXPECT_EQ(e2.pending_turn, 0);
}

TEST(LightPersistence, BearishLightContinuesUntilThePriceBreaksOut) {
    struct Case {
        const char* what;
        bool sensitive;
        float close, high58;
        int bear, continued_bands;
    } cases[] = {
        {"quiet white bar", false, 100.2f, 100.5f, 1, 1},
        {"above the last high, normal", false, 100.8f, 102, 1, 1},
        {"above the last high, sensitive", true, 100.8f, 102, 0, 0},
        {"above three highs", false, 101, 100.5f, 0, 0},
    };
    for (const Case& k : cases) {
        LightFixture f(61);
        f.bar(58, 100, k.high58, 99.5f, 100);
        f.bar(60, 99.9f, std::max(k.close, 100.5f), 99.6f, k.close);
        LightEngine e = f.engine(60, 60);
        e.sensitive = k.sensitive;
        e.run.bear_mark[59] = 1;
        LightBar b = light_bar(f.bars, 60);
        light_persistence(e, b);
        EXPECT_EQ(e.run.bear_mark[60], k.bear) << k.what;
        EXPECT_EQ(count_bands(e, Band::continued_bear), k.continued_bands) << k.what;
        EXPECT_EQ(e.run.strong_light[60], k.bear ? -1 : 0) << k.what;
    }
}

TEST(LightEntryFilters, DropOfTheBarBeforeWithdrawsBullAlwaysAndBearOnlyOnModestVolume) {
    // Bull: bar 59 fell 6 % (or 5.9 %), bar 60 recovers most of it.
    for (const auto& [close59, bull] : {std::pair{94.0f, 0}, std::pair{94.1f, 1}}) {
        LightFixture f(61);
        f.bar(59, 100, 100.2f, close59 - 0.2f, close59);
        f.bar(60, 95, 99.5f, 94.8f, 99);
        LightEngine e = f.engine(60, 60);
        e.run.bull_mark[59] = e.run.bull_mark[60] = 1;
        LightBar b = light_bar(f.bars, 60);
        light_entry_filters(e, b);
        EXPECT_EQ(e.run.bull_mark[60], bull) << close59;
    }
    // Bear: bar 59 rose 6 %, bar 60 breaks below its low; heavy volume keeps
    // the bear mark.
    for (const auto& [vol, bear] : {std::pair{1000.0f, 0}, std::pair{5000.0f, 1}}) {
        LightFixture f(61);
        f.bar(59, 100, 106.5f, 99.5f, 106);
        f.bar(60, 105, 105.2f, 98.8f, 99, vol);
        LightEngine e = f.engine(60, 60);
        e.run.bear_mark[59] = e.run.bear_mark[60] = 1;
        LightBar b = light_bar(f.bars, 60);
        light_entry_filters(e, b);
        EXPECT_EQ(e.run.bear_mark[60], bear) << vol;
    }
}

TEST(LightContextReview, SharpFallAboveTheBarClearsABeginningBullByPeriod) {
    struct Case {
        int period;
        float close55;  // bar 55 falls from 100
        bool cleared;
    } cases[] = {{1, 95, true}, {2, 95, false}, {2, 92, true}, {3, 92, false}};
    for (const Case& k : cases) {
        LightFixture f(61);
        f.bar(55, 100, 100.5f, k.close55 - 0.5f, k.close55);
        for (int i = 56; i <= 60; ++i) f.bar(i, k.close55, k.close55 + 0.5f, k.close55 - 1.2f, k.close55 + 0.5f);
        LightEngine e = f.engine(60, 60);
        e.period_mode = k.period;
        e.run.turn_state[60] = 1;
        LightBar b = light_bar(f.bars, 60);
        light_context_review(e, b);
        EXPECT_EQ(e.bull_ok == 0, k.cleared) << k.period << " " << k.close55;
    }
}

TEST(LightBands, StrongBullBandHoldsAboveTheReferenceLow) {
    struct Case {
        float close;
        int bull, strong_bull_bands;
    } cases[] = {{100.2f, 1, 1}, {98.9f, 0, 0}};  // at / below the signal bar's low 99
    for (const Case& k : cases) {
        LightFixture f(61);
        f.bar(60, 100, 100.4f, k.close - 0.1f, k.close);
        LightEngine e = f.engine(60, 60);
        e.run.bull_mark[60] = 1;
        e.bull_ref = 99;
        LightBar b = light_bar(f.bars, 60);
        light_bands(e, b);
        EXPECT_EQ(count_bands(e, Band::strong_bull), k.strong_bull_bands) << k.close;
        if (!k.bull) {
            EXPECT_NE(e.run.strong_light[60], 1);
        }
        if (k.bull) {
            EXPECT_EQ(e.run.bull_mark[60], 1);
        }
    }
}

// Flat bars, a breakout at 60 and another at 61, a long upper shadow on
// heavy volume at 62 and a falling bar at 63.
LightFixture breakouts() {
    LightFixture f(64);
    f.bar(40, 100.2f, 100.5f, 99.5f, 100);
    f.bar(60, 100, 102.6f, 99.9f, 102.5f);
    f.bar(61, 102.5f, 105.3f, 102.4f, 105.2f);
    f.bar(62, 105.2f, 110.6f, 105, 105.3f, 3000);
    f.bar(63, 105, 105.1f, 103.9f, 104);
    return f;
}

TEST(LightMarks, BreakoutsPrintTrianglesAndAFallAfterExhaustionAStar) {
    LightFixture f = breakouts();
    LightEngine e = f.engine(40, 63);
    LightMarks m;
    m.star_pending = -1;  // left by an earlier drawing
    LightSteps s;
    s.marks = [&m](LightEngine& eng, LightBar& b) { draw_light_marks(eng, b, m); };
    e.run_light(std::vector<int>(64, 0), s);

    std::vector<std::pair<std::string, long>> printed;
    for (const TriangleMark& t : e.paint.triangles) {
        printed.emplace_back(t.glyph, t.x);
        EXPECT_EQ(t.colour, t.glyph == "★" ? 0xFF00FF : 0xFFFFFF) << t.glyph;
    }
    const auto x = [&](int i) { return std::lround(e.geo.x(i) - 40); };
    const std::vector<std::pair<std::string, long>> want{{"▲", x(60)}, {"△", x(61)}, {"★", x(63)}};
    EXPECT_EQ(printed, want);  // no star on bar 40 from the earlier drawing
    EXPECT_EQ(e.paint.triangles.back().y, std::lround(e.geo.y(105.1f) - 300));
}

TEST(LightMarks, BuyOnTheFirstVisibleBarDrawsNothing) {
    LightFixture f = breakouts();
    LightEngine e = f.engine(60, 60);
    LightMarks m;
    LightSteps s;
    s.marks = [&m](LightEngine& eng, LightBar& b) { draw_light_marks(eng, b, m); };
    e.run_light(std::vector<int>(64, 0), s);
    EXPECT_TRUE(e.paint.triangles.empty());
}

// The body test's condition holds on bar 60 (the close is above three flat
// bodies at 100) but its spread and rise are too small; the two-bar test
// after it sets the candidate, so the bar still gets its triangle.
TEST(LightMarks, CandidateTestsFallThroughToTheOneThatSetsTheSignal) {
    struct Case {
        float open, high, low, close;
        int low57;
        const char* glyph;
        long y_offset;
    } cases[] = {{100, 101.6f, 99.9f, 101.5f, 98, "▲", 150},  // buy: L3 = 98 widens the spread
                 {100, 100.1f, 98.4f, 98.5f, 0, "▼", -300}};  // sell: the fall from H1 reaches 2 %
    for (const Case& k : cases) {
        LightFixture f(61);
        f.bar(40, 100.2f, 100.5f, 99.5f, 100);
        if (k.low57) f.l[57] = static_cast<float>(k.low57);
        f.bar(60, k.open, k.high, k.low, k.close);
        LightEngine e = f.engine(40, 60);
        LightMarks m;
        LightSteps s;
        s.marks = [&m](LightEngine& eng, LightBar& b) { draw_light_marks(eng, b, m); };
        e.run_light(std::vector<int>(61, 0), s);
        ASSERT_EQ(e.paint.triangles.size(), 1u) << k.glyph;
        EXPECT_EQ(e.paint.triangles[0].glyph, k.glyph);
        EXPECT_EQ(e.paint.triangles[0].x, std::lround(e.geo.x(60) - 40));
        const float edge = k.y_offset > 0 ? k.low : k.high;
        EXPECT_EQ(e.paint.triangles[0].y, std::lround(e.geo.y(edge) + k.y_offset)) << k.glyph;
    }
}

}  // namespace
}  // namespace chart::strategy_marks
