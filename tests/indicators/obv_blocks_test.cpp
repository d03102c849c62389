// The on-balance volume total taken sixteen bars at a time in single
// precision, against the rule walked one bar at a time: every value the same
// float, bit for bit, on every vector path. The bars are the ones the block
// proof turns on: halves whose rounding the total's parity decides, terms on
// both sides of the margin kept from a half, prices outside the range the
// proof covers, volumes and totals past its bounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "indicators/bars.h"
#include "indicators/obv.h"
#include "plain_kernels.h"

namespace {

using kernel_tests::on_every_path;
using kernel_tests::same_or_both_nan;

struct Bars {
    std::vector<float> open, high, low, close, change, volume;
    ind::BarColumns cols() const { return {open, high, low, close, change, volume}; }
    void add(float h, float l, float c, float v) {
        open.push_back(c);
        high.push_back(h);
        low.push_back(l);
        close.push_back(c);
        change.push_back(0);
        volume.push_back(v);
    }
    int size() const { return static_cast<int>(close.size()); }
};

// Nearest whole number, halves to even; a sum that comes to 0 is +0.
double nearest_even(double x) {
    if (!std::isfinite(x)) return x;
    const double f = std::floor(x), rest = x - f;
    if (rest != 0.5) return rest < 0.5 ? f : f + 1;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// The rule one bar at a time: from bar `lowest`, a bar whose range is not 0
// as a float adds ((c - l) - (h - c)) / (h - l) v in double and the total is
// rounded to a whole number; the values of bars first..last as floats.
std::vector<float> walk(const Bars& b, int first, int last, int lowest) {
    std::vector<float> out;
    double total = 0;
    for (int i = lowest; i <= std::min(last, b.size() - 1); ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double h = b.high[k], l = b.low[k], c = b.close[k];
        if (static_cast<float>(h - l) != 0) total = nearest_even(total + ((c - l) - (h - c)) / (h - l) * b.volume[k]);
        if (i >= first) out.push_back(ind::single(total));
    }
    return out;
}

// Every value the same float, bit for bit; a NaN total may carry either sign
// (which one an add passes on turns on the order of its operands).
void expect_walk(const Bars& b, int first, int last, int lowest) {
    const std::vector<float> got = ind::obv(b.cols(), first, last, {lowest}).obv;
    const std::vector<float> want = walk(b, std::max(first, lowest), last, lowest);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        ASSERT_TRUE(same_or_both_nan(got[i], want[i])) << "at " << i << ": " << got[i] << " vs " << want[i];
}

// Bars a proof could get wrong, each mixed into a walk of ordinary bars.
enum class Odd {
    none,
    half,         // a term of k + 1/2 exactly
    near_half,    // a term within 2^-9 of k + 1/2, on either side
    flat,         // high = low, any close and volume
    zero_volume,  // a volume of 0
    huge_volume,  // volumes about 2^24 and far past it
    outside,      // a close below the low or above the high
    wide,         // a high at or past twice the low
    zero_price,   // prices of 0 (either sign) and tiny lows
    negative,     // negative prices
    not_finite,   // NaN or infinite prices and volumes
};
constexpr Odd kOdds[] = {Odd::none,    Odd::half, Odd::near_half,  Odd::flat,     Odd::zero_volume, Odd::huge_volume,
                         Odd::outside, Odd::wide, Odd::zero_price, Odd::negative, Odd::not_finite};

// Two-decimal prices on a random walk and whole volumes, with an odd bar at
// about one bar in `every`.
Bars make_bars(unsigned seed, int count, Odd odd, int every) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    const auto cent = [](double v) { return static_cast<float>(std::round(v * 100) / 100); };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    Bars b;
    double price = 10 + 300 * u(rng);
    for (int i = 0; i < count; ++i) {
        price = std::max(1.0, price * (1 + (u(rng) - 0.5) * 0.06));
        const float c = cent(price);
        float h = cent(price * (1 + 0.02 * u(rng))), l = cent(price * (1 - 0.02 * u(rng))), cl = c;
        float v = static_cast<float>(std::floor(u(rng) * 60000));
        if (odd != Odd::none && u(rng) * every < 1) {
            const int pick = static_cast<int>(u(rng) * 4);
            switch (odd) {
            case Odd::none: break;
            case Odd::half:  // a / r = 1/2 or 1/4 with v odd or 2 mod 4
                l = std::floor(l), h = l + 4, cl = pick < 2 ? l + 3 : l + 2.5f;
                v = static_cast<float>(pick < 2 ? 2 * static_cast<int>(u(rng) * 30000) + 1
                                                : 4 * static_cast<int>(u(rng) * 15000) + 2);
                break;
            case Odd::near_half: {  // l = 1024, h = 2048, v = 1: X = 1/2 +- s 2^-22
                static constexpr int kSteps[] = {0, 1, 2, 3, 1000, 1023, 1024, 1025, 1026, 2047, 2048, 2049, 4096};
                const int s = kSteps[static_cast<int>(u(rng) * std::size(kSteps))];
                l = 1024, h = 2048, v = 1;
                cl = 1792 + (pick % 2 == 0 ? -1.0f : 1.0f) * std::ldexp(static_cast<float>(s), -13);
                break;
            }
            case Odd::flat:
                h = l = pick == 0 ? c : l;
                cl = pick == 1 ? l + 1 : pick == 2 ? nan : l;
                v = pick == 3 ? nan : v;
                break;
            case Odd::zero_volume: v = pick == 0 ? -0.0f : 0.0f; break;
            case Odd::huge_volume: {
                static constexpr float kVolumes[] = {0x1p24f - 1, 0x1p24f, 0x1p24f + 2, 3e15f};
                v = kVolumes[pick];
                break;
            }
            case Odd::outside:  // near the range, or far from it (differences no float holds) with large volumes
                if (pick == 3) l = h * 0.6031f;
                cl = pick == 0 ? l - 0.01f : pick == 1 ? h + 0.5f : pick == 2 ? l * 0.137f : h * 2.2f;
                if (pick >= 2) v = std::floor(0x1p20f * static_cast<float>(1 + u(rng)));
                break;
            case Odd::wide:  // a high at twice the low, past it, and far past it with large volumes
                h = pick == 0 ? 2 * l : pick == 1 ? std::nextafter(2 * l, inf) : h;
                l = pick == 2 ? l * 0.0731f : pick == 3 ? l * 0.4871f : l;
                cl = (h + l) / 2 + 0.37f;
                if (pick >= 2) v = std::floor(0x1p21f * static_cast<float>(1 + u(rng)));
                break;
            case Odd::zero_price:
                if (pick == 0) h = l = cl = 0;
                if (pick == 1) l = -0.0f, cl = 0.25f, h = 0.5f;
                if (pick == 2) l = 0x1p-80f, cl = 0x1.8p-80f, h = 0x1p-79f;
                if (pick == 3) l = 0x1p-76f, cl = 0x1.3p-76f, h = 0x1.fp-76f;
                break;
            case Odd::negative:
                if (pick < 2) l = -l, cl = pick == 0 ? cl : -cl;
                else h = -l, l = -2 * h, cl = (h + l) / 3;
                if (pick == 3) v = -v;
                break;
            case Odd::not_finite:
                if (pick == 0) h = inf, cl = inf, l = inf;
                if (pick == 1) h = inf;
                if (pick == 2) cl = nan;
                if (pick == 3) v = u(rng) < 0.5 ? nan : inf;
                break;
            }
        }
        b.add(h, l, cl, v);
    }
    return b;
}

TEST(ObvBlocks, EveryLengthUpToAFewBlocksMatchesTheWalk) {
    on_every_path([] {
        for (int n = 0; n <= 600; ++n) {
            SCOPED_TRACE("length " + std::to_string(n));
            const Bars b = make_bars(static_cast<unsigned>(n) + 5, n, n % 2 == 0 ? Odd::none : Odd::half, 40);
            expect_walk(b, 0, n - 1, 0);
            expect_walk(b, n / 3, n - 1, n / 5);  // first and lowest inside the series
        }
    });
}

TEST(ObvBlocks, OddBarsOfEveryKindMatchTheWalk) {
    on_every_path([] {
        for (const Odd odd : kOdds) {
            for (const int every : {3, 40, 700}) {
                for (const unsigned seed : {1u, 2u, 3u}) {
                    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(odd)) + " every " + std::to_string(every) +
                                 " seed " + std::to_string(seed));
                    const Bars b = make_bars(seed * 97 + static_cast<unsigned>(odd), 1500, odd, every);
                    expect_walk(b, 0, 1499, 0);
                    expect_walk(b, 700, 1400, 1);
                    expect_walk(b, 300, 1499, 257);
                }
            }
        }
    });
}

// Halves in a row: each one's rounding turns on the parity the halves before
// it left, and a total that is odd at the start of a block.
TEST(ObvBlocks, HalvesThatTheTotalsParityTurnsMatchTheWalk) {
    on_every_path([] {
        for (const int lead : {0, 1, 3, 16, 255}) {
            Bars b;
            for (int i = 0; i < lead; ++i) b.add(12, 10, 12, 1);  // +1 each: the parity at the first half
            for (int i = 0; i < 700; ++i) {
                const int v = 2 * (i % 37) + 1;
                if (i % 5 == 4) b.add(12, 10, 11.25f, static_cast<float>(2 * v));       // + v / 2
                else b.add(12, 10, i % 2 == 0 ? 11.5f : 10.5f, static_cast<float>(v));  // +- v / 2
            }
            SCOPED_TRACE("lead " + std::to_string(lead));
            expect_walk(b, 0, b.size() - 1, 0);
            expect_walk(b, lead + 5, b.size() - 1, lead);
        }
    });
}

// Negative bars with a high so near 0 that the floats' differences round:
// l = -8, h = -2^-30, c = -2 take a / r as 4 / 8 in floats, a half with an
// odd volume, where the rule's doubles give a little more, which rounds up
// whatever the total's parity. The low is compared with the range as a
// signed number: a magnitude would let these bars through.
TEST(ObvBlocks, NegativeBarsWhoseDifferencesRoundMatchTheWalk) {
    on_every_path([] {
        for (const int lead : {0, 1}) {
            Bars b;
            for (int i = 0; i < lead; ++i) b.add(12, 10, 12, 1);
            for (int i = 0; i < 100; ++i) {
                b.add(-0x1p-30f, -8, -2, static_cast<float>(2 * (i % 7) + 1));
                if (i % 3 == 0) b.add(12, 10, 12, 1);  // the parity turned
            }
            SCOPED_TRACE("lead " + std::to_string(lead));
            expect_walk(b, 0, b.size() - 1, 0);
        }
    });
}

// A term k + 1/2 +- s 2^-22 for steps s around the margin of 2^-12 (1024
// steps) on both sides of it, with totals of both parities before.
TEST(ObvBlocks, TermsOnBothSidesOfTheMarginMatchTheWalk) {
    on_every_path([] {
        for (const int s : {0, 1, 2, 1000, 1022, 1023, 1024, 1025, 1026, 1100, 2048, 4096}) {
            for (const double sign : {-1.0, 1.0}) {
                Bars b;
                for (int i = 0; i < 64; ++i) {
                    // l = 1024, h = 2048: X = (2c - 3072) v / 1024, and c on the floats' grid of 2^-13.
                    const int v = 1 << (i % 4);
                    const double x = (i % (2 * v) - v + 0.5) + sign * std::ldexp(s, -22) * v;
                    b.add(2048, 1024, static_cast<float>(1536 + 512 * x / v), static_cast<float>(v));
                    if (i % 3 == 1) b.add(2048, 1024, 2048, 1);  // the parity turned
                }
                SCOPED_TRACE("step " + std::to_string(s) + " sign " + std::to_string(sign));
                expect_walk(b, 0, b.size() - 1, 0);
            }
        }
    });
}

// Totals that leave and come back to the range of 32-bit whole numbers, and
// pass where doubles still hold every whole number.
TEST(ObvBlocks, TotalsPastTheirBoundsMatchTheWalk) {
    on_every_path([] {
        for (const float v : {0x1p23f, 0x1p24f - 1}) {  // a step of v at every bar
            Bars b;
            for (int i = 0; i < 2000; ++i) b.add(20, 10, (i / 500) % 2 == 0 ? 20 : 10, v);
            SCOPED_TRACE("every bar " + std::to_string(v));
            expect_walk(b, 0, b.size() - 1, 0);
        }
        for (const float v : {0x1p22f, 0x1p23f, 0x1p24f - 1, 0x1p24f, 0x1p27f, 0x1p50f}) {
            Bars b;
            for (int i = 0; i < 3000; ++i) {
                const bool up = (i / 400) % 2 == 0;
                b.add(20, 10, up ? 19.5f : 10.25f, i % 9 == 0 ? v : 7777);
            }
            SCOPED_TRACE("volume " + std::to_string(v));
            expect_walk(b, 0, b.size() - 1, 0);
            expect_walk(b, 1234, b.size() - 1, 100);
        }
    });
}

TEST(ObvBlocks, ALongSeriesMatchesTheWalk) {
    on_every_path([] {
        const Bars b = make_bars(77, 60000, Odd::near_half, 500);
        expect_walk(b, 0, b.size() - 1, 0);
        expect_walk(b, 40000, b.size() - 1, 12345);
    });
}

}  // namespace
