#pragma once
// A request queue clock tied to the test's local clock: a wait of the queue
// moves both, so that the queue's sent log, the live quotes' pace and the
// trading hours all read one time, and a test never sleeps. Thread-safe for
// the queue's side.

#include <chrono>
#include <cmath>
#include <mutex>

#include "data/exchange/request_queue.h"
#include "support/scoped_platform.h"

namespace exchange_test {

class LinkedClock final : public data::exchange::Clock {
public:
    explicit LinkedClock(test_support::FakeClock& local) : local_(local) {}

    std::chrono::steady_clock::time_point now() override {
        std::lock_guard lock(mutex_);
        return start_ + offset_;
    }
    bool wait_until(std::chrono::steady_clock::time_point until, const std::function<bool()>& stop) override {
        if (stop && stop()) return false;
        {
            std::lock_guard lock(mutex_);
            const auto at = start_ + offset_;
            if (until > at) move(until - at);
            ++waits_;
        }
        return !(stop && stop());
    }
    // Moves both clocks on by `seconds` (the test's own passing of time).
    void advance(double seconds) {
        std::lock_guard lock(mutex_);
        move(std::chrono::microseconds{std::llround(seconds * 1e6)});
    }
    int waits() {
        std::lock_guard lock(mutex_);
        return waits_;
    }
    // Seconds since the clock was made.
    double elapsed(std::chrono::steady_clock::time_point t) const {
        return std::chrono::duration<double>(t - start_).count();
    }

private:
    void move(std::chrono::steady_clock::duration d) {
        offset_ += d;
        local_.advance(std::chrono::duration<double>(d).count());
    }

    std::mutex mutex_;
    test_support::FakeClock& local_;
    const std::chrono::steady_clock::time_point start_{std::chrono::hours{1000}};
    std::chrono::steady_clock::duration offset_{};
    int waits_ = 0;
};

}  // namespace exchange_test
