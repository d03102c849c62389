#include "platform/clock.h"

#include <atomic>
#include <cmath>
#include <ctime>

namespace platform {
using namespace std::chrono;

namespace {

class SystemClock final : public Clock {
public:
    LocalDateTime now() override {
        const auto t = time_point_cast<microseconds>(system_clock::now());
        const auto whole = floor<seconds>(t);
        const std::time_t secs = system_clock::to_time_t(whole);
        std::tm tm{};
        localtime_r(&secs, &tm);
        const local_days day{year{tm.tm_year + 1900} / month{unsigned(tm.tm_mon + 1)} /
                             std::chrono::day{unsigned(tm.tm_mday)}};
        return LocalDateTime::from(local_time<microseconds>{day} + hours{tm.tm_hour} + minutes{tm.tm_min} +
                                   std::chrono::seconds{tm.tm_sec} + (t - whole));
    }
};

SystemClock g_system_clock;
std::atomic<Clock*> g_replacement{nullptr};

}  // namespace

LocalDateTime LocalDateTime::from(local_time<microseconds> t) {
    const local_days day = floor<days>(t);
    LocalDateTime dt;
    dt.date = year_month_day{day};
    dt.seconds = duration<double>(t - day).count();
    return dt;
}

local_time<microseconds> LocalDateTime::time_point() const {
    return local_time<microseconds>{local_days{date}} + microseconds{std::llround(seconds * 1e6)};
}

Clock& clock() {
    Clock* c = g_replacement.load();
    return c ? *c : g_system_clock;
}

Clock* replace_clock(Clock* replacement) { return g_replacement.exchange(replacement); }

}  // namespace platform
