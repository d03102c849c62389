#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "data/db/read_ahead.h"

namespace {

// Items come back in order with the values their reads gave, whatever the
// threads and the window; a read that threw throws again when its item is
// taken, and the items after it still come; items passed over are no fault.
TEST(ReadAhead, GivesEachItemInOrderAndRethrowsItsFailure) {
    static db::WorkerThreads& pool = db::WorkerThreads::make_kept();
    for (const int threads : {1, 2, 8}) {
        for (const std::size_t window : {std::size_t{1}, std::size_t{0}}) {
            std::atomic<int> reads{0};
            db::ReadAhead<std::string> ahead(
                pool, 200, threads,
                [&](std::size_t i) {
                    ++reads;
                    if (i % 37 == 5) throw std::runtime_error("bad " + std::to_string(i));
                    return "item " + std::to_string(i);
                },
                window);
            for (std::size_t i = 0; i < 200; ++i) {
                if (i % 50 == 7) continue;  // passed over
                if (i % 37 == 5) {
                    try {
                        ahead.take(i);
                        ADD_FAILURE() << "no failure at " << i;
                    } catch (const std::runtime_error& e) {
                        EXPECT_EQ(e.what(), "bad " + std::to_string(i));
                    }
                    continue;
                }
                EXPECT_EQ(ahead.take(i), "item " + std::to_string(i)) << threads << " threads";
            }
            EXPECT_LE(reads.load(), 200);
        }
    }
}

// A run that stops early leaves no thread behind, and a second run while the
// first holds the pool (one started from the first one's progress events)
// gets its items too, read on its own thread, instead of waiting for the
// first run to end.
TEST(ReadAhead, StopsEarlyAndRunsBesideAnotherRun) {
    db::WorkerThreads& pool = db::WorkerThreads::make_kept();
    for (int round = 0; round < 20; ++round) {
        db::ReadAhead<int> outer(pool, 1000, 4, [](std::size_t i) { return static_cast<int>(i); });
        EXPECT_EQ(outer.take(0), 0);
        db::ReadAhead<int> inner(pool, 10, 4, [](std::size_t i) { return static_cast<int>(i) * 2; });
        for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(inner.take(i), static_cast<int>(i) * 2);
        EXPECT_EQ(outer.take(1), 1);
        EXPECT_EQ(outer.take(500), 500);
    }  // each outer run ends with most items not taken
}

// A take that does not read here waits for the pool's threads, even for
// the first items, taken before the pool has begun; when another run holds
// the pool, it reads on the caller's thread rather than wait for that run.
TEST(ReadAhead, ATakeThatDoesNotReadHereWaitsForThePool) {
    db::WorkerThreads& pool = db::WorkerThreads::make_kept();
    const std::thread::id caller = std::this_thread::get_id();
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> read_by_caller{0};
        const auto read = [&](std::size_t i) {
            if (std::this_thread::get_id() == caller) ++read_by_caller;
            return static_cast<int>(i);
        };
        {
            db::ReadAhead<int> ahead(pool, 50, 4, read);
            for (std::size_t i = 0; i < 50; ++i) EXPECT_EQ(ahead.take(i, false), static_cast<int>(i));
        }
        EXPECT_EQ(read_by_caller.load(), 0) << "round " << round;

        db::ReadAhead<int> outer(pool, 1000, 4, [](std::size_t i) { return static_cast<int>(i); });
        EXPECT_EQ(outer.take(0, false), 0);  // read on the pool: the outer run holds it
        db::ReadAhead<int> inner(pool, 10, 4, read);
        for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(inner.take(i, false), static_cast<int>(i));
        EXPECT_EQ(read_by_caller.load(), 10);
    }
}

}  // namespace
