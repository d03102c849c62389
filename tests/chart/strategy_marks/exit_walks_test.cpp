// The exit walks: the trailing factor and the snap to the 20-bar mean as
// tables, walks over small series (start, first bar, early and late phase,
// prices above 9999), the warning tests and the exit list's bound.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chart/chart_state.h"
#include "chart/strategy_marks/exit_walks.h"
#include "light_fixture.h"

namespace {

using namespace chart::strategy_marks;
using test::LightFixture;

TEST(ExitWalk, TrailingFactorWithinItsLimits) {
    struct Case {
        const char* name;
        bool up;
        float g;
        ExitMember member;
        bool long_periods;
        float expect;
    };
    const Case cases[] = {
        {"below 4 %", true, 0.039f, ExitMember::strategy, false, 0.975f},
        {"exactly 4 % already slides", true, 0.04f, ExitMember::strategy, false, 0.975f},
        {"60 % on day bars raised to 0.95", true, 0.6f, ExitMember::strategy, false, 0.95f},
        {"60 % on week bars kept at 0.891", true, 0.6f, ExitMember::strategy, true, 0.891f},
        {"60 %, caller's level, day", true, 0.6f, ExitMember::caller_level, false, 0.95f},
        {"60 %, caller's level, week: 0.863 raised to 0.89", true, 0.6f, ExitMember::caller_level, true, 0.89f},
        {"short below 4 %", false, 0.02f, ExitMember::strategy, false, 1.025f},
        {"short 60 %, day: capped at 1.05", false, 0.6f, ExitMember::strategy, false, 1.05f},
        {"short 60 %, week: 1.109", false, 0.6f, ExitMember::strategy, true, 1.109f},
    };
    for (const Case& c : cases) EXPECT_NEAR(exit_factor(c.up, c.g, c.member, c.long_periods), c.expect, 1e-6) << c.name;
}

TEST(ExitWalk, LevelsNearTheMeanSnapToIt) {
    EXPECT_FLOAT_EQ(snap_to_mean(true, 100.5f, 100), 99.25f);
    EXPECT_FLOAT_EQ(snap_to_mean(true, 101.5f, 100), 101.5f);
    EXPECT_FLOAT_EQ(snap_to_mean(true, 99.25f, 100), 99.25f);
    EXPECT_FLOAT_EQ(snap_to_mean(false, 99, 100), 100.75f);
    EXPECT_FLOAT_EQ(snap_to_mean(false, 98, 100), 98);
}

ExitWalk walk(const LightFixture& f, ExitMember member, int e0, int dir, int end_bar, float level = 0) {
    return walk_exit(
        f.view(), {.member = member, .e0 = e0, .dir = dir, .level = level, .end_bar = end_bar, .long_periods = false});
}

TEST(ExitWalk, EntryOnTheLastVisibleBarOnlyStarts) {
    LightFixture f(60);
    const ExitWalk w = walk(f, ExitMember::strategy, 50, 1, 50);
    ASSERT_EQ(w.levels.size(), 1u);
    EXPECT_FLOAT_EQ(w.levels[0], 0.99f * 99.5f);
    EXPECT_EQ(w.end, 51);
    EXPECT_FLOAT_EQ(w.last_level, 0.99f * 99.5f);
    EXPECT_FLOAT_EQ(walk(f, ExitMember::strategy, 50, -1, 50).last_level, static_cast<float>(1.01 * 100.5f));
    EXPECT_TRUE(walk(f, ExitMember::strategy, 50, 0, 55).levels.empty()) << "no side";
}

TEST(ExitWalk, TheFirstBarAfterTheEntry) {
    LightFixture f(60);
    f.bar(41, 99, 99.2f, 98.4f, 98.5f);  // below 0.99 x 99.5 = 98.505
    // The strategy member's long walk does not test it; its level becomes the entry's low.
    const ExitWalk s = walk(f, ExitMember::strategy, 40, 1, 45);
    EXPECT_GE(s.levels.size(), 2u);
    EXPECT_FLOAT_EQ(s.levels[1], 99.5f);
    EXPECT_EQ(s.end, 46);
    // The caller-level member ends there.
    EXPECT_EQ(walk(f, ExitMember::caller_level, 40, 1, 45, 98.505f).end, 41);
    // A short walk of either member ends at a close above its level.
    f.bar(41, 101, 101.8f, 100.8f, 101.6f);
    EXPECT_EQ(walk(f, ExitMember::strategy, 40, -1, 45).end, 41);
    EXPECT_EQ(walk(f, ExitMember::caller_level, 40, -1, 45, 101).end, 41);
}

TEST(ExitWalk, ALongWalkRatchetsUpAndEndsAtTheBreak) {
    // Flat bars to 40, then a climb of 2 a bar from bar 41; bar 55 falls away.
    LightFixture f(70);
    for (int k = 41; k <= 54; ++k) {
        const float c = 100.0f + 2 * (k - 40);
        f.bar(k, c - 1, c + 0.5f, c - 1.5f, c);
    }
    f.bar(55, 120, 120, 110, 111);
    const ExitWalk w = walk(f, ExitMember::strategy, 40, 1, 60);
    EXPECT_EQ(w.end, 55);
    ASSERT_EQ(w.levels.size(), 15u);  // bars 40..54
    for (std::size_t k = 7; k < w.levels.size(); ++k) EXPECT_GE(w.levels[k], w.levels[k - 1]) << k;
    EXPECT_GT(w.levels.back(), 120);
    // The walk never ran through: nothing for the exit list.
    EXPECT_LT(w.end, 60);
}

TEST(ExitWalk, AShortWalkAbove9999IsNotCapped) {
    LightFixture f(70);
    for (int k = 0; k < f.size(); ++k) f.bar(k, 20000, 20100, 19900, 20000);
    for (int k = 41; k <= 60; ++k) {
        const float c = 20000.0f - 100 * (k - 40);
        f.bar(k, c + 50, c + 100, c - 50, c);
    }
    const ExitWalk w = walk(f, ExitMember::strategy, 40, -1, 60);
    EXPECT_EQ(w.end, 61);
    for (std::size_t k = 6; k < w.levels.size(); ++k) {
        EXPECT_GT(w.levels[k], 9999) << k;
        EXPECT_LE(w.levels[k], w.levels[k - 1]) << k;
    }
    EXPECT_GT(w.last_level, 18000);
}

TEST(ExitWalk, WarningTests) {
    // Long: after a rising bar, a bar with a higher high on less volume.
    LightFixture f(40);
    f.bar(29, 99.5f, 101, 99.4f, 100.8f, 1000);
    f.bar(30, 100.8f, 101.2f, 100.5f, 101, 800);
    EXPECT_TRUE(long_warning(f.view(), 30));
    f.bar(30, 100.8f, 101.2f, 100.5f, 101, 900);  // more than 0.825 x 1000
    EXPECT_FALSE(long_warning(f.view(), 30));
    EXPECT_FALSE(long_warning(f.view(), 8)) << "the volume window reaches before bar 0";

    // Short: a falling bar on thin volume after a falling one.
    LightFixture s(40);
    s.bar(29, 100, 100.2f, 99.6f, 99.8f, 1000);
    s.bar(30, 99.8f, 99.9f, 99.6f, 99.7f, 600);
    EXPECT_TRUE(short_warning(s.view(), 30));
    // No volume at all: no mean to compare with, no line.
    for (int k = 0; k < s.size(); ++k) s.v[k] = 0;
    EXPECT_FALSE(short_warning(s.view(), 30));
}

TEST(ExitList, HoldsTenEntriesPerSide) {
    chart::ChartState s;
    for (int k = 1; k <= 11; ++k) chart::add_exit_price(s, 1, static_cast<float>(k));
    EXPECT_EQ(s.long_exit_count, 10);
    EXPECT_FLOAT_EQ(s.long_exits[10], 10);
    chart::add_exit_price(s, -1, 5.5f);
    EXPECT_EQ(s.short_exit_count, 1);
    EXPECT_FLOAT_EQ(s.short_exits[1], 5.5f);
}

}  // namespace
