// The daily price-limit rule: limit prices on the tick ladder under both
// bands, the day the band widened, and the band test of a change.

#include <gtest/gtest.h>

#include "common/price_limits.h"

namespace common {
namespace {

TEST(PriceLimits, LimitPricesFallOnTheTickOfTheirOwnValue) {
    struct Case {
        double reference;
        const char* date;
        double up, down;
    };
    const Case cases[] = {
        {100, "941227", 107, 93},         // bounds on their ticks stay put
        {12.3, "941227", 13.15, 11.45},   // up rounded down, down rounded up to 0.05
        {9.5, "941227", 10.15, 8.84},     // the two bounds on different ticks
        {480, "941227", 513, 446.5},      // 1 from 500, 0.5 below
        {50, "A40529", 53.5, 46.5},       // the last day of the 7 % band
        {50, "A40601", 55, 45},           // the first day of the 10 % band
        {1000, "B31220", 1100, 900},      // 5 from 1000, 1 below
        {12.34, "B31220", 13.55, 11.15},  // 13.574 and 11.106 on 0.05
        {0, "B31220", 0, 0},
    };
    for (const Case& c : cases) {
        const LimitPrices p = limit_prices(c.reference, c.date);
        EXPECT_DOUBLE_EQ(p.up, c.up) << c.reference << " " << c.date;
        EXPECT_DOUBLE_EQ(p.down, c.down) << c.reference << " " << c.date;
    }
}

TEST(PriceLimits, ChangeInsideTheBandIncludesTheBandItself) {
    EXPECT_EQ(price_limit_rule("991231").percent, 7);
    EXPECT_EQ(price_limit_rule("A40601").percent, 10);
    EXPECT_TRUE(within_price_limit(7, 100, "941227"));
    EXPECT_TRUE(within_price_limit(-7, 100, "941227"));
    EXPECT_FALSE(within_price_limit(7.01, 100, "941227"));
    EXPECT_TRUE(within_price_limit(0.861, 12.3, "941227"));  // 7.0 % after the cents
    EXPECT_TRUE(within_price_limit(10, 100, "B31220"));
    EXPECT_FALSE(within_price_limit(-10.01, 100, "B31220"));
    EXPECT_FALSE(within_price_limit(0, 0, "B31220"));
}

TEST(PriceLimits, TicksFromALimitStayOnTheLadderAcrossItsSteps) {
    struct Case {
        double reference;
        const char* date;
        int steps;
        bool from_up;
        double price;
    };
    const Case cases[] = {
        {50, "941227", 0, true, 53.5},     // the limit itself
        {50, "941227", 1, true, 53.4},     // 0.1 below 100
        {200, "941227", 1, false, 186.5},  // 0.5 from 100
        {200, "941227", 2, true, 213},     // 214, 213.5, 213 on 0.5
        {93.5, "941227", 1, true, 99.9},   // limit-up 100: the step below it is 0.1
        {9.4, "941227", 1, false, 8.76},   // limit-down 8.75, 0.01 below 10
        {9.4, "941227", 2, true, 9.99},    // 10.05, 10.00, then 0.01 below 10
        {50, "A40601", 1, true, 54.9},     // the 10 % band
        {950, "B31220", 1, true, 1040},    // 1045 on 5 from 1000
        {0, "941227", 1, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(price_ticks_from_limit(c.reference, c.date, c.steps, c.from_up), c.price)
            << c.reference << " " << c.date << " " << c.steps;
}

}  // namespace
}  // namespace common
