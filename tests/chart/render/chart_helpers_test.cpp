// The chart's share of the math helpers: today's range taken with the load,
// the pause over midnight, and the two file tests.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "chart/chart_state.h"
#include "chart/render/chart_helpers.h"
#include "support/scoped_platform.h"
#include "support/temp_dir.h"

namespace {

class ChartHelpers : public ::testing::Test {
protected:
    ~ChartHelpers() override { chart::chart_state() = chart::ChartState{}; }
    test_support::ScopedPlatform platform;
};

TEST_F(ChartHelpers, TodaysRangeComesFromTheNewestDayWhenItIsToday) {
    chart::ChartState& s = chart::chart_state();
    s.day_count = 2;
    s.day_series(1, chart::col::date) = 1030102;
    s.day_series(2, chart::col::date) = 1030103;
    s.day_series(2, chart::col::low) = 9.5f;
    s.day_series(2, chart::col::high) = 10.15f;

    platform.clock.set(2014, 1, 3, 13, 0, 0);
    s.today_range = chart::today_range_of(s, platform.clock.now());
    ASSERT_TRUE(s.today_range);
    EXPECT_EQ(chart::test_price_today(s, 10.15f), -1);  // today's high itself is within
    EXPECT_EQ(chart::test_price_today(s, 9.49f), 0);

    // The next morning, before the day's row exists.
    platform.clock.set(2014, 1, 6, 9, 0, 0);
    s.today_range = chart::today_range_of(s, platform.clock.now());
    EXPECT_FALSE(s.today_range);
    EXPECT_EQ(chart::test_price_today(s, 10), 0);

    s.day_count = 0;
    EXPECT_FALSE(chart::today_range_of(s, platform.clock.now()));
}

TEST_F(ChartHelpers, APauseOverMidnightEndsOnTime) {
    platform.clock.set(2014, 1, 6, 23, 59, 59.5);
    int turns = 0;
    chart::pause_secs(1, [&] {
        ++turns;
        platform.clock.advance(0.125);
    });
    const auto now = platform.clock.now();
    EXPECT_EQ(now.day(), 7);
    EXPECT_GT(now.seconds, 0.5);
    EXPECT_LE(now.seconds, 0.625);
    EXPECT_EQ(turns, 9);
}

TEST_F(ChartHelpers, FileTests) {
    test_support::TempDir dir;
    platform.set_drive('C', dir.path());
    std::ofstream(dir.path() / "a.inf") << "1";
    std::filesystem::create_directories(dir.path() / "sub");

    EXPECT_TRUE(chart::file_exists("C:\\a.inf"));
    EXPECT_TRUE(chart::file_opens("C:\\A.INF"));
    for (const char* missing : {"C:\\b.inf", "C:\\sub", "Q:\\a.inf", "a.inf", ""}) {
        EXPECT_FALSE(chart::file_exists(missing)) << missing;
        EXPECT_FALSE(chart::file_opens(missing)) << missing;
    }
    // A file that cannot be opened for reading still exists.
    std::filesystem::permissions(dir.path() / "a.inf", std::filesystem::perms::none);
    if (::geteuid() != 0) {  // root reads anything
        EXPECT_TRUE(chart::file_exists("C:\\a.inf"));
        EXPECT_FALSE(chart::file_opens("C:\\a.inf"));
    }
    std::filesystem::permissions(dir.path() / "a.inf", std::filesystem::perms::owner_all);
}

}  // namespace
