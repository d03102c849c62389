// The parabolic stops walked as two chains, and as eight chains side by
// side, against the single walk of a short series, bit for bit: prices that
// cross powers of two, whole numbers, flat bars, zeros, negative,
// subnormal, NaN and infinite prices, the second chain started anywhere,
// factors inside and outside those whose fused stops a run's prices can
// prove.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "indicators/fused_path.h"
#include "indicators/sar.h"
#include "plain_kernels.h"

namespace {

using kernel_tests::RandomBars;

enum class Kind { near, whole, special, trend };

struct Series {
    const char* name;
    Kind kind;
    double level;  // the price the walk keeps crossing
};

// Prices on a walk about `level` (held within a factor of 1.4 of it, so it
// crosses it again and again), in cents from 1 up, finer below; flat bars
// mixed in. Whole: whole-number prices. Special: zeros, negative,
// subnormal, NaN and infinite prices at some bars. Trend: rising, never
// reversing a long run.
RandomBars walk_bars(unsigned seed, int count, const Series& kind) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    RandomBars b;
    double price = kind.level;
    const double grid = kind.kind == Kind::whole ? 1 : kind.level >= 8 ? 0.01 : 1.0 / 4096;
    const auto on_grid = [&](double v) { return static_cast<float>(std::round(v / grid) * grid); };
    for (int i = 0; i < count; ++i) {
        const bool flat = u(rng) < 0.06;
        if (kind.kind == Kind::trend) price *= 1.004;
        else if (!flat) price *= 1 + (u(rng) - 0.5) * 0.06;
        if (kind.kind != Kind::trend && (price > kind.level * 1.4 || price < kind.level / 1.4))
            price = kind.level * (0.9 + 0.2 * u(rng));
        const float c = on_grid(price);
        const float h = flat ? c : std::max(c, on_grid(price * (1 + 0.02 * u(rng))));
        const float l = flat ? c : std::min(c, on_grid(price * (1 - 0.02 * u(rng))));
        b.open.push_back(c);
        b.high.push_back(h);
        b.low.push_back(l);
        b.close.push_back(c);
        b.change.push_back(0);
        b.volume.push_back(0);
    }
    if (kind.kind == Kind::special) {
        constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
        constexpr float kInf = std::numeric_limits<float>::infinity();
        const float odd[] = {0.0f, -0.0f, -3.5f, 1e-40f, kNan, kInf, -kInf, 0.0f};
        for (int i = 7; i < count; i += 23) {
            const float v = odd[(i / 23) % 8];
            if (i % 2 == 0) b.low[static_cast<std::size_t>(i)] = v;
            else b.high[static_cast<std::size_t>(i)] = v;
            if (i % 3 == 0) b.close[static_cast<std::size_t>(i)] = v;
        }
    }
    return b;
}

// The single walk, as a short series is walked.
ind::SarSeries single_walk(const RandomBars& b, int first, int last, const ind::SarParams& p) {
    return ind::sar_split_at(b.cols(), first, last, p, -1);
}

// Every entry's bits, NaNs included.
::testing::AssertionResult same_stops(const ind::SarSeries& got, const ind::SarSeries& want) {
    if (got.first != want.first || got.size() != want.size())
        return ::testing::AssertionFailure()
               << "series " << got.first << "+" << got.size() << " vs " << want.first << "+" << want.size();
    for (std::size_t i = 0; i < want.stops.size(); ++i) {
        if (std::memcmp(&got.stops[i], &want.stops[i], sizeof(ind::SarStop)) != 0)
            return ::testing::AssertionFailure()
                   << "entry " << i << ": " << got.stops[i].sell << " / " << got.stops[i].buy << " vs "
                   << want.stops[i].sell << " / " << want.stops[i].buy;
    }
    return ::testing::AssertionSuccess();
}

// The bars where the single walk reverses.
std::vector<int> reversals(const ind::SarSeries& s) {
    std::vector<int> out;
    for (int i = 0; i < s.size(); ++i) {
        const ind::SarStop& e = s.stops[static_cast<std::size_t>(i)];
        if (e.sell != 0 && e.buy != 0) out.push_back(s.first + i);
    }
    return out;
}

const Series kSeries[] = {
    {"near 64", Kind::near, 64},     {"near 128", Kind::near, 128}, {"near 1", Kind::near, 1},
    {"near 0.5", Kind::near, 0.5},   {"whole", Kind::whole, 64},    {"special", Kind::special, 64},
    {"special 1", Kind::special, 1}, {"trend", Kind::trend, 50},
};

// Factors whose fused stops a run can prove (the chart's, a coarse pair, an
// odd one on the finest grid only, the widest), and some it cannot (a step
// below 2^-6, a cap above 1): those keep the single walk.
const ind::SarParams kFactors[] = {
    {0, 0.02f, 0.2f}, {0, 0.5f, 0.3f}, {0, 0x1.e0b04ep-6f, 0.25f}, {0, 1, 1}, {0, 0.01f, 0.2f}, {0, 0.02f, 1.5f},
};

TEST(SarChains, TheChainedWalkIsTheSingleWalkBitForBit) {
    kernel_tests::on_every_path([&] {
        unsigned seed = 1;
        for (const Series& kind : kSeries) {
            const RandomBars b = walk_bars(seed++, 320, kind);
            for (const int n : {1, 2, 3, 5, 8, 13, 20}) {
                for (ind::SarParams p : kFactors) {
                    p.n = n;
                    for (const auto& [first, last] : {std::pair{0, 319}, std::pair{40, 300}}) {
                        const ind::SarSeries want = single_walk(b, first, last, p);
                        ASSERT_GT(want.size(), 0);
                        const int s = want.first;
                        // The second chain from the first bar it can start at,
                        // the middle, the last bar and the one before, and at
                        // and after the single walk's first reversals.
                        std::vector<int> splits = {s + 1, s + 2, (s + last) / 2, last - 1, last};
                        const std::vector<int> turns = reversals(want);
                        for (std::size_t i = 0; i < turns.size() && i < 4; ++i) {
                            splits.push_back(turns[i * turns.size() / 4]);
                            splits.push_back(turns[i * turns.size() / 4] + 1);
                        }
                        for (const int split : splits) {
                            for (const ind::SarProof proof : {ind::SarProof::exact, ind::SarProof::none}) {
                                SCOPED_TRACE(::testing::Message()
                                             << kind.name << " n " << n << " factors " << p.step << "/" << p.max
                                             << " bars " << first << ".." << last << " split " << split
                                             << (proof == ind::SarProof::none ? " every run again" : ""));
                                ASSERT_TRUE(
                                    same_stops(ind::sar_split_at(b.cols(), first, last, p, split, proof), want));
                            }
                        }
                    }
                }
            }
        }
    });
}

// Long series as sar() splits them, against the single walk.
TEST(SarChains, LongSeriesAreTheSingleWalks) {
    kernel_tests::on_every_path([&] {
        unsigned seed = 100;
        for (const Series& kind : kSeries) {
            const RandomBars b = walk_bars(seed++, 3000, kind);
            for (const int n : {1, 5, 20}) {
                for (ind::SarParams p : kFactors) {
                    p.n = n;
                    SCOPED_TRACE(::testing::Message()
                                 << kind.name << " n " << n << " factors " << p.step << "/" << p.max);
                    ASSERT_TRUE(same_stops(ind::sar(b.cols(), 0, 2999, p), single_walk(b, 0, 2999, p)));
                    ASSERT_TRUE(same_stops(ind::sar(b.cols(), 700, 2500, p), single_walk(b, 700, 2500, p)));
                }
            }
        }
    });
}

// A run whose prices cross a power of two, with a factor on the finest grid
// only: after a long run (bar 0) and a short one (bar 1, its stop and
// extreme point between 1 and 2) bar 2 turns the run long from a low just
// below 2 and a high just below 4, and that reversal's first stop,
// S + (EP - S) x AF, lands next to a tie between two floats in double
// precision: the rule's stop is one float below the fused one. The run
// ends at the last bar or, with a low of 1 at bar 3, reverses there. A walk
// that took such a run as proven keeps the fused stop.
TEST(SarChains, ARunAcrossAPowerOfTwoIsWalkedAgain) {
    const float af = 0x1.e0b04ep-6f;
    const ind::SarParams p{1, af, af};
    for (const float last_low : {3.0f, 1.0f}) {
        RandomBars b;
        b.low = {10, 1.5f, 0x1.f6b0dep+0f, last_low};
        b.high = {11, 1.9f, 0x1.f6f006p+1f, 4};
        b.close = {10.5f, 1.7f, 3, 3.5f};
        b.open = b.change = b.volume = {0, 0, 0, 0};
        SCOPED_TRACE(::testing::Message() << "low at bar 3: " << last_low);
        kernel_tests::on_every_path([&] {
            const ind::SarSeries want = single_walk(b, 0, 3, p);
            ASSERT_EQ(want.size(), 5);
            EXPECT_EQ(want.stops[3].sell, 0x1.02ba14p+1f);  // the rule's, not the fused 0x1.02ba16p+1
            EXPECT_EQ(want.stops[3].buy != 0, last_low == 1);
            for (const int split : {2, 3}) {
                EXPECT_TRUE(same_stops(ind::sar_split_at(b.cols(), 0, 3, p, split), want)) << split;
                if (ind::fused_path()) {
                    const ind::SarSeries loose = ind::sar_split_at(b.cols(), 0, 3, p, split, ind::SarProof::loose);
                    EXPECT_EQ(loose.stops[3].sell, 0x1.02ba16p+1f) << split;
                }
            }
        });
    }
}

// Long series walked by the eight chains side by side: where they take a
// series, every entry is the single walk's; where they give it up, sar()
// still gives the single walk's. Lengths about the eighth parts (the last
// chain's part shorter or longer), first bars before and past the windows
// the first chain reads, windows the chains' fold unrolls and longer ones,
// every kind of prices and factors. Over 1,024 bars and more, with factors
// and windows they walk, they give up a series only where two chains do not
// meet (the trend never reverses; longer windows reverse less often, and
// the special prices break runs): runs they cannot prove (across a power
// of two) are walked again.
TEST(SarChains, TheEightChainsAreTheSingleWalkWhereTheyTakeTheSeries) {
    kernel_tests::on_every_path([&] {
        unsigned seed = 300;
        for (const Series& kind : kSeries) {
            for (const int count : {1030, 1601, 2400}) {
                const RandomBars b = walk_bars(seed++, count, kind);
                for (const int n : {1, 5, 8, 13, 32, 33}) {
                    for (ind::SarParams p : kFactors) {
                        p.n = n;
                        for (const int first : {0, 3, 40}) {
                            const int last = count - 1;
                            SCOPED_TRACE(::testing::Message()
                                         << kind.name << " bars " << count << " n " << n << " factors " << p.step << "/"
                                         << p.max << " from " << first);
                            const ind::SarSeries want = single_walk(b, first, last, p);
                            ind::SarSeries got;
                            const bool taken = ind::sar_lanes(b.cols(), first, last, p, got);
                            if (taken) ASSERT_TRUE(same_stops(got, want));
                            else ASSERT_EQ(got.size(), 0);
                            const bool fits =
                                p.step >= 0x1p-6f && p.max <= 1 && n <= 32 && last - std::max(first, n - 1) + 1 >= 1024;
                            if (!ind::fused_path() || !fits) {
                                EXPECT_FALSE(taken);
                            } else if (n <= 8 && kind.kind != Kind::trend && kind.kind != Kind::special) {
                                EXPECT_TRUE(taken);
                            }
                            ASSERT_TRUE(same_stops(ind::sar(b.cols(), first, last, p), want));
                        }
                    }
                }
            }
        }
    });
}

// The run across a power of two (above), at the start of a long series: the
// eight chains walk it again by the rule, and taking it as proven keeps the
// fused stop.
TEST(SarChains, TheEightChainsWalkARunAcrossAPowerOfTwoAgain) {
    const float af = 0x1.e0b04ep-6f;
    const ind::SarParams p{1, af, af};
    RandomBars b = walk_bars(7, 1200, kSeries[2]);
    b.low[0] = 10, b.low[1] = 1.5f, b.low[2] = 0x1.f6b0dep+0f, b.low[3] = 1;
    b.high[0] = 11, b.high[1] = 1.9f, b.high[2] = 0x1.f6f006p+1f, b.high[3] = 4;
    b.close[0] = 10.5f, b.close[1] = 1.7f, b.close[2] = 3, b.close[3] = 3.5f;
    kernel_tests::on_every_path([&] {
        const ind::SarSeries want = single_walk(b, 0, 1199, p);
        ASSERT_EQ(want.stops[3].sell, 0x1.02ba14p+1f);
        EXPECT_TRUE(same_stops(ind::sar(b.cols(), 0, 1199, p), want));
        ind::SarSeries got;
        if (ind::fused_path()) {
            ASSERT_TRUE(ind::sar_lanes(b.cols(), 0, 1199, p, got));
            EXPECT_TRUE(same_stops(got, want));
            ASSERT_TRUE(ind::sar_lanes(b.cols(), 0, 1199, p, got, ind::SarProof::loose));
            EXPECT_EQ(got.stops[3].sell, 0x1.02ba16p+1f);
        }
    });
}

}  // namespace
