// Volume, price and chip ranks, range extremes, the Bollinger band, candle
// body, amplitude, bar distance and ramp warning.

#include <gtest/gtest.h>

#include <cmath>

#include "strategy/eval/chip_rows.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/eval_fixture.h"
#include "strategy/eval/ranges.h"

using namespace strategy::eval;

namespace {

using eval_test::date_of;
using eval_test::with_chips;

TEST(VolumeRank, RunnerUpMinimumAndDates) {
    StockRows rows = with_chips({10, 10, 10, 10});
    rows.day.volume = {5, 9, 9, 4};
    eval_test::Run r;
    r.load(rows);
    EXPECT_NEAR(r.value("0620L4  "), 4.0f / 9 * 100, 1e-4);
    EXPECT_EQ(r.st.range_max_qty, 9);
    EXPECT_EQ(r.st.range_second_val, 9);
    EXPECT_EQ(r.st.range_min_qty, 4);
    EXPECT_EQ(r.st.range_top_date, "0");  // no dates from the period slots
    EXPECT_EQ(r.value("1570L4  "), 9);
    EXPECT_EQ(r.value("1880L4  "), 4);

    // The day chip store records the dates: the older of equal maxima stays.
    r.value("0620A4  ");
    EXPECT_EQ(r.st.range_top_date, date_of(rows, 1));
    EXPECT_EQ(r.st.rank_hi_date, date_of(rows, 1));
    EXPECT_EQ(r.st.range_second_date, date_of(rows, 2));
    EXPECT_EQ(r.st.rank_lo_date, date_of(rows, 3));

    // A window longer than the bars is shortened; a zero volume ranks 0.
    rows.day.volume = {5, 9, 0, 0};
    r.load(rows);
    EXPECT_EQ(r.value("0620L80 "), 0);
    EXPECT_EQ(r.value("0621L80 "), 0);
    EXPECT_EQ(r.st.range_max_qty, 9);
    // An empty window.
    r.load(StockRows{});
    EXPECT_EQ(r.value("0620L4  "), -1);
    EXPECT_EQ(r.st.range_min_qty, 9999999);
}

TEST(PriceRank, CloseWithinTheWindowsRange) {
    struct Case {
        const char* name;
        std::vector<float> high, low, close;
        float rank;
    };
    const Case cases[] = {
        {"close at the lowest low", {12, 13, 11}, {10, 9, 9}, {11, 12, 9}, 0},
        {"close at the highest high", {12, 13, 14}, {10, 9, 11}, {11, 12, 14}, 100},
        {"flat", {5, 5, 5}, {5, 5, 5}, {5, 5, 5}, -1},
        {"prices above 9999", {16000, 17000, 16500}, {15000, 15500, 16000}, {15500, 16000, 16000}, 50},
    };
    for (const Case& c : cases) {
        StockRows rows = eval_test::day_rows(c.close);
        rows.day.high = c.high;
        rows.day.low = c.low;
        eval_test::Run r;
        r.load(rows);
        EXPECT_FLOAT_EQ(r.value("0650L3  "), c.rank) << c.name;
    }
}

TEST(ChipRanks, DayTradeMarginAndForeignHolding) {
    StockRows rows = with_chips(std::vector<float>(10, 20));
    const float trades[] = {10, 30, 20, 5, 0, 0, 0, 0, 0, 0};
    const float margins[] = {100, 300, 200, 400, 50, 150, 250, 350, 0, 200};
    for (std::size_t i = 0; i < 10; ++i) {
        rows.chips[i][chip::day_trade] = trades[i];
        rows.chips[i][chip::margin] = margins[i];
        rows.chips[i][chip::f_total] = 1000 + i;
    }
    eval_test::Run r;
    r.load(rows);
    // Six bars ending 6 back sum 10 + 30 + 20 + 5 = 65; the window is
    // shortened to the four bars 10, 30, 20, 5.
    EXPECT_FLOAT_EQ(r.value("0636 10 "), (65 - 5) / 25.0f * 100);
    EXPECT_EQ(r.value("1586 10 "), 30);
    EXPECT_EQ(r.st.range_second_val, 20);
    EXPECT_EQ(r.st.range_top_date, date_of(rows, 1));
    EXPECT_EQ(r.value("0630 10 "), -1);  // no day trades in the last six bars

    EXPECT_FLOAT_EQ(r.value("0660 10 "), 50);  // 200 within 0 .. 400
    EXPECT_EQ(r.st.rank_hi_date, date_of(rows, 3));
    EXPECT_EQ(r.st.rank_lo_date, date_of(rows, 8));
    EXPECT_EQ(r.value("0661 10 "), -1);  // margin 0 at the target
    EXPECT_EQ(r.value("0680 10 "), 100);
    EXPECT_EQ(r.value("0670 10 "), -1);                   // no short balance
    EXPECT_EQ(r.value("0660 #  "), r.value("0660 1  "));  // "#" reads 1
}

TEST(RangeExtremes, LowestLowAndHighestHighWithRunnerUp) {
    StockRows rows = with_chips({10, 10, 10, 10});
    rows.day.low = {5, 3, 4, 6};
    rows.day.high = {5, 7, 6, 4};
    eval_test::Run r;
    r.load(rows);
    EXPECT_EQ(r.value("1500L4  "), 3);
    EXPECT_EQ(r.st.range_second_val, 4);
    EXPECT_EQ(r.st.range_top_date, "0");
    EXPECT_EQ(r.value("1510L4  "), 7);
    EXPECT_EQ(r.st.range_second_val, 6);
    EXPECT_EQ(r.value("1510A4  "), 7);
    EXPECT_EQ(r.st.range_top_date, date_of(rows, 1));
    EXPECT_EQ(r.st.range_second_date, date_of(rows, 2));
    EXPECT_EQ(r.value("1501L3  "), 3);  // n = c - k
    EXPECT_EQ(r.value("1501L4  "), -1);
    EXPECT_EQ(r.value("1500L0  "), -1);
    EXPECT_EQ(r.value("1500L1  "), 6);
    EXPECT_EQ(r.st.range_second_val, 99999);  // a single bar
}

TEST(Bollinger, BandOfThePopulationDeviation) {
    eval_test::Run r;
    r.load(eval_test::day_rows({10, 12, 14, 16}));
    const float upper = r.value("1520L4  "), lower = r.value("1530L4  ");
    const float sd = std::sqrt(5.0f);  // deviations -3 -1 1 3
    EXPECT_FLOAT_EQ(upper, 13 + 2 * sd);
    EXPECT_FLOAT_EQ(lower, 13 - 2 * sd);
    EXPECT_FLOAT_EQ(r.value("1540L4  "), upper - lower);
    EXPECT_EQ(r.value("1520L5  "), -1);
    EXPECT_EQ(r.value("1521L4  "), -1);

    r.load(eval_test::day_rows({7, 7, 7}));
    EXPECT_EQ(r.value("1520L3  "), 7);
    EXPECT_EQ(r.value("1530L3  "), 7);
    EXPECT_EQ(r.value("1540L3  "), 0);

    // The buffer form: every position from n, each window shifted q back.
    r.load(eval_test::day_rows({10, 12, 14, 16, 18}));
    calc_boll(r.st, r.bars, 12, 1, 4);
    EXPECT_FLOAT_EQ(r.st.ind_buf[250].line1, 13 + 2 * sd);
    EXPECT_EQ(r.st.ind_buf[3].line1, 0);
    calc_boll(r.st, r.bars, 12, 2, 4);
    EXPECT_EQ(r.st.ind_buf[1].line2, -1);
    EXPECT_EQ(r.st.ind_buf[250].line1, -1);
}

TEST(CandleBody, BodyInPercentOfThePreviousClose) {
    StockRows rows = eval_test::day_rows({10, 11, 12});
    rows.day.open = {10, 11, 11.5f};
    eval_test::Run r;
    r.load(rows);
    EXPECT_FLOAT_EQ(r.value("1550L"), 0.5f / 11 * 100);
    EXPECT_EQ(r.value("1551L"), 0);
    EXPECT_EQ(r.value("1552L"), -1);  // no bar before
    r.st.custom.assign("x", 250);
    EXPECT_THROW(r.value("155#Lx"), EvalError) << "position 0 has no bar before it";
}

TEST(Amplitude, RangeInPercentWithTwoDecimals) {
    StockRows rows = eval_test::day_rows(std::vector<float>(13, 105));
    rows.day.low.assign(13, 100);
    rows.day.high.assign(13, 105);
    rows.day.high[5] = 110.126f;
    eval_test::Run r;
    r.load(rows);
    EXPECT_FLOAT_EQ(r.value("1690L10 "), 10.13f);
    EXPECT_FLOAT_EQ(r.value("1693L10 "), 10.13f);  // c = 13: positions 238..247
    rows.day.high[12] = 400;                       // after the window
    r.load(rows);
    EXPECT_FLOAT_EQ(r.value("1693L10 "), 10.13f);
    rows.day.low[1] = 0;
    r.load(rows);
    EXPECT_EQ(r.value("1693L10 "), 0);  // a low of 0
    EXPECT_EQ(r.value("1694L10 "), -1);
}

TEST(BarDistance, BarsBetweenTwoDates) {
    eval_test::Run r;
    const StockRows rows = eval_test::day_rows(std::vector<float>(20, 10));
    r.load(rows);
    r.st.scalar_vals[0] = static_cast<float>(rows.day.date[10]);
    r.st.scalar_vals[1] = static_cast<float>(rows.day.date[15]);
    r.st.scalar_vals[2] = 1;
    EXPECT_EQ(r.value("1640Lab"), 5);
    EXPECT_EQ(r.value("1640Lba"), 5);
    EXPECT_EQ(r.value("1640Laa"), 0);
    EXPECT_EQ(r.value("1640Lac"), 0);
    EXPECT_THROW(r.value("1640L!a"), EvalError);
}

TEST(RampWarning, DayTradeBurstWithinAVolumeBurst) {
    StockRows rows = with_chips(std::vector<float>(40, 20));
    for (std::size_t i = 0; i < 40; ++i) {
        rows.day.volume[i] = 1000 + static_cast<float>(i % 3) * 100;
        rows.chips[i][chip::day_trade] = 100 + static_cast<float>(i % 4) * 10;
    }
    rows.day.volume[39] = 3000;
    rows.chips[39][chip::day_trade] = 700;  // q = 0.233
    eval_test::Run r;
    r.load(rows);
    EXPECT_EQ(r.value("1740L"), 1);
    rows.chips[39][chip::day_trade] = 150;  // below 200
    r.load(rows);
    EXPECT_EQ(r.value("1740L"), 0);
    rows.chips[39][chip::day_trade] = 400;  // q = 0.133: pd = 1 >= 0.9
    r.load(rows);
    EXPECT_EQ(r.value("1740L"), 1);
    rows.day.volume.assign(40, 3000);  // equal volumes: no burst
    r.load(rows);
    EXPECT_EQ(r.value("1740L"), 0);
    EXPECT_EQ(r.value("174#L"), 0);
}

}  // namespace
