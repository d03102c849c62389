// Williams %R and KD over blocks of window extremes, on every vector path,
// against the windows walked afresh bar by bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "indicators/kd.h"
#include "plain_kernels.h"

namespace {

using namespace kernel_tests;

// Periods on both sides of each power of two up to the longest window taken
// directly, and one past it; bars enough for several blocks, cut at a bar
// that puts the blocks' edges among the flat stretches.
TEST(WrBlocks, WrAndKdOnEveryPathMatchTheWindowsWalkedAfresh) {
    constexpr int kCount = 1100;
    on_every_path([&] {
        for (const unsigned seed : {3u, 11u}) {
            RandomBars b = random_bars(seed, kCount);
            // Flat stretches of 40 bars (whole flat windows for every period
            // here), one of them across the edge of the first block; zeros of
            // both signs as highest highs and lowest lows in the second half,
            // where the newest of the equal extremes gives the value its sign.
            for (const int start : {100, 240, 700}) {
                for (int i = start; i < start + 40; ++i) {
                    const auto u = static_cast<std::size_t>(i);
                    b.high[u] = b.low[u] = b.close[u] = 12.5f;
                }
            }
            for (std::size_t i = kCount / 2; i < b.close.size(); ++i) {
                const float zero = (i * 7919) % 3 == 0 ? -0.0f : 0.0f;
                b.high[i] = i % 4 == 0 ? zero : -static_cast<float>(i % 5) - 1;
                b.low[i] = i % 6 == 0 ? -zero : -static_cast<float>(i % 7) - 1;
                b.close[i] = i % 2 == 0 ? -0.0f : 0.0f;
                if (i % 3 == 0) b.high[i] = b.low[i] = b.close[i] = zero;
            }
            SCOPED_TRACE(seed);
            for (const int n : {1, 2, 3, 4, 5, 7, 8, 9, 14, 15, 16, 17, 31, 32, 33}) {
                SCOPED_TRACE(n);
                for (const int first : {0, 21}) {
                    for (const std::optional<float> flat : {std::optional<float>{}, std::optional<float>{-50.0f}}) {
                        ind::WrParams w;
                        w.n = n;
                        w.flat = flat;
                        expect_same_series(ind::wr(b.cols(), first, kCount - 1, w).wr,
                                           plain_wr(b.cols(), first, kCount - 1, w));
                    }
                    expect_kd_as_plain(b.cols(), first, kCount - 1, ind::KdParams{n, 3, 3, 50});
                }
            }
        }
    });
}

}  // namespace
