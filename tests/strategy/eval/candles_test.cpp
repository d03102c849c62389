// Candle parts, day-trade ratio, average direction tokens, previous waves and
// the position book.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strategy/eval/average_crosses.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/eval_fixture.h"

using namespace strategy::eval;

namespace {

constexpr int kDay = 12;

// Two day bars: the previous close, then the bar of the given prices.
StockRows candle(float prev, float o, float h, float l, float c) {
    StockRows rows = eval_test::day_rows({prev, c});
    rows.day.open[1] = o;
    rows.day.high[1] = h;
    rows.day.low[1] = l;
    return rows;
}

std::vector<float> parts(eval_test::Run& r, char letter = 'L', const std::string& offset = "0") {
    std::vector<float> v;
    for (const char* code : {"236", "235", "237", "180", "181"}) v.push_back(r.value(code + offset + letter));
    return v;
}

TEST(CandleValues, ShadowsAndBodyInPriceAndPercent) {
    struct Case {
        const char* name;
        StockRows rows;
        std::vector<float> upper_lower_body_pcts;
    } cases[] = {
        {"rising", candle(10, 10, 12, 9, 11), {1, 1, 1, 10, 10}},
        {"falling", candle(10, 11, 12, 9, 10), {1, 1, -1, 10, 10}},
        {"open equal to close", candle(10, 10, 12, 9, 10), {2, 1, 0, 20, 10}},
        {"no previous close", eval_test::day_rows({10}), {-1, -1, -1, -1, -1}},
    };
    for (Case& c : cases) {
        eval_test::Run r;
        r.load(c.rows);
        EXPECT_EQ(parts(r), c.upper_lower_body_pcts) << c.name;
    }
    eval_test::Run r;
    r.load(candle(10, 10, 12, 9, 11));
    EXPECT_EQ(parts(r, 'A'), (std::vector<float>{-1, -1, -1, -1, -1}));  // no chip rows
    // "#" takes the offset from the custom variable named after the letter.
    StockRows rows = eval_test::day_rows({10, 10, 10, 10, 10, 10});
    rows.day.high[2] = 13;  // position 247
    r.load(rows);
    r.st.custom.assign("back", 3);
    EXPECT_EQ(r.value("236#Lback"), 3);
    r.st.custom.assign("back", 250);  // the bar before position 0
    EXPECT_EQ(r.failure("236#Lback"), EvalError::subscript);
}

TEST(CandleValues, DayTradeRatioCutsToTwoDecimals) {
    eval_test::Run r;
    StockRows rows = eval_test::day_rows({10, 11});  // volumes 100, 110
    rows.chips.resize(2);
    rows.chips[1][chip::day_trade] = 37;
    r.load(rows);
    EXPECT_FLOAT_EQ(r.value("1790L"), 33.63f);
    EXPECT_EQ(r.value("1792L"), 0);  // no volume there
    EXPECT_EQ(r.value("2050A"), 0);  // the day table holds no number of trades
    EXPECT_EQ(r.failure("179#L"), EvalError::subscript);
}

TEST(CandleValues, AverageDirectionTokensReadLengthAndKind) {
    eval_test::Run r;
    std::vector<float> closes;
    for (int i = 0; i < 60; ++i) closes.push_back(static_cast<float>(50 + (i % 7) - i * 0.2));
    r.load(eval_test::day_rows(closes));
    r.st.scalar_vals[2] = 5;  // Vc
    r.st.custom.assign("n", 5);
    EXPECT_EQ(r.value("2070L0050"), static_cast<float>(sma_trend(r.bars, kDay, 0, 5)));
    EXPECT_EQ(r.value("2071L0051"), static_cast<float>(ema_trend(r.bars, kDay, 1, 5)));
    EXPECT_EQ(r.value("2080L0050"), sma_slope(r.bars, kDay, 0, 5));
    EXPECT_EQ(r.value("2081L#  0[n"), sma_slope(r.bars, kDay, 1, 5));
    EXPECT_EQ(r.value("2510LVc 1"), ema_step(r.bars, kDay, 0, 5));
    EXPECT_EQ(r.value("2510Lxyz0"), sma_step(r.bars, kDay, 0, 10));
    EXPECT_NE(sma_step(r.bars, kDay, 0, 10), sma_step(r.bars, kDay, 0, 5));
}

TEST(WaveValues, NthWaveFromTheNewestBar) {
    eval_test::Run r;
    StockRows rows = eval_test::day_rows({1, 2, 3, 4, 5});
    rows.day.high = {10, 12, 11, 13, 9};  // positions 246..250
    rows.day.close = {5, 6, 7, 8, 4};
    r.load(rows);
    EXPECT_EQ(r.value("280高點/1/1/1最高價/日"), 13);
    EXPECT_EQ(r.value("280高點/2/1/1最高價/日"), 12);
    EXPECT_EQ(r.value("280高點/2/1/3距離/日"), 3);
    EXPECT_EQ(r.value("280高點/2/1/7漲跌/日"), 1);
    // Fewer bars than d: the figure of position 250 - d without a search.
    r.load(eval_test::day_rows({1, 2, 3}));
    EXPECT_EQ(r.value("280低點/1/5/3距離/日"), 5);
    EXPECT_EQ(r.failure("280高點/1/1/1最高價/年"), EvalError::subscript);
    EXPECT_EQ(r.failure("280高點/1/1/x/日"), EvalError::type_mismatch);
    EXPECT_EQ(r.failure("280高點/a/1/1/日"), EvalError::type_mismatch);
    // A negative distance or count fails before the walk (it climbed without end).
    EXPECT_EQ(r.failure("280高點/0/-2/1最高價/日"), EvalError::subscript);
    EXPECT_EQ(r.failure("280低點/-1/1/1最高價/日"), EvalError::subscript);
}

// A run's book of entries {bar, side, price, lots} over day rows of the given
// closes, highs and lows, the current bar being the last row.
struct Book : eval_test::Run {
    StockRows rows;
    Book(std::vector<float> closes, std::vector<std::vector<float>> entries) : rows(eval_test::day_rows(closes)) {
        st.stk_day_rows = &rows.day;
        st.stk_day_count = rows.day.size();
        for (const auto& e : entries) {
            auto& b = st.position_book[static_cast<std::size_t>(++st.position_count)];
            b[book::bar] = e[0];
            b[book::side] = e[1];
            b[book::price] = e[2];
            b[book::lots] = e[3];
            b[book::date] = 1130102;
        }
    }
    float sel(const std::string& selector, const std::string& n = "0") { return value("242" + selector + "/" + n); }
};

TEST(PositionValues, BookFiguresOfLongAndShortEntries) {
    Book none({50, 53}, {});
    for (const char* s : {"0", "1", "2", "3", "4", "9", "A", "B"}) EXPECT_EQ(none.sel(s, "1"), 0) << s;

    Book two({50, 53}, {{1, 1, 50, 3}, {2, 1, 54, 1}});
    EXPECT_EQ(two.sel("0平均成本價位"), 51);
    EXPECT_EQ(two.sel("1批次"), 2);
    EXPECT_EQ(two.sel("2倉位多空"), 1);
    EXPECT_EQ(two.sel("3口數"), 4);
    EXPECT_EQ(two.sel("4", "2"), 54);
    EXPECT_EQ(two.sel("5", "1"), 1130102);
    EXPECT_EQ(two.sel("8", "2"), 2);
    EXPECT_EQ(two.sel("9", "2"), -1);
    EXPECT_EQ(two.sel("9", "5"), 0);
    EXPECT_EQ(two.sel("A總暫結績效"), 2);
    two.st.scalar_vals[0] = 2;
    EXPECT_EQ(two.sel("4", "Va"), 54);
    two.st.custom.assign("s", 3);
    EXPECT_EQ(two.sel("s#"), 4);
    EXPECT_EQ(two.failure("2424/101"), EvalError::subscript);
    EXPECT_EQ(two.failure("242x/1"), EvalError::type_mismatch);

    Book shorted({60, 57, 58}, {{1, -1, 60, 1}});
    shorted.rows.day.low[1] = 55;
    EXPECT_EQ(shorted.sel("9", "1"), 2);
    EXPECT_EQ(shorted.sel("B最大獲利", "1"), 5);

    Book losing({60, 55, 54}, {{1, 1, 62, 1}});
    EXPECT_EQ(losing.sel("B", "1"), 0);

    Book odd({10, 10}, {{1, 1, 10.12345f, 1}});
    EXPECT_FLOAT_EQ(odd.sel("0"), 10.123f);
}

TEST(PositionValues, TradeSizesByScanIndex) {
    eval_test::Run r;
    r.st.stk_trade_lots = {{0, 0}, {1200, 800}};
    r.st.scan_stk_idx = 1;
    EXPECT_EQ(r.value("278"), 1200);
    EXPECT_EQ(r.value("279"), 800);
    r.st.scan_stk_idx = 5;
    EXPECT_EQ(r.value("278"), 0);
    r.st.scan_stk_idx = 2001;
    EXPECT_EQ(r.failure("278"), EvalError::subscript);
}

}  // namespace
