#pragma once
// A clock for the request queue's tests: time moves only when the queue
// waits, at once to the end of the wait, so that a test of the pace never
// sleeps. Thread-safe.

#include <mutex>

#include "data/exchange/request_queue.h"

namespace exchange_test {

class FakeClock final : public data::exchange::Clock {
public:
    std::chrono::steady_clock::time_point now() override {
        std::lock_guard lock(mutex_);
        return now_;
    }
    bool wait_until(std::chrono::steady_clock::time_point until, const std::function<bool()>& stop) override {
        if (stop && stop()) return false;
        {
            std::lock_guard lock(mutex_);
            if (until > now_) now_ = until;
            ++waits_;
        }
        return !(stop && stop());
    }
    int waits() {
        std::lock_guard lock(mutex_);
        return waits_;
    }
    // The time since the clock was made.
    std::chrono::milliseconds elapsed() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(now() - start_);
    }

private:
    std::mutex mutex_;
    const std::chrono::steady_clock::time_point start_{std::chrono::hours{1000}};
    std::chrono::steady_clock::time_point now_{start_};
    int waits_ = 0;
};

}  // namespace exchange_test
