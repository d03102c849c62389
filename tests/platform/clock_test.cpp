#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "support/scoped_platform.h"

namespace {
using test_support::FakeClock;
using test_support::ScopedPlatform;

TEST(Clock, SystemClockGivesTheLocalTime) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    platform::LocalDateTime now = platform::clock().now();
    // Both readings lie within a second of each other unless midnight fell between.
    EXPECT_EQ(now.year(), tm.tm_year + 1900);
    EXPECT_EQ(now.month(), tm.tm_mon + 1);
    EXPECT_EQ(now.day(), tm.tm_mday);
    const double expected = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    EXPECT_NEAR(now.seconds, expected, 2.0);
    EXPECT_GE(now.seconds, 0.0);
    EXPECT_LT(now.seconds, 86400.0);
}

TEST(Clock, FakeClockIsSetAndAdvancedAcrossMidnight) {
    ScopedPlatform platform;
    EXPECT_EQ(&platform::clock(), &platform.clock);
    platform.clock.set(2024, 2, 28, 23, 59, 59.5);
    platform::LocalDateTime t = platform::clock().now();
    EXPECT_EQ(t.hour(), 23);
    EXPECT_EQ(t.minute(), 59);
    EXPECT_EQ(t.second(), 59);
    EXPECT_EQ(t.weekday(), std::chrono::Wednesday);

    platform.clock.advance(1.0);  // into the leap day
    t = platform::clock().now();
    EXPECT_EQ(t.month(), 2);
    EXPECT_EQ(t.day(), 29);
    EXPECT_NEAR(t.seconds, 0.5, 1e-9);

    platform.clock.advance(86400.0 + 3600.25);
    t = platform::clock().now();
    EXPECT_EQ(t.month(), 3);
    EXPECT_EQ(t.day(), 1);
    EXPECT_EQ(t.hour(), 1);
    EXPECT_NEAR(t.seconds, 3600.75, 1e-9);

    platform.clock.advance(-3601.0);  // back over midnight
    t = platform::clock().now();
    EXPECT_EQ(t.day(), 29);
    EXPECT_NEAR(t.seconds, 86399.75, 1e-9);
}

TEST(Clock, ScopedClockIsRestored) {
    platform::Clock* real = &platform::clock();
    {
        ScopedPlatform platform;
        EXPECT_NE(&platform::clock(), real);
        EXPECT_EQ(platform::clock().now().year(), 2015);
    }
    EXPECT_EQ(&platform::clock(), real);
}

}  // namespace
