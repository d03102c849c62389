// The money flow and the price-pattern tests on small series: flat bars at
// 100 unless a case sets them.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "chart/strategy_marks/pattern_tests.h"
#include "light_fixture.h"

namespace {

using namespace chart::strategy_marks;
using test::LightFixture;

TEST(MoneyFlow, OneBarsTermOverTheWindowVolume) {
    struct Case {
        const char* name;
        void (*setup)(LightFixture&);
        float expect;
    };
    const Case cases[] = {
        {"only the window's first bar has a range",
         [](LightFixture& f) {
             for (int k = 0; k < f.size(); ++k) f.bar(k, 100, 100, 100, 100);
             f.bar(15, 100, 102, 98, 101);  // (202 - 200) / 4 x 1000 = 500 over 6000
         },
         0.083f},
        {"the newest bar with a range wins",
         [](LightFixture& f) {
             for (int k = 0; k < f.size(); ++k) f.bar(k, 100, 100, 100, 100);
             f.bar(15, 100, 102, 98, 101);
             f.bar(19, 100, 102, 98, 98.5f);  // -0.75 x 1000 over 6000: -0.125
         },
         -0.125f},
        {"a negative flow rounds down",
         [](LightFixture& f) {
             for (int k = 0; k < f.size(); ++k) f.bar(k, 100, 100, 100, 100);
             f.bar(20, 100, 102, 98, 99);  // -500 / 6000 = -0.0833..
         },
         -0.084f},
        {"every bar flat",
         [](LightFixture& f) {
             for (int k = 0; k < f.size(); ++k) f.bar(k, 100, 100, 100, 100);
         },
         0},
        {"no volume in the window",
         [](LightFixture& f) {
             for (int k = 0; k < f.size(); ++k) f.bar(k, 100, 101, 99, 100.5f, 0);
         },
         0},
    };
    for (const Case& c : cases) {
        LightFixture f(40);
        c.setup(f);
        EXPECT_FLOAT_EQ(calc_money_flow(f.view(), 20, 6), c.expect) << c.name;
    }
    LightFixture f(40);
    f.bar(5, 100, 102, 98, 101);
    EXPECT_EQ(calc_money_flow(f.view(), 6, 6), 0) << "a bar not past n";
    EXPECT_EQ(calc_money_flow(f.view(), 40, 6), 0) << "past the series";
}

// The sweep must give each bar what calc_money_flow gives it: bars with and
// without a range (runs of flat bars longer than the window), windows
// without volume, a NaN close, bars not past n, a last bar short of the
// rows and sweeps past it, starting anywhere.
TEST(MoneyFlow, SweepReadsAsEachBarsFlow) {
    LightFixture f(120);
    unsigned r = 11;
    for (int k = 0; k < f.size(); ++k) {
        r = r * 1103515245u + 12345u;
        const float mid = 100 + float(r >> 24) / 16, half = k % 29 < 9 ? 0 : float((r >> 8) % 64) / 32;
        const float vol = k % 41 >= 30 ? 0 : float((r >> 4) % 5000);
        f.bar(k, mid, mid + half, mid - half, mid + half * (float((r >> 12) % 200) / 100 - 1), vol);
    }
    f.c[77] = std::nanf("");
    const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (const int last : {f.size() - 1, 100})
        for (const int n : {6, 1, 10})
            for (const auto& [from, to] :
                 {std::pair{0, 119}, std::pair{3, 60}, std::pair{-2, 130}, std::pair{70, 85}}) {
                ind::ChartBarsView b = f.view();
                b.last_bar = last;
                std::vector<float> out(static_cast<std::size_t>(to - from + 1), -7);
                money_flows(b, n, from, to, out.data());
                for (int bar = from; bar <= to; ++bar) {
                    const float want = calc_money_flow(b, bar, n), got = out[static_cast<std::size_t>(bar - from)];
                    ASSERT_TRUE(same(got, want)) << "n " << n << " last " << last << " from " << from << " bar " << bar
                                                 << ": " << got << " " << want;
                }
            }
}

// Bars whose 6-bar money flow is about x: every bar spans 99..101 and closes
// at 100 + 6x, so its own term is 6x x 1000 over a window volume of 6000.
void flows(LightFixture& f, int from, std::initializer_list<float> xs) {
    for (int k = 0; k < f.size(); ++k) f.bar(k, 100, 101, 99, 100);
    int k = from;
    for (const float x : xs) {
        f.bar(k, 100, 101, 99, 100 + 6 * x);
        ++k;
    }
}

TEST(FlowPivot, TurnsAndTheirNearMisses) {
    struct Case {
        const char* name;
        std::array<float, 5> m;  // m2, m1, m0, p1, p2
        int before_end;          // end_bar - bar
        int expect;
    };
    const Case cases[] = {
        {"turn down", {0.05f, 0.1f, 0.08f, -0.05f, -0.1f}, 5, -1},
        {"turn down not held on the second bar", {0.05f, 0.1f, 0.08f, -0.05f, 0.05f}, 5, 0},
        {"turn down on the bar before end_bar needs no p2", {0.05f, 0.1f, 0.08f, -0.05f, 0.05f}, 1, -1},
        {"nothing at end_bar", {0.05f, 0.1f, 0.08f, -0.05f, -0.1f}, 0, 0},
        {"turn up", {-0.05f, -0.1f, -0.08f, 0.05f, 0.1f}, 5, 1},
        {"a flow that rose all along cancels the turn down", {-0.15f, -0.1f, -0.08f, -0.05f, -0.05f}, 5, 0},
        {"a flow that fell all along cancels the turn up", {0.15f, 0.1f, 0.08f, 0.05f, 0.05f}, 5, 0},
        {"m0 = 0 starts nothing", {0.05f, 0.1f, 0, -0.05f, -0.1f}, 5, 0},
    };
    for (const Case& c : cases) {
        LightFixture f(60);
        const int bar = 40;
        flows(f, bar - 2, {c.m[0], c.m[1], c.m[2], c.m[3], c.m[4]});
        EXPECT_EQ(test_flow_pivot(f.view(), bar, bar + c.before_end), c.expect) << c.name;
    }
}

// Highs rising by 0.01 a bar, so that no bar is a swing high unless a case
// makes one.
LightFixture rising(int n = 200) {
    LightFixture f(n);
    for (int k = 0; k < n; ++k) f.bar(k, 100, 100 + 0.01f * k + 0.5f, 99 - 0.01f * k, 100);
    return f;
}

TEST(NewHighLow, ComparesWithTheLastSwing) {
    LightFixture f = rising();
    f.h[150] = 105;
    f.h[146] = 105;  // a tie among the 8 bars before still leaves 150 the swing
    f.h[170] = 105;
    EXPECT_EQ(test_new_high(f.view(), 170), -1) << "equal to the swing high";
    f.h[170] = 105.1f;
    EXPECT_EQ(test_new_high(f.view(), 170), 0) << "above it";

    // No swing among the 121 candidates: the bar 129 bars before.
    LightFixture g = rising();
    g.h[11] = 120;
    EXPECT_EQ(test_new_high(g.view(), 140), -1);
    g.h[11] = 100;
    EXPECT_EQ(test_new_high(g.view(), 140), 0);
    EXPECT_EQ(test_new_high(g.view(), 20), 0) << "the bar to compare with lies before bar 0";

    LightFixture lows = rising();
    lows.l[150] = 90;
    lows.l[170] = 90;
    EXPECT_EQ(test_new_low(lows.view(), 170), -1);
    lows.l[170] = 89.9f;
    EXPECT_EQ(test_new_low(lows.view(), 170), 0);
}

TEST(FormingTurns, OnlyTheLastThreeBarsCanForm) {
    LightFixture f(40);
    const int end = 30;
    EXPECT_EQ(test_bottom_form(f.view(), end, end), -1);
    EXPECT_EQ(test_top_form(f.view(), end, end), -1);
    EXPECT_EQ(test_bottom_form(f.view(), end - 1, end), -1) << "an equal low holds";
    EXPECT_EQ(test_bottom_form(f.view(), end - 2, end), -1);
    EXPECT_EQ(test_bottom_form(f.view(), end - 3, end), 0);
    f.l[end] = 99.4f;
    EXPECT_EQ(test_bottom_form(f.view(), end - 2, end), 0) << "a lower low on the second bar";
    EXPECT_EQ(test_top_form(f.view(), end - 1, end), -1);
    f.h[end] = 100.6f;
    EXPECT_EQ(test_top_form(f.view(), end - 1, end), 0);
    EXPECT_EQ(test_bottom_form(f.view(), 0, 1), 0) << "no bar before bar 0";
}

TEST(TurnTests, TheTwoBarsAfterMustHold) {
    LightFixture f(40);
    const int b = 20;                    // close 100: 0.98 x C = 98, 0.99 x C = 99
    f.bar(b + 1, 99, 99.2f, 98.5f, 99);  // low below both, close below: not held
    EXPECT_EQ(test_bottom_turn(f.view(), b), -1);
    f.bar(b + 1, 99, 99.2f, 99, 99);  // low at 0.99 C
    EXPECT_EQ(test_bottom_turn(f.view(), b), 0);
    f.bar(b + 2, 99, 99.5f, 98, 100);  // low exactly 0.98 C: not above it
    EXPECT_EQ(test_bottom_turn(f.view(), b), -1);

    LightFixture t(40);
    t.bar(b + 1, 101, 101.5f, 100.5f, 101);  // high at 1.015 C: below 1.02 C but above the others
    EXPECT_EQ(test_top_turn(t.view(), b), -1);
    t.bar(b + 1, 101, 101, 100.5f, 101);  // high at 1.01 C
    EXPECT_EQ(test_top_turn(t.view(), b), 0);
    EXPECT_EQ(test_top_turn(t.view(), 38), -1) << "the second bar after lies past the series";
}

}  // namespace
