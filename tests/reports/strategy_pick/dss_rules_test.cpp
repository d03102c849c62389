// The rules of the strategy window's selections, on hand-built values.

#include <gtest/gtest.h>

#include "reports/strategy_pick/dss_rules.h"

namespace reports::strategy_pick {
namespace {

TEST(DssRules, StarsThresholdsAndTitles) {
    EXPECT_EQ(star_text(4), "☆☆☆☆");
    EXPECT_EQ(star_text(1), "☆");
    EXPECT_EQ(star_text(0), "");
    EXPECT_EQ(star_text(5), "");
    const std::pair<const char*, long> thresholds[] = {{"3", 3}, {"2.5", 2}, {"3.5", 4},
                                                       {"", 0},  {"12a", 0}, {" 500 ", 500}};
    for (auto [text, n] : thresholds) EXPECT_EQ(threshold_of(text), n) << text;
    EXPECT_EQ(slashed_shown("1070625"), "107/06/25");
    EXPECT_EQ(slashed_shown("930101"), "93/01/01");
    EXPECT_EQ(slashed_shown(""), "");
}

TEST(DssRules, EightyDayPosition) {
    EXPECT_EQ(position_text({{10, 12, 9, 12}, {10, 11, 8, 10}}), "100%");
    EXPECT_EQ(position_text({{10, 12, 9, 8}, {10, 11, 8, 10}}), "0%");
    EXPECT_EQ(position_text({{10, 11, 9, 10}}), "50%");
    EXPECT_EQ(position_text({{10, 10, 10, 10}}), " ----");
    EXPECT_EQ(position_text({}), " ----");
}

TEST(DssRules, ShortTermSwing) {
    // A confirmed trough at 90 under a close of 99; a confirmed peak at 99 over 90.
    EXPECT_EQ(swing_text({99, 95, 90, 92, 93, 94, 95, 96}), "10.0%");
    EXPECT_EQ(swing_text({90, 95, 99, 97, 96, 95, 94, 93}), "-9.1%");
    EXPECT_EQ(swing_text({50}), "0%");
    // A zigzag that widens into the past: every peak and trough is passed
    // by an older bar, so none is confirmed over all 16 bars. Gaps of 1.5 up
    // and 1.6 down: neither twice the other, a consolidation.
    std::vector<float> zig{50};
    for (int k = 1; k < 25; ++k) zig.push_back(k % 2 ? 50 + 0.1f * k : 50 - 0.1f * k);
    EXPECT_EQ(swing_text(zig), "盤整");
    // Equal gaps with a confirmed trough show "0%".
    EXPECT_EQ(swing_text({50, 51, 49, 52}), "0%");
    // A short history looks back no further than its oldest bar: a rise of
    // the second bar is confirmed by the one bar behind it.
    EXPECT_EQ(swing_text({100, 110, 105}), "-9.1%");
}

TEST(DssRules, TenDayAverageAndInstitutionalTests) {
    EXPECT_EQ(ten_day_average(12345), 1234);
    EXPECT_EQ(ten_day_average(12355), 1236);
    EXPECT_EQ(ten_day_average(4000), 400);

    const HoldingCost cost = holding_cost({{50, 100}, {40, 300}, {60, 0}});
    EXPECT_EQ(cost.total, 400);
    EXPECT_DOUBLE_EQ(cost.average, 42.5);
    EXPECT_EQ(holding_cost({}).average, 0);

    struct Case {
        double net, volume;
        bool passes, red;
        const char* share;
    };
    const Case cases[] = {{1000, 100000, true, false, "1%"}, {300, 1200, true, false, "25%"},
                          {300, 1201, false, false, "25%"},  {600, 1200, true, true, "50%"},
                          {594, 1200, true, true, "50%"},    {593, 1200, true, false, "49%"}};
    for (const Case& c : cases) {
        EXPECT_EQ(absolute_buying_passes(c.net, c.volume), c.passes) << c.net << "/" << c.volume;
        EXPECT_EQ(absolute_share_is_red(c.net, c.volume), c.red) << c.net << "/" << c.volume;
        EXPECT_EQ(absolute_share_text(c.net, c.volume), c.share) << c.net << "/" << c.volume;
    }
    EXPECT_FALSE(absolute_buying_passes(5000, 0));
}

}  // namespace
}  // namespace reports::strategy_pick
