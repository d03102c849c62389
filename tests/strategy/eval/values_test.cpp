// Data items, the token frame, moving averages and their crosses.

#include <gtest/gtest.h>

#include "strategy/eval/average_crosses.h"
#include "strategy/eval/averages.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/eval_fixture.h"

using namespace strategy::eval;

namespace {

constexpr int kDay = 12;  // period index of letter L

std::vector<float> one_to(int n) {
    std::vector<float> v;
    for (int i = 1; i <= n; ++i) v.push_back(static_cast<float>(i));
    return v;
}

TEST(DataItems, OffsetsLettersAndVariablesPickTheBar) {
    eval_test::Run r;
    r.load(eval_test::day_rows(one_to(30)));  // closes 1..30 at positions 221..250
    r.st.scalar_vals[0] = -1;                 // Va
    r.st.scalar_vals[1] = 150;                // Vb
    r.st.scalar_vals[2] = 2.5f;               // Vc
    r.st.scalar_vals[3] = -2.5f;              // Vd
    ASSERT_TRUE(r.st.custom.assign("back", 4));
    ASSERT_TRUE(r.st.custom.assign("first", 29));
    ASSERT_TRUE(r.st.custom.assign("x", 7.9f));
    struct Case {
        const char* token;
        float value;
    };
    const Case cases[] = {
        {"026", 1},
        {"027", 0},
        {"0343L", 27},       // position 247
        {"034cL", 28},       // Vc 2.5 rounds to 2
        {"034bL", 0},        // Vb 150 names no bar of the window: no data
        {"034aL", 0},        // Va -1 would read another token's list: no data
        {"034#Lback", 26},   // a custom variable's value
        {"0310L", 30},       // open
        {"0320L", 31},       // high
        {"0330L", 29},       // low
        {"0350L", 1},        // change
        {"0370L", 390},      // volume of the 30th row
        {"0310D", 0},        // five-minute slot without rows
        {"036#Lfirst", -1},  // the first bar has no previous close
        {"0360L", 1.0f / 29 * 100},
        {"0370A", 0},    // no chip rows: the chip store is empty
        {"028103", -3},  // Int(Vd) rounds down
        {"028x#", 7},
        {"0291032", -2.5f},  // Round(Vd, 2)
        {"0291030", -3},     // halves away from zero
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(r.value(c.token), c.value) << c.token;

    r.st.scalar_vals[0] = 2.345f;
    EXPECT_FLOAT_EQ(r.value("0291002"), 2.35f);
}

TEST(DataItems, PositionsBeyondTheWindowAndBadLettersFail) {
    eval_test::Run r;
    r.load(eval_test::day_rows(one_to(30)));
    ASSERT_TRUE(r.st.custom.assign("far", 250));
    for (const char* token : {"035#Lfar", "0340Z", "0290009"}) {
        EXPECT_THROW(r.value(token), EvalError) << token;
    }
}

TEST(DataItems, ChipItemsReadTheDayTableChips) {
    StockRows rows = eval_test::day_rows(one_to(10));
    for (int i = 0; i < 10; ++i) {
        ChipCells c{};
        c[chip::f_diff] = static_cast<float>(i + 1);
        c[chip::t_diff] = 100;
        c[chip::margin] = 500;
        c[chip::limit] = i == 9 ? 4.0f : 5.0f;
        rows.chips.push_back(c);
    }
    eval_test::Run r;
    r.load(rows);
    struct Case {
        const char* token;
        float value;
    };
    const Case cases[] = {
        {"0460A", 10},                        // 外資買賣超 of the day chip store
        {"0460L", 0},                         // letters D..N have no chip columns
        {"0410", 500},                        // 融資
        {"0550", 1},                          // 漲停板
        {"0560", 0},       {"0561", 1},       // 跌停板 a bar earlier
        {"054外資5", 40},                     // 6 + 7 + 8 + 9 + 10
        {"054投信3", 300}, {"054外資11", 0},  // more days than bars
        {"0370A", 190},                       // volume of the chip store
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(r.value(c.token), c.value) << c.token;
}

StockRows with_volumes(const std::vector<float>& volumes) {
    const std::vector<float> closes(volumes.size(), 10);
    StockRows rows = eval_test::day_rows(closes);
    for (std::size_t i = 0; i < volumes.size(); ++i) rows.day.volume[i] = volumes[i];
    return rows;
}

TEST(Averages, AverageVolumeRoundsItsSumsToWholeNumbers) {
    struct Case {
        std::vector<float> volumes;
        const char* token;
        float value;
    };
    const Case cases[] = {
        {{1, 2}, "0590L2", 2},                                   // 1.5 to the even 2
        {{2, 3}, "0590L2", 2},                                   // 2.5 to the even 2
        {{3, 4}, "0590L2", 4},        {{3, 4}, "0590L3", 0},     // one bar too few
        {{3, 4}, "0591L1", 3},        {{3, 4}, "0590L10[n", 4},  // the field "10[" is no number: length 1
        {{3, 4, 5}, "0590L2  [n", 4},                            // "2  " is
    };
    for (const Case& c : cases) {
        eval_test::Run r;
        r.load(with_volumes(c.volumes));
        EXPECT_FLOAT_EQ(r.value(c.token), c.value) << c.token;
    }
}

TEST(Averages, SimpleAndExponentialAverages) {
    eval_test::Run r;
    r.load(eval_test::day_rows(one_to(40)));
    EXPECT_FLOAT_EQ(r.value("0600L5"), 38);             // 36..40
    EXPECT_FLOAT_EQ(r.value("0600L 5 "), 38);           // trimmed field
    EXPECT_FLOAT_EQ(r.value("0600L40"), 20.5f);         // exactly n + k bars
    EXPECT_FLOAT_EQ(r.value("0601L40"), 0);             // one too few
    EXPECT_FLOAT_EQ(r.value("0600L1  1"), 40);          // EMA of length 1 is the close
    EXPECT_FLOAT_EQ(calc_ema(r.bars, kDay, 0, 21), 0);  // its seed would lie before the stock's bars
    EXPECT_GT(calc_ema(r.bars, kDay, 0, 20), 30);
    // A full slot of 250 bars: n + k + 20 bars are enough, one more is not.
    eval_test::Run full;
    full.load(eval_test::day_rows(one_to(250)));
    EXPECT_GT(calc_ema(full.bars, kDay, 0, 230), 100);
    EXPECT_GT(calc_ema(full.bars, kDay, 3, 227), 100);
    EXPECT_FLOAT_EQ(calc_ema(full.bars, kDay, 0, 231), 0);

    // "#" offset takes the first name of the list; the "#" length the next.
    ASSERT_TRUE(r.st.custom.assign("k", 1));
    ASSERT_TRUE(r.st.custom.assign("n", 3));
    EXPECT_FLOAT_EQ(r.value("060#L#  [k[n"), 38);  // closes 37..39
}

TEST(Averages, SpreadOfAverages) {
    std::vector<float> closes(20, 10);
    for (int i = 0; i < 5; ++i) {
        closes[closes.size() - 10 + static_cast<std::size_t>(i)] = 9.5f;
        closes[closes.size() - 5 + static_cast<std::size_t>(i)] = 10.5f;
    }
    eval_test::Run r;
    r.load(eval_test::day_rows(closes));
    EXPECT_FLOAT_EQ(r.value("3270L  5 10  0  0"), 5);    // 10.5 over 10
    EXPECT_FLOAT_EQ(r.value("3270L  5  0  0  0"), 0);    // one average
    EXPECT_FLOAT_EQ(r.value("3270L  0  0  0  0"), -1);   // none takes part
    EXPECT_FLOAT_EQ(r.value("3270L  5 30  0  0"), -1);   // too few bars for 30: no data, not a failure
    EXPECT_FLOAT_EQ(r.value("3270L  5 10  0  0E"), -1);  // exponential averages need 20 bars more
}

TEST(AverageCrosses, CrossesTouchesAndTheirDirection) {
    // Length 1 is the close c(t), length 2 the mean of c(t) and c(t - 1).
    struct Case {
        const char* name;
        std::vector<float> closes;  // the last three
        float crossed;
        int dir;
    };
    const Case cases[] = {
        {"10/11 then 12/11: upward", {12, 10, 12}, 1, 1},
        {"12/11 then 10/11: downward", {10, 12, 10}, 1, -1},
        {"11/11 then 12/11.5: apart after equal is a cross", {11, 11, 12}, 1, 1},
        {"12/11 then 12/12: a touch is no cross", {10, 12, 12}, 0, 0},
        {"equal both times", {5, 5, 5}, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<float> closes(10, 50);
        closes.insert(closes.end(), c.closes.begin(), c.closes.end());
        eval_test::Run r;
        r.load(eval_test::day_rows(closes));
        r.st.cross_dir = 9;
        EXPECT_EQ(r.value("0610L  1  2"), c.crossed) << c.name;
        EXPECT_EQ(r.st.cross_dir, c.dir) << c.name;
    }
}

TEST(AverageCrosses, StateTrendSlopeAndStep) {
    eval_test::Run r;
    std::vector<float> closes(30, 101);
    closes.back() = 100;
    r.load(eval_test::day_rows(closes));
    EXPECT_EQ(r.value("2460L  1  5"), -1);
    EXPECT_EQ(r.value("2460L  5  5"), 0);
    EXPECT_NEAR(sma_slope(r.bars, kDay, 0, 1), -99.0099, 1e-3);
    EXPECT_EQ(sma_trend(r.bars, kDay, 0, 1), -1);
    EXPECT_FLOAT_EQ(sma_step(r.bars, kDay, 0, 1), -1);
    EXPECT_EQ(sma_trend(r.bars, kDay, 0, 30), 0);  // the earlier window would start before the first bar
    // Exactly n + k bars: the earlier exponential average has no data, so no
    // trend, step or slope (and no division by zero).
    EXPECT_EQ(ema_trend(r.bars, kDay, 0, 10), 0);
    EXPECT_EQ(ema_step(r.bars, kDay, 0, 10), 0);
    EXPECT_EQ(ema_slope(r.bars, kDay, 0, 10), 0);
    EXPECT_EQ(ema_trend(r.bars, kDay, 0, 9), -1);
}

}  // namespace
