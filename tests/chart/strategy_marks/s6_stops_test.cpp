// Strategy 6's position model over flat bars at 100 (99.5 .. 100.5): entries
// marked in yellow, the stop deciding when the next entry of the same side
// can be marked, and the confirmation by J.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chart/strategy_marks/s6_stops.h"
#include "light_fixture.h"

namespace {

using namespace chart::strategy_marks;
using test::LightFixture;

const LightGeometry kGeo{9000, 4000, 1.25, 0, 150, 100, 80};

// The bars that got a mark of this glyph.
std::vector<int> marked(const LightFixture& f, const char* glyph, int first_bar = 100) {
    SigRows rows{};
    LightFixture copy = f;
    const auto marks = strategy6_marks(copy.view(), rows, first_bar, 150, kGeo);
    std::vector<int> bars;
    for (const TriangleMark& m : marks) {
        EXPECT_EQ(m.colour, 0x00FFFF);
        if (m.glyph != glyph) continue;
        for (int b = 0; b <= 150; ++b)
            if (std::lround(kGeo.x(b)) == m.x) bars.push_back(b);
    }
    return bars;
}

// A breakout over the two highs before it with a short upper shadow: long
// with the stop at the open before (100).
void breakout(LightFixture& f, int j) { f.bar(j, 100.2f, 102.2f, 100, 102); }

TEST(Strategy6, ABreakoutIsMarkedOnceUntilTheStopCloses) {
    LightFixture f(151);
    breakout(f, 120);
    breakout(f, 135);
    // Closes at the stop keep the position: the second breakout is not marked.
    EXPECT_EQ(marked(f, "▲"), std::vector<int>{120});
    // A close below the stop ends it: the next breakout is marked again.
    f.bar(128, 100, 100.2f, 99.6f, 99.9f);
    EXPECT_EQ(marked(f, "▲"), (std::vector<int>{120, 135}));
    // The mark stands under the bar's low.
    SigRows rows{};
    const auto marks = strategy6_marks(f.view(), rows, 100, 150, kGeo);
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks[0].y, std::lround(kGeo.y(100) + 50));
}

TEST(Strategy6, BreakoutShadowAndEngulfingBounds) {
    // An upper shadow of 2 % still qualifies when it is shorter than 0.8 x
    // the body below the close.
    LightFixture f(151);
    f.bar(120, 100, 104.5f, 98, 102.5f);  // shadow 2.0 < 0.8 x 4.5
    EXPECT_EQ(marked(f, "▲"), std::vector<int>{120});
    f.bar(120, 100, 104.5f, 100, 102.5f);  // shadow 2.0 > 0.8 x 2.5 and > 1.3 %
    EXPECT_TRUE(marked(f, "▲").empty());

    // A bearish engulfing bar after a rising one (each 1.5 % or more).
    LightFixture e(151);
    e.bar(119, 99, 101, 98.9f, 100.5f);  // (C1 - O1) / C2 = 0.015
    e.bar(120, 101, 101, 98, 98.5f);     // (O - C) / C1 = 2.5 / 100.5
    EXPECT_EQ(marked(e, "▼"), std::vector<int>{120});
}

TEST(Strategy6, AnEntryAgainstJIsCancelledAndLeavesTheModelFlat) {
    // Bars closing at their highs keep K at the top; a breakout bar with a
    // wide range closes low in it and pulls J down: no mark, and the model
    // stays flat, so the next breakout is marked.
    LightFixture f(151);
    for (int k = 0; k < f.size(); ++k) f.bar(k, 99.5f, 100, 99.5f, 100);
    f.bar(120, 100, 109, 90, 101);  // shadow 8 < 0.8 x 11
    breakout(f, 125);
    EXPECT_EQ(marked(f, "▲"), std::vector<int>{125});
}

TEST(Strategy6, TheReplayNeverStartsBeforeItsFirstBar) {
    LightFixture f(40);
    breakout(f, 10);
    SigRows rows{};
    const LightGeometry geo{9000, 4000, 1.25, 0, 39, 100, 80};
    for (const TriangleMark& m : strategy6_marks(f.view(), rows, 1, 39, geo))
        EXPECT_GE(m.x, std::lround(geo.x(kStrategy6FirstBar)));
}

}  // namespace
