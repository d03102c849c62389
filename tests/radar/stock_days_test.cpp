#include "radar/stock_days.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Threads taking room of many sizes at once, one of them more than a whole
// block: each piece is aligned, holds what was written into it, and no two
// overlap.
TEST(RadarDayArena, HandsOutAlignedRoomThatNoOtherPieceOverlaps) {
    radar::DayArena arena;
    constexpr int kThreads = 4, kTakes = 2000;
    std::vector<std::vector<std::pair<std::uintptr_t, std::size_t>>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kTakes; ++i) {
                std::size_t bytes = 1 + static_cast<std::size_t>((i * 7919 + t * 104729) % 4000);
                if (t == 0 && i == kTakes / 2) bytes = std::size_t{40} << 20;
                auto* p = static_cast<unsigned char*>(arena.take(bytes));
                std::memset(p, t * 64 + i % 64, bytes);
                taken[t].emplace_back(reinterpret_cast<std::uintptr_t>(p), bytes);
            }
        });
    }
    for (std::thread& th : threads) th.join();
    std::vector<std::pair<std::uintptr_t, std::size_t>> all;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kTakes; ++i) {
            const auto [at, bytes] = taken[t][i];
            ASSERT_EQ(at % 64, 0u);
            const auto* p = reinterpret_cast<const unsigned char*>(at);
            const auto want = static_cast<unsigned char>(t * 64 + i % 64);
            ASSERT_TRUE(p[0] == want && p[bytes / 2] == want && p[bytes - 1] == want) << t << " " << i;
            all.emplace_back(at, bytes);
        }
    }
    std::sort(all.begin(), all.end());
    for (std::size_t k = 1; k < all.size(); ++k) ASSERT_GE(all[k].first, all[k - 1].first + all[k - 1].second);
}

}  // namespace
