// Support and resistance line detection: pivots, thinning, the line tests,
// the three-pivot and long lines with their bounds, terms and captions.

#include <gtest/gtest.h>

#include <vector>

#include "screens/support/sr_fixture.h"
#include "screens/support/sr_lines.h"

namespace {

using namespace screens::support;

// A chart where the arithmetic is exact: bar pitch 100 (so x_E = 9985 and
// slot h's centre is (h - 1) * 100 + 85), prices 0 to 100 with y(p) = 1075 -
// 10 p, and a newest close of 50: the band runs from y 505 to y 645.
ChartGeometry exact_chart() { return *chart_geometry(10150, 1150, 100, 0); }
constexpr float kNewestClose = 50;

float centre(int slot) { return float((slot - 1) * 100 + 85); }

std::vector<float> xs(const PivotList& p) {
    std::vector<float> out;
    for (const Pivot& q : p) out.push_back(q.x);
    return out;
}

TEST(SrGeometry, MapsSlotsAndPricesAndRefusesAnEmptyRange) {
    const ChartGeometry g = exact_chart();
    EXPECT_EQ(g.bar_pitch, 100);
    EXPECT_EQ(g.body_w, 70);
    EXPECT_EQ(g.x_end, 9985);
    EXPECT_EQ(g.X(1), 50);
    EXPECT_EQ(g.y(50), 575);
    EXPECT_FLOAT_EQ(g.price(575), 50);
    // The window's own chart: pitch 103.05, newest centre 10288.
    const ChartGeometry w = *chart_geometry(10455, 6135, 60, 40);
    EXPECT_FLOAT_EQ(w.bar_pitch, 103.05f);
    EXPECT_EQ(w.x_end, 10288);
    EXPECT_FALSE(chart_geometry(10455, 6135, 50, 50));
    EXPECT_FALSE(chart_geometry(10455, 6135, 0, 99999));  // no bar read
}

TEST(SrPivots, EqualNeighboursMakePivotsAndAFlatStretchHasNoLimit) {
    SrBars bars{};
    // Highs fall a little every slot, so only the bumps are high pivots; lows are flat.
    for (int i = 1; i <= 100; ++i) bars[i] = {0, 6, 10 - 0.01f * i, 5, 8, 100, 1070101};
    bars[30][col_high] = 11;
    bars[32][col_high] = 11.5;  // beats slot 30 within three slots
    bars[50][col_high] = 12;
    bars[53][col_high] = 12;  // equal highs three slots apart: both count
    const ChartGeometry g = *chart_geometry(10150, 1150, 12, 5);
    const PivotLists p = find_pivots(bars, 1, g);
    EXPECT_EQ(xs(p.hi_pivots), (std::vector<float>{50, centre(32), centre(50), centre(53), 9985}));
    // Every slot from 4 to 97 has a flat low: 94 pivots between the ends.
    EXPECT_EQ(p.lo_pivots.size(), 96u);
    const SrDetection d = find_sr_lines(bars, 1, g);
    EXPECT_LT(d.pivots.lo_pivots.size(), 96u);
}

TEST(SrPivots, AShortHistoryIsSearchedOverItsOwnBars) {
    SrBars bars{};
    for (int i = 71; i <= 100; ++i) bars[i] = {0, 6, 10 - 0.01f * i, 5, 8, 100, 1070101};
    bars[80][col_high] = 11;
    const ChartGeometry g = *chart_geometry(10150, 1150, 11, 5);
    const PivotLists p = find_pivots(bars, 71, g);
    EXPECT_EQ(xs(p.hi_pivots), (std::vector<float>{float(g.X(71)), centre(80), 9985}));
    EXPECT_EQ(p.lo_pivots.front().y, g.y(5));  // no empty slot counts as a low of 0
    EXPECT_EQ(p.lo_pivots.size(), 2u + (97 - 74 + 1));
}

TEST(SrPivots, ThinningDropsOneOfTwoNearPivotsUnlessThePriceTurns) {
    struct Case {
        const char* name;
        float gap, y3;
        std::vector<float> hi_kept, lo_kept;
    };
    const Case cases[] = {
        {"near, no turn", 200, 350, {50, 1000, 2000, 5000, 9985}, {50, 1000, 2200, 5000, 9985}},
        {"2w + 2 apart is still near", 202, 350, {50, 1000, 2000, 5000, 9985}, {50, 1000, 2202, 5000, 9985}},
        {"2w + 3 apart", 203, 350, {50, 1000, 2000, 2203, 5000, 9985}, {50, 1000, 2000, 2203, 5000, 9985}},
        {"the price turns between them",
         200,
         250,
         {50, 1000, 2000, 2200, 5000, 9985},
         {50, 1000, 2000, 2200, 5000, 9985}},
    };
    for (const Case& c : cases) {
        // y: 400 before entry 2 (300), entry 3 (y3) and entry 4 (300).
        const PivotList list{{50, 500}, {1000, 400}, {2000, 300}, {2000 + c.gap, c.y3}, {5000, 300}, {9985, 600}};
        PivotList hi = list, lo = list;
        thin_pivots(hi, LineKind::resistance, 100);
        thin_pivots(lo, LineKind::support, 100);
        EXPECT_EQ(xs(hi), c.hi_kept) << c.name;
        EXPECT_EQ(xs(lo), c.lo_kept) << c.name;
    }
}

TEST(SrLineTests, APivotBeyondTheLineByMoreThanOnePercentFails) {
    // A flat line at y 600 from entry 1; entry 2 above (resistance) or below (support) it.
    struct Case {
        float y2;
        bool res, sup;
    };
    const Case cases[] = {{594, true, true}, {593.9f, false, true}, {606, true, true}, {606.1f, true, false}};
    for (const Case& c : cases) {
        const PivotList p{{50, 700}, {1000, 600}, {2000, c.y2}, {9985, 100}};
        EXPECT_EQ(chk_res_line(p, 1, 3, 0), c.res) << c.y2;
        EXPECT_EQ(chk_sup_line(p, 1, 3, 0), c.sup) << c.y2;
    }
    // The extended tests also look at the entry before the anchor.
    const PivotList before{{50, 593.9f}, {1000, 600}, {2000, 600}, {9985, 100}};
    EXPECT_TRUE(chk_res_line(before, 1, 3, 0));
    EXPECT_FALSE(chk_res_line_ext(before, 1, 3, 0));
    const PivotList below{{50, 606.1f}, {1000, 600}, {2000, 600}, {9985, 700}};
    EXPECT_FALSE(chk_sup_line_ext(below, 1, 3, 0));
}

// Resistance pivots: the oldest bar, the given pivots, a newest bar far below.
PivotLists resistance(std::vector<Pivot> pivots) {
    PivotLists p;
    p.hi_pivots.push_back({50, 1000});
    p.hi_pivots.insert(p.hi_pivots.end(), pivots.begin(), pivots.end());
    p.hi_pivots.push_back({9985, 1100});
    p.lo_pivots = {{50, 1100}, {9985, 1100}};
    return p;
}

TEST(SrLines, ThreePivotLinesKeepTheirBounds) {
    // Pivots within 22w of each other, so no long line joins in.
    struct Case {
        const char* name;
        std::vector<Pivot> pivots;
        std::size_t lines;
    };
    const Case cases[] = {
        {"anchors 2w apart", {{1085, 600}, {1285, 600}, {3085, 600}}, 0},
        {"anchors just over 2w apart", {{1085, 600}, {1286, 600}, {3085, 600}}, 1},
        {"confirming pivot 2w after the anchor", {{1085, 600}, {2885, 600}, {3085, 600}}, 0},
        {"deviation exactly 0.015 confirms", {{1085, 591}, {2085, 591}, {3085, 600}}, 1},
        {"deviation above 0.015", {{1085, 590.5f}, {2085, 590.5f}, {3085, 600}}, 0},
        {"price at 114 % of the newest close", {{1085, 505}, {2085, 505}, {3085, 505}}, 0},
        {"just under 114 %", {{1085, 506}, {2085, 506}, {3085, 506}}, 1},
        {"price at 86 %", {{1085, 645}, {2085, 645}, {3085, 645}}, 0},
        {"just over 86 %", {{1085, 644}, {2085, 644}, {3085, 644}}, 1},
    };
    for (const Case& c : cases) {
        const SrDetection d = detect_lines(resistance(c.pivots), exact_chart(), kNewestClose);
        EXPECT_EQ(d.lines.size(), c.lines) << c.name;
    }
}

TEST(SrLines, LongLinesNeedMoreThan22PitchesAndNoFarSpanNearTheEnd) {
    struct Case {
        const char* name;
        float first, second;
        std::size_t lines;
    };
    const Case cases[] = {
        {"span 22w", 1085, 3285, 0},
        {"span just over 22w", 1085, 3286, 1},
        {"span over 60w ending within 8w of the newest bar", 1085, 9300, 0},
        {"span 60w or less ending there", 3400, 9300, 1},
        {"span over 60w ending earlier", 1085, 7100, 1},
    };
    for (const Case& c : cases) {
        const SrDetection d = detect_lines(resistance({{c.first, 600}, {c.second, 600}}), exact_chart(), kNewestClose);
        EXPECT_EQ(d.lines.size(), c.lines) << c.name;
    }
}

TEST(SrLines, TheFirstAnchorsBarSetsTheTerm) {
    struct Case {
        int slot;
        Term term;
    };
    const Case cases[] = {
        {71, Term::short_term}, {70, Term::medium_term}, {41, Term::medium_term}, {40, Term::long_term}};
    for (const Case& c : cases) {
        const SrDetection d =
            detect_lines(resistance({{centre(c.slot), 600}, {centre(c.slot + 25), 600}}), exact_chart(), kNewestClose);
        ASSERT_EQ(d.lines.size(), 1u) << c.slot;
        EXPECT_EQ(d.lines[0].anchor_bar, c.slot);
        EXPECT_EQ(d.lines[0].term, c.term) << c.slot;
        EXPECT_FLOAT_EQ(d.lines[0].price, 47.5f);
    }
}

TEST(SrLines, TheFixtureFindsItsResistanceAt50ByTerm) {
    const SrBars bars = sr_test::peak_bars();
    const ChartGeometry g = *chart_geometry(10455, 6135, 50, 40.4f);
    const SrDetection d = find_sr_lines(bars, 1, g);
    constexpr int res = static_cast<int>(LineKind::resistance);
    // Peaks 20-45-70 as one three-pivot line, 20-45 and 20-70 as long lines: long term.
    EXPECT_EQ(d.prices[res][2].size(), 3u);
    EXPECT_EQ(sr_caption(d.prices[res][2]), " 50");
    // 45-70 as a long line: medium term.
    EXPECT_EQ(sr_caption(d.prices[res][1]), " 50");
    EXPECT_EQ(sr_caption(d.prices[res][0]), "");
}

TEST(SrCaption, SortsDropsRepeatsAndJoinsWithIdeographicSpaces) {
    struct Case {
        std::vector<float> prices;
        const char* caption;
    };
    const Case cases[] = {
        {{}, ""},
        {{52.3f, 50.1f, 52.3f}, " 50.1\u300052.3"},
        {{100, 9.75f}, " 9.75\u3000100"},
        {{0, 12.5f}, " 12.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(sr_caption(c.prices), c.caption);
}

}  // namespace
