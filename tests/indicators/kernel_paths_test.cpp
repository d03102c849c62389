// The Bollinger, money flow index and on-balance volume kernels on every
// vector path this processor has (forced one after the other) against the
// rules read one window and one bar at a time: every value the same float,
// bit for bit, over random bars with edge values mixed in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "indicators/bars.h"
#include "indicators/bollinger.h"
#include "indicators/mfi.h"
#include "indicators/obv.h"
#include "indicators/simd_lanes.h"
#include "indicators/single.h"
#include "plain_kernels.h"

namespace {

using ind::Lanes;
using ind::single;
using kernel_tests::ForcedLanes;
using kernel_tests::kSpreadBars;
using kernel_tests::kSpreadCases;
using kernel_tests::lane_paths;
using kernel_tests::path_name;
using kernel_tests::spread_closes;
using kernel_tests::SpreadCase;

struct Bars {
    std::vector<float> open, high, low, close, change, volume;
    ind::BarColumns cols() const { return {open, high, low, close, change, volume}; }
};

// The kinds of bars: a random walk with two-decimal prices, flat bars and
// zero volumes; halves (a close three quarters up a range of 2, odd
// volumes) whose rounding the running total's parity decides, and typical
// prices that repeat; huge and fractional volumes (totals past 2^50, sums
// that round); prices of every size (ranges past the largest float, ranges
// below the least normal float, zeros of both signs); a NaN volume and an
// infinite high in the walk; whole volumes of every size up to 2^30 beside
// prices of a few units (money flows on both sides of the size up to which
// every sum of a window's flows is exact).
enum class Kind { walk, halves, volumes, sizes, broken, lots };
constexpr Kind kKinds[] = {Kind::walk, Kind::halves, Kind::volumes, Kind::sizes, Kind::broken, Kind::lots};

Bars make_bars(unsigned seed, int count, Kind kind) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    const auto cent = [](double v) { return static_cast<float>(std::round(v * 100) / 100); };
    Bars b;
    double price = 20 + 400 * u(rng);
    for (int i = 0; i < count; ++i) {
        const bool flat = u(rng) < 0.05;
        if (!flat) price = std::max(1.0, price * (1 + (u(rng) - 0.5) * 0.08));
        float c = cent(price);
        float h = flat ? c : cent(price * (1 + 0.03 * u(rng)));
        float l = flat ? c : cent(price * (1 - 0.03 * u(rng)));
        float v = u(rng) < 0.05 ? 0.0f : static_cast<float>(std::floor(u(rng) * 90000));
        if (kind == Kind::halves && i % 3 != 2) {
            l = std::floor(l);
            h = l + (i % 3 == 0 ? 2.0f : 0.0f);
            c = l + 1.5f;
            v = static_cast<float>(2 * (i % 50) + 1);
        }
        if (kind == Kind::volumes) v = i % 13 == 0 ? 3e15f : v / 7 + 0.37f;
        if (kind == Kind::sizes) {
            const float scale = std::ldexp(1.0f, static_cast<int>(u(rng) * 200) - 100);
            const float sign = u(rng) < 0.3 ? -1.0f : 1.0f;
            c *= scale * sign;
            h *= scale;
            l *= scale * sign;
            if (i % 17 == 0) h = 3e38f, l = -3e38f;
            if (i % 19 == 0) h = 1e-40f, l = -1e-40f;
            if (i % 23 == 0) c = -0.0f, h = 0.0f, l = -0.0f;
            v = static_cast<float>(std::ldexp(u(rng), static_cast<int>(u(rng) * 60)));
        }
        if (kind == Kind::lots) {
            c = cent(c / 100), h = cent(h / 100), l = std::min(cent(l / 100), c);
            v = std::floor(std::ldexp(1.0f, static_cast<int>(u(rng) * 30)) * static_cast<float>(u(rng)));
        }
        if (kind == Kind::broken && i == count / 2) v = NAN;
        if (kind == Kind::broken && i == count / 3) h = INFINITY;
        b.open.push_back(c);
        b.high.push_back(h);
        b.low.push_back(l);
        b.close.push_back(c);
        b.change.push_back(0);
        b.volume.push_back(v);
    }
    return b;
}

// The same float bit for bit; any NaN matches any NaN (which of two NaNs a
// sum passes on, and so its sign, depends on the order the compiler gives
// the operands).
bool same_float(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

void expect_same_series(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        ASSERT_TRUE(same_float(got[i], want[i])) << "at " << i << ": " << got[i] << " vs " << want[i];
}

// ---- the rules, one window or one bar at a time

// Mean and twice the standard deviation of the n closes ending at each bar
// (cut at bar 1), each sum a float added oldest first.
void rule_bollinger(const std::vector<float>& close, int first, int last, int n, std::vector<float>& mid,
                    std::vector<float>& width) {
    for (int j = std::max(first, 1); j <= std::min(last, static_cast<int>(close.size()) - 1); ++j) {
        const auto window = [&](auto add) {
            for (int k = std::max(j - n + 1, 1); k <= j; ++k) add(close[static_cast<std::size_t>(k)]);
        };
        float sum = 0;
        window([&](float c) { sum = single(double(sum) + c); });
        const float mean = single(double(sum) / n);
        float sq = 0;
        window([&](float c) { sq = single(sq + (double(c) - mean) * (double(c) - mean)); });
        mid.push_back(mean);
        width.push_back(single(2 * std::sqrt(double(sq) / n)));
    }
}

// The money flow index: the rising share of the window's money flows,
// cut down to two decimals; 0 up to bar n, the flat value where no flow.
std::vector<float> rule_mfi(const ind::BarColumns& b, int first, int last, const ind::MfiParams& p) {
    const auto typical = [&](int j) {
        const auto i = static_cast<std::size_t>(j);
        return single((double(b.high[i]) + b.low[i] + b.close[i]) / 3);
    };
    std::vector<float> out;
    for (int bar = std::max(first, 0); bar <= std::min(last, b.size() - 1); ++bar) {
        if (bar <= p.n) {
            out.push_back(0);
            continue;
        }
        double up = 0, down = 0;
        for (int j = bar - p.n + 1; j <= bar; ++j) {
            const float tp = typical(j), before = typical(j - 1);
            const double flow = double(tp) * b.volume[static_cast<std::size_t>(j)];
            up += tp > before ? flow : 0.0;
            down += tp < before ? flow : 0.0;
        }
        const float share = single(100 - 100 * down / (up + down));
        out.push_back(up + down == 0 ? p.flat : single(std::floor(double(single(double(share) * 100))) / 100));
    }
    return out;
}

// Series lengths, views and periods around the kernels' blocks (256 bars)
// and their widest windows kept on the stack.
struct Case {
    unsigned seed;
    int count, first, last, n;
};
const Case kCases[] = {
    {1, 700, 0, 699, 14}, {2, 600, 5, 590, 20}, {3, 300, 30, 299, 65}, {4, 300, 0, 299, 1},
    {5, 530, 17, 530, 9}, {6, 64, 0, 63, 60},   {7, 500, 100, 120, 5}, {8, 37, 0, 36, 3},
};

std::string trace(Lanes path, const Case& c, Kind kind) {
    return std::string(path_name(path)) + " seed " + std::to_string(c.seed) + " kind " +
           std::to_string(static_cast<int>(kind));
}

TEST(KernelPaths, BollingerOnEveryPathMatchesTheWindowWalk) {
    for (const Lanes path : lane_paths()) {
        const ForcedLanes forced(path);
        for (const Case& c : kCases) {
            for (const Kind kind : kKinds) {
                const Bars b = make_bars(c.seed, c.count, kind);
                SCOPED_TRACE(trace(path, c, kind));
                for (const int n : {c.n, c.n + 40, 300}) {
                    std::vector<float> gm, gw, wm, ww;
                    for (const auto& p : ind::bollinger_fixed_divisor(b.close, c.first, c.last, n)) {
                        gm.push_back(p.mid);
                        gw.push_back(p.width);
                    }
                    rule_bollinger(b.close, c.first, c.last, n, wm, ww);
                    expect_same_series(gm, wm);
                    expect_same_series(gw, ww);
                }
            }
        }
    }
}

TEST(KernelPaths, BollingerOnEveryPathMatchesTheWindowWalkAcrossTheSquaresLimits) {
    // Besides the shared cases: sums of squares past the largest float
    // beside sums of closes well below it.
    std::vector<SpreadCase> cases(std::begin(kSpreadCases), std::end(kSpreadCases));
    cases.push_back({1e30, 0.5, 20});
    for (const Lanes path : lane_paths()) {
        const ForcedLanes forced(path);
        for (const SpreadCase& s : cases) {
            for (unsigned seed = 1; seed <= 8; ++seed) {
                const std::vector<float> close = spread_closes(seed, kSpreadBars, s.low, s.spread, s.spike);
                SCOPED_TRACE(std::string(path_name(path)) + " low " + std::to_string(s.low) + " spread " +
                             std::to_string(s.spread) + " n " + std::to_string(s.n));
                std::vector<float> gm, gw, wm, ww;
                for (const auto& p : ind::bollinger_fixed_divisor(close, 1, kSpreadBars - 1, s.n)) {
                    gm.push_back(p.mid);
                    gw.push_back(p.width);
                }
                rule_bollinger(close, 1, kSpreadBars - 1, s.n, wm, ww);
                expect_same_series(gm, wm);
                expect_same_series(gw, ww);
            }
        }
    }
}

TEST(KernelPaths, MoneyFlowIndexOnEveryPathMatchesTheWindowWalk) {
    for (const Lanes path : lane_paths()) {
        const ForcedLanes forced(path);
        for (const Case& c : kCases) {
            for (const Kind kind : kKinds) {
                const Bars b = make_bars(c.seed, c.count, kind);
                SCOPED_TRACE(trace(path, c, kind));
                for (const int n : {c.n, c.n + 70}) {
                    const ind::MfiParams p{n, ind::MfiKind::index, 50};
                    expect_same_series(ind::mfi(b.cols(), c.first, c.last, p).mfi,
                                       rule_mfi(b.cols(), c.first, c.last, p));
                }
            }
        }
    }
}

TEST(KernelPaths, ObvOnEveryPathMatchesTheRoundedRunningTotal) {
    for (const Lanes path : lane_paths()) {
        const ForcedLanes forced(path);
        for (const Case& c : kCases) {
            for (const Kind kind : kKinds) {
                const Bars b = make_bars(c.seed, c.count, kind);
                SCOPED_TRACE(trace(path, c, kind));
                for (const int lowest : {0, 1, c.first / 2}) {
                    expect_same_series(ind::obv(b.cols(), c.first, c.last, {lowest}).obv,
                                       kernel_tests::plain_obv(b.cols(), std::max(c.first, lowest), c.last, lowest));
                }
            }
        }
    }
}

TEST(KernelPaths, AForcedPathIsLoweredToTheWidestThereIs) {
    {
        const ForcedLanes forced(Lanes::plain);
        EXPECT_EQ(ind::kernel_lanes(), Lanes::plain);
    }
    {
        const ForcedLanes forced(Lanes::avx512);
        EXPECT_EQ(ind::kernel_lanes(), ind::widest_lanes());
    }
    EXPECT_EQ(ind::kernel_lanes(), ind::widest_lanes());
}

}  // namespace
