// The chained kernels (SAR, KD, DMI, MACD: each value hangs on the one before)
// on every instruction path against the rule taken one step at a time:
// every value the same float, bit for bit, over random bars with ties, flat
// stretches, zeros of both signs, prices of every size and NaNs.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "indicators/average_chain.h"
#include "indicators/dmi.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/fused_path.h"
#include "indicators/simd_lanes.h"
#include "indicators/sar.h"
#include "plain_kernels.h"

namespace {

using namespace kernel_tests;

// The fused path where the processor has it, then the plain one.
std::vector<bool> paths() {
    std::vector<bool> wide = {false};
    ind::unforce_lanes();
    if (ind::fused_path()) wide.insert(wide.begin(), true);
    return wide;
}

struct PathScope {
    explicit PathScope(bool wide) {
        if (!wide) ind::force_lanes(ind::Lanes::plain);
    }
    ~PathScope() { ind::unforce_lanes(); }
};

// Prices: as they come (cents: averages often land on a tie between two
// floats); a few whole numbers with zeros of both signs; every size with
// signs mixed; a flat stretch and a NaN close (and a NaN high where the
// windows' extremes do not take part).
RandomBars variant_bars(unsigned seed, int count, int variant, bool nan_high = true) {
    RandomBars b = random_bars(seed, count);
    const std::vector<float> wild = wild_values(seed, count);
    for (std::size_t i = 0; i < b.close.size(); ++i) {
        if (variant == 1) {
            b.high[i] = static_cast<float>((i * 7919) % 4) + (i % 5 == 0 ? 0.0f : 1.0f);
            b.low[i] = i % 7 == 0 ? (i % 14 == 0 ? 0.0f : -0.0f) : -static_cast<float>((i * 31) % 3);
            b.close[i] = static_cast<float>((i * 13) % 3);
        } else if (variant == 2) {
            b.high[i] = std::fabs(wild[i]) + 1;
            b.low[i] = -std::fabs(wild[(i * 7) % wild.size()]);
            b.close[i] = wild[(i * 3) % wild.size()];
        } else if (variant == 3 && i >= 40 && i < 90) {
            b.high[i] = b.low[i] = b.close[i] = 12.5f;
        }
    }
    if (variant == 3 && b.close.size() > 150) {
        b.close[120] = NAN;
        if (nan_high) b.high[150] = NAN;
    }
    return b;
}

struct Case {
    unsigned seed;
    int count, first, last, n;
};
const Case kCases[] = {
    {11, 600, 0, 599, 9}, {12, 400, 5, 390, 14}, {13, 300, 30, 299, 26}, {14, 70, 0, 69, 3}, {15, 520, 250, 519, 10},
};

TEST(KernelChains, SarMatchesTheRuleOnEveryPath) {
    for (const bool wide : paths()) {
        const PathScope scope(wide);
        for (const Case& c : kCases) {
            for (const int variant : {0, 1, 2, 3}) {
                const RandomBars b = variant_bars(c.seed, c.count, variant);
                for (const int n : {1, 5, c.n}) {
                    for (const auto& [step, max] : {std::pair{0.02f, 0.2f}, std::pair{0.5f, 0.3f}}) {
                        SCOPED_TRACE(testing::Message() << wide << " " << c.seed << " " << variant << " " << n);
                        const ind::SarParams p{n, step, max};
                        const auto got = ind::sar(b.cols(), c.first, c.last, p).stops;
                        const auto want = plain_sar(b.cols(), c.first, c.last, p);
                        ASSERT_EQ(got.size(), want.size());
                        for (std::size_t i = 0; i < want.size(); ++i) {
                            ASSERT_TRUE(same_or_both_nan(got[i].sell, want[i].sell) &&
                                        same_or_both_nan(got[i].buy, want[i].buy))
                                << i << ": " << got[i].sell << " / " << got[i].buy << " vs " << want[i].sell << " / "
                                << want[i].buy;
                        }
                    }
                }
            }
        }
    }
}

// A stop whose double sum lands on a tie between two floats though the exact
// sum lies just below it: the rule rounds the tie to even (up), a single
// rounding of the exact sum would go down. After a long start (bar 0) and a
// short run (bar 1), bar 2 turns the run long from a low of 1 + 2^-23 with
// an extreme point of 2^20; the factor 2^-44 (1 + 2^-20) puts the exact sum
// at 1 + 2^-23 + 2^-24 - 2^-64.
TEST(KernelChains, SarStopOnADoubleTieIsTheRules) {
    RandomBars b;
    b.low = {10, 5, 1 + 0x1p-23f, 3};
    b.high = {11, 6, 0x1p20f, 4};
    b.close = {10.5f, 5.5f, 2, 3.5f};
    b.open = b.change = b.volume = {0, 0, 0, 0};
    const ind::SarParams p{1, 0x1p-44f * (1 + 0x1p-20f), 1};
    for (const bool wide : paths()) {
        const PathScope scope(wide);
        const auto got = ind::sar(b.cols(), 0, 3, p).stops;
        ASSERT_EQ(got.size(), 5u);
        EXPECT_EQ(got[2].sell, 1 + 0x1p-23f);  // the reversal's new stop
        EXPECT_EQ(got[3].sell, 1 + 0x1p-22f) << wide;
        const auto want = plain_sar(b.cols(), 0, 3, p);
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_TRUE(same_float(got[i].sell, want[i].sell) && same_float(got[i].buy, want[i].buy)) << i;
    }
}

TEST(KernelChains, KdMatchesTheRuleOnEveryPath) {
    for (const bool wide : paths()) {
        const PathScope scope(wide);
        for (const Case& c : kCases) {
            for (const int variant : {0, 1, 2, 3}) {
                const RandomBars b = variant_bars(c.seed, c.count, variant, false);
                for (const int n : {1, c.n}) {
                    // Weights whose 1/w rounds far (49) and the common ones.
                    for (const auto& [kw, dw] : {std::pair{3, 3}, std::pair{1, 2}, std::pair{5, 49}}) {
                        SCOPED_TRACE(testing::Message()
                                     << wide << " " << c.seed << " " << variant << " " << n << " " << kw << " " << dw);
                        const ind::KdParams p{n, kw, dw, 50};
                        expect_kd_as_plain(b.cols(), c.first, c.last, p);
                    }
                }
            }
        }
    }
}

// MACD one division at a time, as the rule reads.
ind::MacdSeries plain_macd(const ind::BarColumns& bars, int first, int last, const ind::MacdParams& p) {
    ind::MacdSeries out;
    out.first = std::max(first, std::max(p.fast, p.slow) - 1);
    last = std::min(last, bars.size() - 1);
    const int f = p.fast, sl = p.slow, sg = p.signal;
    if (out.first > last) return out;
    const auto mean = [](std::span<const float> v, int lo, int hi) {
        float sum = 0;
        for (int i = lo; i <= hi; ++i) sum = single(double(sum) + v[static_cast<std::size_t>(i)]);
        return single(double(sum) / (hi - lo + 1));
    };
    const auto count = static_cast<std::size_t>(last - out.first + 1);
    out.macd.assign(count, 0.0f);
    float fast = mean(bars.close, out.first - f + 1, out.first);
    float slow = mean(bars.close, out.first - sl + 1, out.first);
    out.dif.push_back(single(double(fast) - slow));
    for (int b = out.first + 1; b <= last; ++b) {
        const double c = bars.close[static_cast<std::size_t>(b)];
        fast = single(((f - 1) * double(fast) + 2 * c) / (f + 1));
        slow = single(((sl - 1) * double(slow) + 2 * c) / (sl + 1));
        out.dif.push_back(single(double(fast) - slow));
    }
    out.signal_from = static_cast<int>(count);
    if (count < static_cast<std::size_t>(sg)) return out;
    out.signal_from = sg - 1;
    float m = mean(out.dif, 0, sg - 1);
    out.macd[static_cast<std::size_t>(sg - 1)] = m;
    for (std::size_t r = static_cast<std::size_t>(sg); r < count; ++r)
        out.macd[r] = m = single(((sg - 1) * double(m) + 2 * double(out.dif[r])) / (sg + 1));
    return out;
}

TEST(KernelChains, MacdMatchesTheRuleOnEveryPath) {
    for (const bool wide : paths()) {
        const PathScope scope(wide);
        for (const Case& c : kCases) {
            for (const int variant : {0, 1, 2, 3}) {
                const RandomBars b = variant_bars(c.seed, c.count, variant);
                // The chart's periods, periods of one bar, a divisor whose 2/n
                // rounds far, and a signal line longer than some series.
                for (const auto& [fast, slow, signal] :
                     {std::tuple{12, 26, 9}, std::tuple{1, 2, 1}, std::tuple{5, 48, 3}, std::tuple{12, 26, 60}}) {
                    SCOPED_TRACE(testing::Message() << wide << " " << c.seed << " " << variant << " " << fast);
                    const ind::MacdParams p{.signal = signal, .fast = fast, .slow = slow};
                    const ind::MacdSeries got = ind::macd(b.cols(), c.first, c.last, p);
                    const ind::MacdSeries want = plain_macd(b.cols(), c.first, c.last, p);
                    EXPECT_EQ(got.first, want.first);
                    EXPECT_EQ(got.signal_from, want.signal_from);
                    expect_same_series(got.dif, want.dif);
                    expect_same_series(got.macd, want.macd);
                }
            }
        }
    }
}

// Where the chain's snapped guesses round otherwise than the rule, each
// step must come from the check: a fast average next to a tie between two
// floats (the seed's closes, then a close 2^-25 the size of them), and a
// signal line that runs through the subnormal floats (closes just above the
// least normal float, so that their averages stay normal and only DIF and
// the signal line fall below it).
TEST(KernelChains, MacdStepsWhereTheGuessesMissAreTheRules) {
    RandomBars tie = random_bars(21, 400);
    for (int i = 0; i < 26; ++i) tie.close[static_cast<std::size_t>(i)] = 0x1.6e81cp+0f;
    tie.close[26] = 0x1.000008p-25f;
    RandomBars tiny = random_bars(22, 400);
    std::mt19937 rng(5);
    for (float& c : tiny.close) c = std::ldexp(1.0f + float(rng() % 4096) / 4096.0f, -126);
    for (const bool wide : paths()) {
        const PathScope scope(wide);
        for (const RandomBars* b : {&tie, &tiny}) {
            SCOPED_TRACE(testing::Message() << wide << " " << (b == &tie ? "tie" : "subnormal"));
            const ind::MacdParams p{};
            const ind::MacdSeries got = ind::macd(b->cols(), 0, 399, p);
            const ind::MacdSeries want = plain_macd(b->cols(), 0, 399, p);
            expect_same_series(got.dif, want.dif);
            expect_same_series(got.macd, want.macd);
        }
    }
}

TEST(KernelChains, DmiMatchesTheRuleOnEveryPath) {
    for (const bool wide : paths()) {
        const PathScope scope(wide);
        for (const Case& c : kCases) {
            for (const int variant : {0, 1, 2, 3}) {
                const RandomBars b = variant_bars(c.seed, c.count, variant);
                for (const int n : {1, 2, 10, 14, 49}) {
                    // A seed of the other sign and one below the least
                    // normal float: ADX steps whose guesses the rule must
                    // settle.
                    for (const std::optional<float> adx_seed :
                         {std::optional<float>{}, std::optional<float>{20.0f}, std::optional<float>{-37.3f},
                          std::optional<float>{1e-40f}}) {
                        SCOPED_TRACE(testing::Message() << wide << " " << c.seed << " " << variant << " " << n);
                        ind::DmiParams p;
                        p.n = n;
                        p.adx_seed = adx_seed;
                        expect_dmi_as_plain(b.cols(), c.first, c.last, p);
                    }
                }
            }
        }
    }
}

const std::vector<float> kEdges = {0.0f,  -0.0f,     1.0f,      3.0f,   0.75f,  1 + 0x1p-23f, 1 + 0x1p-22f, 100.0f,
                                   -7.5f, 0x1p-126f, 0x1p-149f, 3e38f,  -3e38f, INFINITY,     -INFINITY,    NAN,
                                   33.3f, 66.67f,    0.01f,     -0.01f, 1e-30f, 12345.67f};

IND_TARGET_FUSED float fused_step(const ind::AverageChain& avg, float a, float x) {
    return avg.checked_guess<true>(a, x);
}

// The checked step against the rule where the guess is hardest: exact ties
// (even and odd neighbours), signs that differ, zeros, the edges of the
// floats, NaN and infinities.
TEST(KernelChains, AverageStepIsTheRulesAtTiesZerosAndEdges) {
    const std::vector<float> edge = kEdges;
    for (const int n : {1, 2, 3, 9, 10, 14, 49, 75}) {
        const ind::AverageChain avg(n);
        for (const float a : edge) {
            for (const float x : edge) {
                const float want = avg.rule(a, x);
                EXPECT_TRUE(same_float(avg.checked_guess<false>(a, x), want)) << n << " " << a << " " << x;
                if (ind::fused_path()) {
                    EXPECT_TRUE(same_float(fused_step(avg, a, x), want)) << n << " " << a << " " << x;
                }
            }
        }
    }
}

// Flat bars (no move, no range: every DX 0) under an ADX seeded below the
// least normal float: ADX falls through the subnormal floats, where the
// chain's guesses round otherwise than the rule.
TEST(KernelChains, DmiAdxThroughTheSubnormalFloatsIsTheRules) {
    RandomBars b = random_bars(21, 700);
    for (std::size_t i = 0; i < b.close.size(); ++i) b.high[i] = b.low[i] = b.close[i] = 12.5f;
    for (const bool wide : paths()) {
        const PathScope scope(wide);
        for (const float seed : {1e-40f, 3e-39f, 1e-44f}) {
            SCOPED_TRACE(testing::Message() << wide << " " << seed);
            ind::DmiParams p;
            p.n = 10;
            p.adx_seed = seed;
            expect_dmi_as_plain(b.cols(), 0, 699, p);
        }
    }
}

// Blocks whose chains take values of both signs: ADX seeded below 0 (its
// first steps add a DX of the other sign, the chain crossing 0), and moves
// of -0 (highs and lows of -0 after +0) in the sums; every row the rule's.
TEST(KernelChains, DmiChainsOfBothSignsAreTheRules) {
    RandomBars b = random_bars(5, 600);
    RandomBars zeros = b;
    for (std::size_t i = 300; i < 340; ++i) {
        zeros.high[i] = zeros.low[i] = zeros.close[i] = i % 2 == 0 ? 0.0f : -0.0f;
    }
    for (const bool wide : paths()) {
        const PathScope scope(wide);
        for (const int n : {3, 7, 14}) {
            for (int k = 1; k <= 300; ++k) {
                ind::DmiParams p;
                p.n = n;
                p.adx_seed = -0.37f * static_cast<float>(k);
                SCOPED_TRACE(testing::Message() << wide << " " << n << " " << *p.adx_seed);
                expect_dmi_as_plain(b.cols(), 1, 599, p);
            }
            ind::DmiParams p;
            p.n = n;
            expect_dmi_as_plain(zeros.cols(), 1, 599, p);
        }
    }
}

// The exponential average's step (keep p - 1, weight 2, divisor p + 1)
// against its rule written out, over the edges and over averages and
// closes in cents, whose quotients often fall on a tie exactly.
TEST(KernelChains, WeightedAverageStepIsTheRulesOverPricesAndEdges) {
    std::vector<float> values = kEdges;
    for (int k = 1; k <= 400; ++k) values.push_back(static_cast<float>(std::round(k * 37.13) / 100));
    for (const int period : {1, 2, 9, 12, 26}) {
        const ind::AverageChain avg(period - 1, 2, period + 1);
        int ties = 0;
        for (const float a : values) {
            for (const float x : values) {
                const float want = single(((period - 1) * double(a) + 2 * double(x)) / (period + 1));
                // Every value the rule's float (of two NaNs the one passed on
                // depends on the order the compiler gives the operands).
                ASSERT_TRUE(same_or_both_nan(avg.rule(a, x), want)) << period << " " << a << " " << x;
                const auto bits = std::bit_cast<std::uint64_t>(avg.guess<false>(a, avg.part(x)));
                ties += ind::AverageChain::unsure(bits, 0) ? 1 : 0;
                ASSERT_TRUE(same_or_both_nan(avg.checked_guess<false>(a, x), want)) << period << " " << a << " " << x;
                if (ind::fused_path()) {
                    ASSERT_TRUE(same_or_both_nan(fused_step(avg, a, x), want)) << period << " " << a << " " << x;
                }
            }
        }
        EXPECT_GT(ties, 100) << period;  // the cases the check is there for
    }
}

}  // namespace
