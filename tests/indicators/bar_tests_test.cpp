// The bar tests the main-chart overlays share: turning-point classes, the
// selected short signal and the sharp turn at the extreme of nine bars.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "indicators/bar_tests.h"

namespace ind {
namespace {

struct Series {
    std::vector<float> o, h, l, c, v, mark;
    int last = 0;

    explicit Series(int rows = 50) : o(rows), h(rows), l(rows), c(rows), v(rows), mark(rows) {}
    Series& bar(int r, float open, float high, float low, float close) {
        o[r] = open, h[r] = high, l[r] = low, c[r] = close;
        last = std::max(last, r);
        return *this;
    }
    static SeriesColumn col(const std::vector<float>& x) { return {x.data(), static_cast<int>(x.size())}; }
    ChartBarsView view() const { return {col(o), col(h), col(l), col(c), col(v), last}; }
};

// Bars 1..14 at 10 (high 11, low 9); bar 10 high 12, low `low10`; closes of
// bars 11 and 12 as given.
Series turn_fixture(float low10, float c11, float c12) {
    Series s;
    for (int r = 1; r <= 14; ++r) s.bar(r, 10, 11, 9, 10);
    s.bar(10, 10, 12, low10, 10);
    s.c[11] = c11;
    s.c[12] = c12;
    return s;
}

TEST(TurnBar, FollowingClosesDecideUnlessTheBarEndsTheView) {
    struct Case {
        const char* name;
        float low10, c11, c12;
        int end_bar;
        const char* expect;
    };
    const Case cases[] = {
        {"the last visible bar: the 8-bar high alone is a top", 9.5f, 5, 5, 10, "T"},
        {"the bar before the last: only the next close counts", 9.5f, 10, 5, 11, ""},
        {"the bar before the last, next close lower", 9.5f, 9.9f, 20, 11, "T"},
        {"high and low extremes, lower then higher close", 8, 9.5f, 10.5f, 14, "2"},
        {"high and low extremes, two lower closes", 8, 9.5f, 9.8f, 14, "T"},
        {"the 8-bar low, next close higher", 9, 10.5f, 10, 14, "B"},
    };
    for (const Case& c : cases) {
        const Series s = turn_fixture(c.low10, c.c11, c.c12);
        EXPECT_EQ(test_turn_bar(s.view(), 10, c.end_bar), c.expect) << c.name;
    }
    EXPECT_THROW(test_turn_bar(turn_fixture(9, 10, 10).view(), 6, 14), std::out_of_range);
}

// Bars 1..40 with volumes 1000..1400 and balances 50..56; bar `spike` (and
// bar 28) with `volume` and mark A.
Series put_fixture(float volume, float a) {
    Series s;
    for (int r = 1; r <= 40; ++r) {
        s.bar(r, 10, 11, 9, 10);
        s.v[r] = static_cast<float>(1000 + 100 * (r % 5));
        s.mark[r] = static_cast<float>(51 + r % 7);
    }
    for (int r : {28, 35}) {
        s.v[r] = volume;
        s.mark[r] = a;
    }
    s.mark[30] = -s.mark[30];  // an ex-rights day counts by its size
    return s;
}

TEST(PutSignal, DayBarsWithHeavyVolumeAndBalanceFromBar29) {
    struct Case {
        const char* name;
        float volume, a;
        int bar, period;
        int expect;
    };
    const Case cases[] = {
        {"volume 2000, A 201", 2000, 201, 35, 1, -1},
        {"volume 1999", 1999, 201, 35, 1, 0},
        {"A 199", 2000, 199, 35, 1, 0},
        {"bar 28, whatever the data", 2000, 201, 28, 1, 0},
        {"week bars", 2000, 201, 35, 2, 0},
    };
    for (const Case& c : cases) {
        const Series s = put_fixture(c.volume, c.a);
        EXPECT_EQ(test_put_signal(s.view(), Series::col(s.mark), c.bar, c.period), c.expect) << c.name;
    }
    // A heavier bar earlier in the range: the balance share (9.5 %) and the
    // volume's place (12 %) both fall short.
    Series s = put_fixture(2100, 201);
    s.v[20] = 10000;
    EXPECT_EQ(test_put_signal(s.view(), Series::col(s.mark), 35, 1), 0);
    s.v[35] = 2000;
    EXPECT_EQ(test_put_signal(s.view(), Series::col(s.mark), 35, 1), -1);
}

// Bars 1..9 close `prev` (high prev + 2, low prev - 1); bar 10 as given.
Series extreme_fixture(float prev, float open, float high, float low, float close) {
    Series s;
    for (int r = 1; r <= 9; ++r) s.bar(r, prev, prev + 2, prev - 1, prev);
    s.bar(10, open, high, low, close);
    return s;
}

TEST(ExtremeTurn, ZonesThresholdsAndTheFirstCaseEntered) {
    struct Case {
        const char* name;
        Series s;
        int bar;
        int expect;
    };
    Series top = extreme_fixture(20, 23, 24, 23, 23.5f);
    top.l[9] = 19.5f;  // the bar before is not at the bottom
    Series flat(20);
    for (int r = 1; r <= 10; ++r) flat.bar(r, 10, 10, 10, 10);
    Series back = extreme_fixture(20, 18.4f, 18.8f, 18.3f, 18.7f);
    back.bar(9, 18.5f, 19.2f, 18, 18.6f);  // yesterday the low, today a higher close
    const Case cases[] = {
        {"bottom at the bar", extreme_fixture(20, 18.2f, 18.6f, 18, 18.5f), 10, 1},
        {"bar 9 never qualifies", extreme_fixture(20, 18.2f, 18.6f, 18, 18.5f), 9, 0},
        {"top at the bar", top, 10, -1},
        {"flat range: the bottom case is entered and fails", flat, 10, 0},
        {"bottom one bar back", back, 10, 1},
        // A rebound of 1.7 %: enough above a close of 40, not at 40.
        {"close 40 needs 1.85 %", extreme_fixture(44, 39.5f, 40, 39.252f, 40), 10, 0},
        {"close 40.01 needs 1.5 %", extreme_fixture(44, 39.5f, 40.01f, 39.262f, 40.01f), 10, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(test_extreme_turn(c.s.view(), c.bar), c.expect) << c.name;

    Series zero = extreme_fixture(20, 18.2f, 18.6f, 18, 18.5f);
    zero.c[9] = 0;
    EXPECT_THROW(test_extreme_turn(zero.view(), 10), std::domain_error);
}

TEST(ExtremeTurn, DepthTierBoundsIncludeTheirLowerEnd) {
    const std::pair<float, float> cases[] = {{14.99f, 0.10f},  {15, 0.09f}, {34.99f, 0.08f}, {35, 0.07f},
                                             {54.99f, 0.065f}, {55, 0.06f}, {74.99f, 0.06f}, {75, 0.055f}};
    for (const auto& [close, tier] : cases) EXPECT_EQ(extreme_turn_depth_tier(close), tier) << close;
}

}  // namespace
}  // namespace ind
