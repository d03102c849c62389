// The faster forms of the window kernels against plain loops that walk every
// window afresh: every value of a few hundred random bars must be the same
// float, bit for bit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/numbers.h"
#include "indicators/bars.h"
#include "indicators/bollinger.h"
#include "indicators/cci.h"
#include "indicators/dmi.h"
#include "indicators/fused_path.h"
#include "indicators/kd.h"
#include "indicators/mfi.h"
#include "indicators/bias.h"
#include "indicators/obv.h"
#include "indicators/rsi.h"
#include "indicators/sar.h"
#include "indicators/single.h"
#include "indicators/sma.h"
#include "plain_kernels.h"
#include "tick_walk.h"

namespace {

using namespace kernel_tests;
using ind::single;

// ---- the plain loops

std::vector<ind::BollingerPoint> plain_bollinger(std::span<const float> close, int first, int last, int n) {
    first = std::max(first, 1);
    last = std::min(last, static_cast<int>(close.size()) - 1);
    std::vector<ind::BollingerPoint> out;
    if (n < 1 || first > last) return out;
    const auto c = [&](int k) { return close[static_cast<std::size_t>(k)]; };
    for (int j = first; j <= last; ++j) {
        const int from = std::max(j - n + 1, 1);
        float sum = 0;
        for (int k = from; k <= j; ++k) sum = single(double(sum) + c(k));
        const float mid = single(double(sum) / n);
        float sq = 0;
        for (int k = from; k <= j; ++k) sq = single(sq + (double(c(k)) - mid) * (double(c(k)) - mid));
        out.push_back({mid, single(2 * std::sqrt(double(sq) / n))});
    }
    return out;
}

std::vector<float> plain_mfi(const ind::BarColumns& b, int first, int last, const ind::MfiParams& p) {
    const auto at = [](std::span<const float> col, int i) { return col[static_cast<std::size_t>(i)]; };
    const auto typical = [&](int j) { return single((double(at(b.high, j)) + at(b.low, j) + at(b.close, j)) / 3); };
    const auto cut_down = [](float v, int scale) {
        return single(std::floor(double(single(double(v) * scale))) / scale);
    };
    std::vector<float> out;
    for (int bar = std::max(first, 0); bar <= std::min(last, b.size() - 1); ++bar) {
        if (bar <= p.n) {
            out.push_back(0);
        } else if (p.kind == ind::MfiKind::index) {
            double pos = 0, neg = 0;
            for (int j = bar - p.n + 1; j <= bar; ++j) {
                const float tp = typical(j), before = typical(j - 1);
                if (tp > before) pos += double(tp) * at(b.volume, j);
                else if (tp < before) neg += double(tp) * at(b.volume, j);
            }
            out.push_back(pos + neg == 0 ? p.flat : cut_down(single(100 - 100 * neg / (pos + neg)), 100));
        } else {
            double flow = 0, vol = 0;
            for (int j = bar - p.n + 1; j <= bar; ++j) {
                const double h = at(b.high, j), l = at(b.low, j), v = at(b.volume, j);
                if (h != l) flow += (2 * double(at(b.close, j)) - h - l) / (h - l) * v;
                vol += v;
            }
            out.push_back(vol == 0 ? 0 : cut_down(single(flow / vol), 1000));
        }
    }
    return out;
}

std::vector<float> plain_cci(const ind::BarColumns& bars, int first, int last, const ind::CciParams& p) {
    const int n = p.n;
    first = std::max(first, n - 1);
    last = std::min(last, bars.size() - 1);
    std::vector<float> out;
    float value = p.seed;
    const auto tp = [&](int b) {
        const auto i = static_cast<std::size_t>(b);
        return single((double(bars.high[i]) + bars.low[i] + bars.close[i]) / 3);
    };
    for (int a = first; a <= last; ++a) {
        float sum = 0;
        for (int b = a - n + 1; b <= a; ++b) sum = single(double(sum) + tp(b));
        const float mean = single(double(sum) / n);
        float dev = 0;
        for (int b = a - n + 1; b <= a; ++b) dev = single(double(dev) + std::fabs(double(tp(b)) - mean));
        const float md = single(double(dev) / n);
        if (md != 0) value = single((double(tp(a)) - mean) / (double(md) * 0.015));
        out.push_back(value);
    }
    return out;
}

// The running single-precision sum of the moving average, one step at a
// time: the value entering and the one leaving added in double precision
// and rounded to float once.
std::vector<float> plain_sma(std::span<const float> values, int first, int last, const ind::SmaParams& p) {
    const int n = p.n;
    first = std::max(first, p.lowest);
    last = std::min(last, static_cast<int>(values.size()) - 1);
    std::vector<float> out;
    if (n < 1 || first > last) return out;
    const int zero_through = p.zero_through >= 0 ? p.zero_through : p.lowest + n - 2;
    const auto v = [&](int i) { return values[static_cast<std::size_t>(i)]; };
    float sum = 0;
    for (int i = std::max(first - n, p.lowest); i < first; ++i) sum = single(double(sum) + v(i));
    for (int a = first; a <= last; ++a) {
        const bool full = a - n >= p.lowest;
        sum = full ? single(double(sum) + v(a) - v(a - n)) : single(double(sum) + v(a));
        out.push_back(a > zero_through ? single(double(sum) / n) : 0.0f);
    }
    return out;
}

std::vector<float> plain_bias(const ind::BarColumns& bars, int first, int last, int n) {
    first = std::max(first, n - 1);
    const std::vector<float> ma = plain_sma(bars.close, first, last, {.n = n, .lowest = first - n + 1});
    std::vector<float> out;
    for (std::size_t i = 0; i < ma.size(); ++i) {
        const double c = bars.close[static_cast<std::size_t>(first) + i];
        out.push_back(ma[i] == 0 ? 0.0f : single((c - ma[i]) / ma[i] * 100));
    }
    return out;
}

// Wilder's averages one division at a time, as the rule reads.
std::vector<float> plain_rsi(const ind::BarColumns& bars, int first, int last, const ind::RsiParams& p) {
    const int n = p.n;
    first = std::max(first, n);
    last = std::min(last, bars.size() - 1);
    std::vector<float> out;
    if (n < 1 || first > last) return out;
    const auto c = [&](int i) { return bars.close[static_cast<std::size_t>(i)]; };
    const auto change = [&](int i) { return single(double(c(i)) - c(i - 1)); };
    float u = 0, dn = 0;
    for (int j = first - n + 1; j <= first; ++j) {
        const float d = change(j);
        if (d >= 0) u = single(double(u) + d);
        else dn = single(double(dn) - d);
    }
    u = single(double(u) / n);
    dn = single(double(dn) / n);
    float r = p.seed;
    for (int b = first; b <= last; ++b) {
        if (b > first) {
            const float d = p.smooth_by_change ? bars.change[static_cast<std::size_t>(b)] : change(b);
            if (d >= 0) {
                u = single(((n - 1) * double(u) + d) / n);
                dn = single((n - 1) * double(dn) / n);
            } else {
                u = single((n - 1) * double(u) / n);
                dn = single((-double(d) + (n - 1) * double(dn)) / n);
            }
        }
        if (single(double(u) + dn) != 0) r = single(double(u) / (double(u) + dn) * 100.0);
        out.push_back(r);
    }
    return out;
}

// Series lengths and periods around the block sizes and the window starts.
struct Case {
    unsigned seed;
    int count, first, last, n;
};
const Case kCases[] = {
    {1, 400, 0, 399, 20},  {2, 400, 5, 390, 9}, {3, 300, 30, 299, 14}, {4, 300, 0, 299, 1},
    {5, 250, 17, 250, 26}, {6, 64, 0, 63, 60},  {7, 500, 100, 120, 5}, {8, 37, 0, 36, 3},
};

TEST(KernelRewrites, BollingerMatchesTheWindowWalkOnEveryPath) {
    on_every_path([&] {
        for (const Case& c : kCases) {
            const RandomBars b = random_bars(c.seed, c.count);
            // The closes as they come, then closes of every size (sums past the
            // largest float among them).
            std::vector<float> wild = wild_values(c.seed, c.count);
            for (std::size_t i = 0; i < wild.size(); i += 23) wild[i] = 3e38f;
            for (const auto& close : {b.close, wild}) {
                for (const int n : {c.n, c.n + 40}) {
                    const auto got = ind::bollinger_fixed_divisor(close, c.first, c.last, n);
                    const auto want = plain_bollinger(close, c.first, c.last, n);
                    std::vector<float> gm, gw, wm, ww;
                    for (const auto& p : got) gm.push_back(p.mid), gw.push_back(p.width);
                    for (const auto& p : want) wm.push_back(p.mid), ww.push_back(p.width);
                    SCOPED_TRACE(c.seed);
                    expect_same_series(gm, wm);
                    expect_same_series(gw, ww);
                }
            }
        }
    });
}

TEST(KernelRewrites, MfiOfBothKindsMatchesTheWindowWalkOnEveryPath) {
    on_every_path([&] {
        for (const Case& c : kCases) {
            RandomBars b = random_bars(c.seed, c.count);
            // Whole volumes (the windows read off running totals), then volumes
            // with fractions beside a few huge ones (running totals would lose
            // the fractions), then prices of every size.
            for (const int variant : {0, 1, 2}) {
                if (variant == 1) {
                    for (std::size_t i = 0; i < b.volume.size(); ++i)
                        b.volume[i] = i % 17 == 0 ? 3e8f : b.volume[i] / 70000 + 0.1f;
                }
                if (variant == 2) {
                    const std::vector<float> wild = wild_values(c.seed, c.count);
                    for (std::size_t i = 0; i < b.close.size(); i += 11) b.close[i] = b.high[i] = std::fabs(wild[i]);
                }
                for (const auto kind : {ind::MfiKind::index, ind::MfiKind::ratio}) {
                    for (const int n : {c.n, c.n + 70}) {
                        const ind::MfiParams p{n, kind, 50};
                        const auto got = ind::mfi(b.cols(), c.first, c.last, p);
                        SCOPED_TRACE(c.seed);
                        expect_same_series(got.mfi, plain_mfi(b.cols(), c.first, c.last, p));
                    }
                }
            }
        }
    });
}

TEST(KernelRewrites, MfiSlidesOnlyWindowsWhoseSumsAreExact) {
    // Rising prices: every flow is money in. Then either a bar with an
    // infinite price and no volume (a NaN flow, which a sliding sum would
    // keep after it left) or a large whole volume beside a fraction (which
    // a sliding sum would lose to it).
    for (const int variant : {0, 1}) {
        RandomBars b;
        for (int i = 0; i < 80; ++i) {
            const float price = 10.0f + static_cast<float>(i);
            b.open.push_back(price), b.high.push_back(price), b.low.push_back(price), b.close.push_back(price);
            b.change.push_back(1), b.volume.push_back(variant == 0 ? 1.0f : 0.0f);
        }
        if (variant == 0) {
            b.high[30] = INFINITY;
            b.volume[30] = 0;
        } else {
            b.volume[30] = 0x1p20f;
            b.volume[31] = 0x1p-40f;
        }
        on_every_path([&] {
            const ind::MfiParams p{2, ind::MfiKind::index, 50};
            SCOPED_TRACE(variant);
            const auto got = ind::mfi(b.cols(), 0, 79, p).mfi;
            const auto want = plain_mfi(b.cols(), 0, 79, p);
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t i = 0; i < want.size(); ++i)
                EXPECT_TRUE(same_or_both_nan(got[i], want[i])) << "at " << i << ": " << got[i] << " vs " << want[i];
        });
    }
}

TEST(KernelRewrites, CciMatchesTheWindowWalk) {
    on_every_path([] {
        for (const Case& c : kCases) {
            RandomBars b = random_bars(c.seed, c.count);
            const ind::CciParams p{c.n, 7.5f};
            SCOPED_TRACE(c.seed);
            expect_same_series(ind::cci(b.cols(), c.first, c.last, p).cci, plain_cci(b.cols(), c.first, c.last, p));
            // Prices of every size and sign, a few past the largest float.
            std::vector<float> wild = wild_values(c.seed, c.count);
            for (std::size_t i = 0; i < wild.size(); i += 23) wild[i] = 3e38f;
            b.high = b.low = b.close = wild;
            for (const int n : {c.n, c.n + 40}) {
                const ind::CciParams q{n, 7.5f};
                expect_same_series(ind::cci(b.cols(), c.first, c.last, q).cci, plain_cci(b.cols(), c.first, c.last, q));
            }
        }
        // Typical prices on either side of the limits of the single-precision
        // deviations (bars whose high, low and close are the one price).
        for (const SpreadCase& s : kSpreadCases) {
            for (unsigned seed = 1; seed <= 8; ++seed) {
                RandomBars b;
                b.close = spread_closes(seed, kSpreadBars, s.low, s.spread, s.spike);
                b.open = b.high = b.low = b.close;
                b.change = b.volume = std::vector<float>(b.close.size());
                const ind::CciParams p{s.n, 7.5f};
                SCOPED_TRACE(std::to_string(s.low) + " " + std::to_string(s.spread) + " " + std::to_string(s.n));
                expect_same_series(ind::cci(b.cols(), 0, kSpreadBars - 1, p).cci,
                                   plain_cci(b.cols(), 0, kSpreadBars - 1, p));
            }
        }
    });
}

TEST(KernelRewrites, ObvMatchesTheRoundedRunningTotalOnEveryPath) {
    on_every_path([&] {
        for (const Case& c : kCases) {
            RandomBars b = random_bars(c.seed, c.count);
            // The bars as they come; then halves that the total's parity rounds
            // (a close three quarters up a range of 2, odd volumes) beside flat
            // bars; then volumes that carry the total past 2^52 and volumes with
            // fractions; then prices of every size; then prices on ticks of
            // 0.01 to 1 with ranges of 1 to 12 ticks and small whole volumes
            // (totals near 0), where a term is a half whenever the close lies
            // a quarter or three quarters up the range with an odd volume, and
            // ranges of 28 ticks with the close 5 or 23 up and a volume of 21
            // give terms of 13.5 exactly whose ratio a / r is no float (the
            // rule's term then misses the half by a unit in its last place,
            // which a total near 0 keeps).
            for (const int variant : {0, 1, 2, 3, 4}) {
                for (std::size_t i = 0; i < b.close.size(); ++i) {
                    if (variant == 1 && i % 3 != 2) {
                        b.low[i] = std::floor(b.low[i]);
                        b.high[i] = b.low[i] + (i % 3 == 0 ? 2.0f : 0.0f);
                        b.close[i] = b.low[i] + 1.5f;
                        b.volume[i] = static_cast<float>(2 * (i % 50) + 1);
                    }
                    if (variant == 2) b.volume[i] = i % 13 == 0 ? 3e15f : b.volume[i] + 0.37f;
                }
                if (variant == 4) b = random_bars(c.seed, c.count);
                for (std::size_t i = 0; variant == 4 && i < b.close.size(); ++i) {
                    static constexpr double kTicks[] = {0.01, 0.05, 0.5, 1};
                    const double tick = kTicks[(i / 97) % 4];
                    const int n = 1 + static_cast<int>(i * 7 % 12), up = static_cast<int>(i * 5 % (n + 1));
                    const double low = std::max(1.0, std::round(b.close[i] / tick)) * tick;
                    const bool off = i % 11 == 3;
                    b.low[i] = static_cast<float>(low);
                    b.high[i] = static_cast<float>(low + (off ? 28 : n) * tick);
                    b.close[i] = static_cast<float>(low + (off ? (i % 2 == 0 ? 5 : 23) : up) * tick);
                    b.volume[i] = static_cast<float>(off ? 21 : 1 + i % 9);
                }
                if (variant == 3) {
                    const std::vector<float> wild = wild_values(c.seed, c.count);
                    for (std::size_t i = 0; i < b.close.size(); i += 3) b.close[i] = wild[i];
                    for (std::size_t i = 1; i < b.close.size(); i += 5) b.high[i] = std::fabs(wild[i]);
                }
                SCOPED_TRACE(variant);
                SCOPED_TRACE(c.seed);
                for (const int lowest : {0, 1, c.first / 2}) {
                    expect_same_series(ind::obv(b.cols(), c.first, c.last, {lowest}).obv,
                                       plain_obv(b.cols(), std::max(c.first, lowest), c.last, lowest));
                }
            }
        }
    });
}

// Days on the exchange's ticks (tick_walk.h), prices and volumes drawn from
// one engine.
RandomBars walk_on_ticks(unsigned seed, int count, double start) {
    std::mt19937 rng(seed);
    return tick_walk<RandomBars>(count, start, rng, rng);
}

// Bars whose term, as the rule takes it, is a whole number and a half.
int halves_of(const RandomBars& b) {
    int n = 0;
    for (std::size_t i = 0; i < b.close.size(); ++i) {
        const double h = b.high[i], l = b.low[i], c = b.close[i];
        const double x = single(h - l) != 0 ? ((c - l) - (h - c)) / (h - l) * b.volume[i] : 0.0;
        n += x - std::floor(x) == 0.5 ? 1 : 0;
    }
    return n;
}

TEST(KernelRewrites, ObvOfTickWalksWithManyHalvesMatchesTheRoundedRunningTotalOnEveryPath) {
    // Low prices on the finest ticks: narrow ranges of a few ticks, whose
    // terms are halves some three times in a hundred bars, often two or more
    // in sixteen; then the ticks of 0.5 and 1 from 130.00.
    for (const auto& [seed, start] : {std::pair{8u, 500.0}, std::pair{4u, 400.0}, std::pair{9u, 13000.0}}) {
        const RandomBars b = walk_on_ticks(seed, 10000, start);
        SCOPED_TRACE(seed);
        if (start < 1000) {
            ASSERT_GT(halves_of(b), 200);
        }
        on_every_path([&] {
            for (const auto& [first, lowest] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{4321, 77}}) {
                expect_same_series(ind::obv(b.cols(), first, 9999, {lowest}).obv,
                                   plain_obv(b.cols(), std::max(first, lowest), 9999, lowest));
            }
        });
    }
}

TEST(KernelRewrites, KdAndWrMatchTheirWindowExtremesWalkedAfresh) {
    for (const Case& c : kCases) {
        RandomBars b = random_bars(c.seed, c.count);
        const std::vector<float> wild = wild_values(c.seed, c.count);
        // The bars as they come; then prices of a few whole numbers with
        // zeros of both signs among the highs and lows (equal extremes, flat
        // windows, averages on a tie between two floats); then prices of
        // every size; then highest highs (in the first half) and lowest lows
        // (in the second) that are zeros of both signs, the newest of which
        // gives the value its sign.
        for (const int variant : {0, 1, 2, 3}) {
            for (std::size_t i = 0; variant > 0 && i < b.close.size(); ++i) {
                const float w = variant == 1 ? static_cast<float>((i * 7919) % 4) : wild[i];
                b.high[i] = i % 5 == 0 ? (i % 10 == 0 ? -0.0f : 0.0f) : std::fabs(w) + 1;
                b.low[i] = i % 7 == 0 ? (i % 14 == 0 ? 0.0f : -0.0f) : -std::fabs(w);
                b.close[i] = variant == 1 ? static_cast<float>((i * 31) % 3) : w;
                const float zero = (i * 7919) % 3 == 0 ? -0.0f : 0.0f;
                if (variant == 3 && 2 * i < b.close.size()) {
                    b.high[i] = i % 2 == 1 ? -1.0f : zero;
                    b.low[i] = -2;
                    b.close[i] = 0;
                } else if (variant == 3) {
                    b.high[i] = 10;
                    b.low[i] = i % 3 == 0 ? zero : 5.0f;
                    b.close[i] = -0.0f;
                }
            }
            SCOPED_TRACE(variant);
            SCOPED_TRACE(c.seed);
            for (const int n : {1, c.n, 33}) {
                for (const auto& [kw, dw] : {std::pair{3, 3}, std::pair{1, 1}, std::pair{5, 2}}) {
                    const ind::KdParams p{n, kw, dw, 50};
                    expect_kd_as_plain(b.cols(), c.first, c.last, p);
                }
                for (const std::optional<float> flat : {std::optional<float>{}, std::optional<float>{-50.0f}}) {
                    ind::WrParams w;
                    w.n = n;
                    w.flat = flat;
                    expect_same_series(ind::wr(b.cols(), c.first, c.last, w).wr,
                                       plain_wr(b.cols(), c.first, c.last, w));
                }
            }
        }
    }
}

TEST(KernelRewrites, KdOfLongSeriesMatchesTheRuleStepByStepOnEveryPath) {
    on_every_path([&] {
        for (const int count : {1100, 3000, 6001}) {
            RandomBars b = random_bars(static_cast<unsigned>(count), count);
            const std::vector<float> wild = wild_values(static_cast<unsigned>(count), count);
            // The bars as they come; whole-number prices (flat windows, K and
            // D on ties between two floats); closes of every size outside the
            // bars' ranges; a halt of 400 bars (both chains held: across a
            // lane's first bars in the shorter series); a NaN close.
            for (const int variant : {0, 1, 2, 3, 4}) {
                for (std::size_t i = 0; variant > 0 && i < b.close.size(); ++i) {
                    if (variant == 1) {
                        b.high[i] = static_cast<float>((i * 7919) % 4 + 2);
                        b.low[i] = static_cast<float>((i * 31) % 2 + 1);
                        b.close[i] = static_cast<float>((i * 13) % 3 + 1);
                    } else if (variant == 2) {
                        b.close[i] = wild[i];
                    } else if (variant == 3 && i >= 100 && i < 500) {
                        b.high[i] = b.low[i] = b.close[i] = 12.5f;
                    }
                }
                if (variant == 4) b.close[static_cast<std::size_t>(count - 300)] = NAN;
                for (const auto& [n, kw, dw] :
                     {std::tuple{9, 3, 3}, std::tuple{1, 1, 1}, std::tuple{5, 5, 2}, std::tuple{14, 20, 3}}) {
                    for (const int first : {0, 37}) {
                        SCOPED_TRACE(::testing::Message() << "bars " << count << " variant " << variant << " n " << n
                                                          << " weights " << kw << " " << dw << " from " << first);
                        const ind::KdParams p{n, kw, dw, 50};
                        expect_kd_as_plain(b.cols(), first, count - 1, p);
                        ind::KdSeries got;
                        const bool taken = ind::kd_lanes(b.cols(), first, count - 1, p, got);
                        if (taken) {
                            const PlainKd want = plain_kd(b.cols(), first, count - 1, p);
                            expect_same_series(got.k, want.k);
                            expect_same_series(got.d, want.d);
                            expect_same_series(got.rsv, want.rsv);
                        }
                        // Where the chains take the series: parts of 32 bars
                        // for each step of the larger weight, no NaN RSV, the
                        // chains met (a halt may keep them apart).
                        const int m = count - std::max(first, n - 1);
                        const bool fits = m >= 1024 && (m + 7) / 8 / 32 >= std::max(kw, dw);
                        if (!ind::fused_path() || !fits || variant == 4) {
                            EXPECT_FALSE(taken);
                        } else if (variant != 3) {
                            EXPECT_TRUE(taken);
                        }
                    }
                }
            }
        }
    });
}

TEST(KernelRewrites, SmaAndBiasMatchTheRunningSumStepByStepOnEveryPath) {
    on_every_path([&] {
        for (const Case& c : kCases) {
            const RandomBars b = random_bars(c.seed, c.count);
            const std::vector<float> wild = wild_values(c.seed, c.count);
            SCOPED_TRACE(c.seed);
            for (const int lowest : {0, 1, 7}) {
                for (const int zero_through : {-1, c.n, c.first + 3}) {
                    const ind::SmaParams p{.n = c.n, .lowest = lowest, .zero_through = zero_through};
                    for (const auto& v : {b.close, b.volume, wild})
                        expect_same_series(ind::sma(v, c.first, c.last, p), plain_sma(v, c.first, c.last, p));
                }
            }
            expect_same_series(ind::bias(b.cols(), c.first, c.last, {c.n}).bias,
                               plain_bias(b.cols(), c.first, c.last, c.n));
            RandomBars w = b;
            w.close = wild;
            expect_same_series(ind::bias(w.cols(), c.first, c.last, {c.n}).bias,
                               plain_bias(w.cols(), c.first, c.last, c.n));
        }
    });
}

TEST(KernelRewrites, RsiMatchesWildersAveragesStepByStepOnEveryPath) {
    on_every_path([&] {
        for (const Case& c : kCases) {
            RandomBars b = random_bars(c.seed, c.count);
            const std::vector<float> wild = wild_values(c.seed, c.count);
            // The bars as they come (their change column of every size, zeros
            // and -0 among them); then closes of a few whole numbers, whose
            // averages often fall on a tie between two floats; then closes of
            // every size, a flat stretch (U + D of 0) and a NaN among the changes.
            for (const int variant : {0, 1, 2}) {
                for (std::size_t i = 0; i < b.close.size(); ++i) {
                    b.change[i] = i % 7 == 3 ? -0.0f : wild[i];
                    if (variant == 1) b.close[i] = static_cast<float>((i * 7919) % 5);
                    if (variant == 2) b.close[i] = i >= 40 && i < 70 ? 3.0f : wild[i];
                }
                if (variant == 2 && b.change.size() > 90) b.change[90] = NAN;
                SCOPED_TRACE(variant);
                SCOPED_TRACE(c.seed);
                for (const int n : {1, 2, 6, c.n}) {
                    for (const bool by_change : {false, true}) {
                        ind::RsiParams p;
                        p.n = n;
                        p.smooth_by_change = by_change;
                        expect_same_series(ind::rsi(b.cols(), c.first, c.last, p).rsi,
                                           plain_rsi(b.cols(), c.first, c.last, p));
                    }
                }
            }
        }
    });
}

// Long series, which the fused path walks as eight chains side by side:
// prices on a walk, closes of a few whole numbers (ties), changes of every
// size (averages past the largest float), and the series the chains give up:
// a NaN change, bars with U + D of 0 (flat closes at a period of 1), parts
// too short for the period.
TEST(KernelRewrites, RsiOfLongSeriesMatchesWildersAveragesStepByStepOnEveryPath) {
    on_every_path([&] {
        for (const int count : {1100, 3000, 6001}) {
            RandomBars b = random_bars(static_cast<unsigned>(count), count);
            const std::vector<float> wild = wild_values(static_cast<unsigned>(count), count);
            for (const int variant : {0, 1, 2, 3}) {
                for (std::size_t i = 0; i < b.close.size(); ++i) {
                    b.change[i] = variant == 2 ? wild[i] * 3e38f : wild[i];
                    if (variant == 1) b.close[i] = static_cast<float>((i * 7919) % 5);
                    if (variant == 3) b.close[i] = i >= 500 && i < 600 ? 3.0f : wild[i];
                }
                if (variant == 3) b.change[static_cast<std::size_t>(count / 2)] = NAN;
                for (const int n : {1, 2, 6, 14, 24}) {
                    for (const bool by_change : {false, true}) {
                        for (const int first : {0, 37}) {
                            SCOPED_TRACE(::testing::Message() << "bars " << count << " variant " << variant << " n "
                                                              << n << " by change " << by_change << " from " << first);
                            ind::RsiParams p;
                            p.n = n;
                            p.smooth_by_change = by_change;
                            const std::vector<float> want = plain_rsi(b.cols(), first, count - 1, p);
                            expect_same_series(ind::rsi(b.cols(), first, count - 1, p).rsi, want);
                            ind::RsiSeries got;
                            const bool taken = ind::rsi_lanes(b.cols(), first, count - 1, p, got);
                            if (taken) {
                                expect_same_series(got.rsi, want);
                            }
                            // Where the chains take the series: parts of 32 x n
                            // bars, no NaN, U + D of 0 (the flat bars of the walk
                            // at a period of 1, the flat closes where two tiny
                            // averages fall to 0 at 2) nowhere.
                            const bool fits = count - first >= 1024 + n && (count - first - n) / 8 >= 32 * n;
                            const bool odd = n == 1 || (variant == 3 && (by_change || n == 2));
                            if (!ind::fused_path() || !fits) {
                                EXPECT_FALSE(taken);
                            } else if (!odd) {
                                EXPECT_TRUE(taken);
                            }
                        }
                    }
                }
            }
        }
    });
}

TEST(KernelRewrites, DmiMatchesItsSumsStepByStepOnEveryPath) {
    on_every_path([&] {
        for (const Case& c : kCases) {
            RandomBars b = random_bars(c.seed, c.count);
            const std::vector<float> wild = wild_values(c.seed, c.count);
            // The bars as they come (their sums often fall on a tie between two
            // floats); then a flat stretch (no range, no move) and a NaN high;
            // then prices of every size.
            for (const int variant : {0, 1, 2}) {
                for (std::size_t i = 0; variant > 0 && i < b.close.size(); ++i) {
                    if (variant == 1 && i >= 20 && i < 60) b.high[i] = b.low[i] = b.close[i] = 7;
                    if (variant == 2) {
                        b.high[i] = std::fabs(wild[i]) + 1;
                        b.low[i] = -std::fabs(wild[(i * 7) % wild.size()]);
                        b.close[i] = wild[(i * 3) % wild.size()];
                    }
                }
                if (variant == 1 && b.high.size() > 200) b.high[200] = NAN;
                SCOPED_TRACE(variant);
                SCOPED_TRACE(c.seed);
                for (const int n : {1, 2, 10, c.n}) {
                    for (const std::optional<float> adx_seed : {std::optional<float>{}, std::optional<float>{20.0f}}) {
                        for (const int seed_bars : {-1, 1, 3}) {
                            ind::DmiParams p;
                            p.n = n;
                            p.adx_seed = adx_seed;
                            p.seed_bars = seed_bars;
                            expect_dmi_as_plain(b.cols(), c.first, c.last, p);
                        }
                    }
                }
            }
        }
    });
}

// A series of many blocks whose chains go astray in different blocks, each
// on its own: a long flat stretch (every move 0, the sums and ADX falling
// through the subnormal floats to 0 and rising again after it), a bar whose
// range overflows to infinity, and a NaN high near the end; the rows of each
// block and of the ones after it the rule's.
TEST(KernelRewrites, DmiOverManyBlocksSettlesEachChainWhereItGoesAstray) {
    RandomBars b = random_bars(31, 3000);
    for (std::size_t i = 900; i < 2100; ++i) b.high[i] = b.low[i] = b.close[i] = 25.5f;
    b.high[2400] = 3e38f;
    b.low[2400] = -3e38f;
    b.high[2900] = NAN;
    on_every_path([&] {
        for (const int n : {3, 10, 14}) {
            for (const std::optional<float> adx_seed : {std::optional<float>{}, std::optional<float>{-20.0f}}) {
                for (const auto& [first, last] : {std::pair{0, 2999}, std::pair{37, 2450}, std::pair{700, 2200}}) {
                    SCOPED_TRACE(testing::Message() << n << " " << first << " " << last);
                    ind::DmiParams p;
                    p.n = n;
                    p.adx_seed = adx_seed;
                    expect_dmi_as_plain(b.cols(), first, last, p);
                }
            }
        }
    });
}

TEST(KernelRewrites, SarMatchesTheStopsReadBackBarByBarOnEveryPath) {
    on_every_path([&] {
        for (const Case& c : kCases) {
            RandomBars b = random_bars(c.seed, c.count);
            const std::vector<float> wild = wild_values(c.seed, c.count);
            // The bars as they come; then prices of every size (stops past the
            // largest float among them).
            for (const int variant : {0, 1}) {
                for (std::size_t i = 0; variant == 1 && i < b.close.size(); ++i) {
                    b.high[i] = i % 17 == 0 ? 3e38f : std::fabs(wild[i]) + 1;
                    b.low[i] = i % 19 == 0 ? -3e38f : -std::fabs(wild[(i * 7) % wild.size()]);
                    b.close[i] = wild[(i * 3) % wild.size()];
                }
                SCOPED_TRACE(variant);
                SCOPED_TRACE(c.seed);
                for (const int n : {1, 5, c.n}) {
                    for (const auto& [step, max] : {std::pair{0.02f, 0.2f}, std::pair{0.5f, 0.3f}}) {
                        const ind::SarParams p{n, step, max};
                        const auto got = ind::sar(b.cols(), c.first, c.last, p).stops;
                        const auto want = plain_sar(b.cols(), c.first, c.last, p);
                        ASSERT_EQ(got.size(), want.size());
                        for (std::size_t i = 0; i < want.size(); ++i) {
                            ASSERT_TRUE(same_float(got[i].sell, want[i].sell) && same_float(got[i].buy, want[i].buy))
                                << i;
                        }
                    }
                }
            }
        }
    });
}

TEST(KernelRewrites, WholeNumbersHalvesToEvenAsTheCommonRounding) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> u(-1e7, 1e7);
    std::vector<double> xs = {
        0.0,     -0.0,       0.5,        -0.5,  1.5,    -1.5,     2.5,       -2.5, 0.49999999999999994, -0.3, 0x1p52,
        -0x1p52, 0x1p52 + 1, 0x1p53 + 2, 1e300, -1e300, HUGE_VAL, -HUGE_VAL, NAN};
    for (int i = 0; i < 20000; ++i) {
        const double x = u(rng);
        xs.push_back(x);
        xs.push_back(std::floor(x) + 0.5);
    }
    for (const double x : xs) {
        const double a = ind::whole_even(x), b = common::round_even(x);
        ASSERT_TRUE(std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b))) << x;
    }
}

}  // namespace
