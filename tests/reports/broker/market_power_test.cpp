// The market's bull and bear power: which side a slot's traded value goes
// to, its band, the starting points of the range and of each day.

#include <gtest/gtest.h>

#include "reports/broker/market_power.h"

namespace reports::broker {
namespace {

TEST(MarketPower, SlotsGoToTheirSideAndBand) {
    const MarketPower p = compute_market_power(
        {
            {"B31202", "0905", 8000, 100},            // first of all: the starting point only
            {"B31202", "0910", 8000, 300},            // equal value: bull, +300 (the amount starts at 0)
            {"B31202", "0915", 7995, 450},            // fell: bear +150 in band 799 - 799 = 0
            {"B31202", "0920", 13100, 460},           // 5000 points up: band 500 at most
            {"B31202", "0925", 13000, std::nullopt},  // no amount: the value moves on
        },
        799);
    EXPECT_EQ(p.bull_amt[1], 300);
    EXPECT_EQ(p.bear_amt[0], 150);
    EXPECT_EQ(p.bull_amt[500], 10);
    EXPECT_EQ(p.top_band, 500);
    EXPECT_DOUBLE_EQ(p.bull_total, 3.1);
    EXPECT_DOUBLE_EQ(p.bear_total, 1.5);
}

TEST(MarketPower, EachDayStartsItsAmountAfresh) {
    const MarketPower p = compute_market_power(
        {
            {"B31202", "0900", 8000, 0},
            {"B31202", "1330", 8010, 200000},
            // No "0900" row: the first slot carries the day's value up to it.
            {"B31203", "0905", 8020, 5000},
            {"B31203", "0910", 8015, 9000},
            {"B31204", "0900", 8100, 0},  // "0900": the starting point again
            {"B31204", "0905", 8090, 700},
        },
        800);
    EXPECT_EQ(p.bull_amt[1], 200000);
    EXPECT_EQ(p.bull_amt[2], 5000);
    EXPECT_EQ(p.bear_amt[1], 4000);
    EXPECT_EQ(p.bear_amt[9], 700);
    EXPECT_EQ(p.top_band, 9);
}

TEST(MarketPower, NoSlotsNoPower) {
    const MarketPower p = compute_market_power({{"B31202", "0905", 8000, 100}}, 800);
    EXPECT_EQ(p.bull_total + p.bear_total, 0);
    EXPECT_EQ(p.top_band, 0);
}

}  // namespace
}  // namespace reports::broker
