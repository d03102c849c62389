// Swing change, money flow and the in/out flow values.

#include <gtest/gtest.h>

#include "strategy/eval/chip_rows.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/eval_fixture.h"
#include "strategy/eval/flows.h"

using namespace strategy::eval;

namespace {

using eval_test::date_of;
using eval_test::with_chips;

TEST(SwingChange, FromTheLastSwingHighOrLow) {
    std::vector<float> closes(20, 5);
    for (const float c : {10, 11, 12, 13, 14, 20, 15, 16}) closes.push_back(c);
    eval_test::Run r;
    r.load(with_chips(closes));
    // 15 is a running low but 14 lies below it; 20 tops its five closes.
    EXPECT_FLOAT_EQ(r.value("0640L20 "), -20);

    // A steady rise finds no swing: the change from the oldest close scanned.
    std::vector<float> rising;
    for (int i = 0; i < 40; ++i) rising.push_back(10.0f + i);
    r.load(with_chips(rising));
    EXPECT_FLOAT_EQ(r.value("0640L20 "), (49.0f - 30) / 30 * 100);

    r.load(eval_test::day_rows(rising));  // no chip rows
    EXPECT_EQ(r.value("0640L20 "), 0);
}

TEST(MoneyFlow, IndexAndRatio) {
    std::vector<float> up, down;
    for (int i = 0; i < 20; ++i) up.push_back(10.0f + i), down.push_back(40.0f - i);
    eval_test::Run r;
    r.load(eval_test::day_rows(up));
    EXPECT_EQ(r.value("2090L1 14"), 100);
    r.load(eval_test::day_rows(down));
    EXPECT_EQ(r.value("2090L1 14"), 0);
    r.load(eval_test::day_rows(std::vector<float>(20, 7)));
    EXPECT_EQ(r.value("2090L1 14"), 0);
    EXPECT_EQ(r.value("2090L1 30"), 0);  // too few bars
    EXPECT_EQ(r.value("2090L1  1"), 0);
    EXPECT_THROW(r.value("2090LX 14"), EvalError);

    struct Case {
        std::vector<float> high, low, close, volume;
        float ratio;
    };
    const Case cases[] = {
        {{12, 12}, {10, 10}, {12, 10}, {100, 300}, -0.5f},
        {{12, 12}, {10, 10}, {12, 10}, {100, 200}, -0.334f},  // -1/3 rounded down
        {{10, 12}, {10, 10}, {10, 12}, {100, 100}, 0.5f},     // a flat bar adds volume only
    };
    for (const Case& c : cases) {
        StockRows rows = eval_test::day_rows(c.close);
        rows.day.high = c.high;
        rows.day.low = c.low;
        rows.day.volume = c.volume;
        r.load(rows);
        EXPECT_FLOAT_EQ(r.value("2090L2  2"), c.ratio);
    }
}

// Five day bars with chips: the first has no close before it, the fourth no
// inner or outer volume.
StockRows flow_rows(float volume_scale) {
    StockRows rows = with_chips({100, 102, 101, 103, 104});
    const float in[] = {500, 600, 1000, 0, 300}, out[] = {500, 1400, 500, 0, 700};
    for (std::size_t i = 0; i < 5; ++i) {
        rows.day.volume[i] = 1000 * volume_scale * static_cast<float>(i + 1);
        rows.chips[i][chip::in_qty] = in[i];
        rows.chips[i][chip::out_qty] = out[i];
    }
    return rows;
}

double flow_of(const StockRows& rows, std::size_t i) {
    const double prev = rows.day.close[i - 1];
    const float r = static_cast<float>((rows.day.close[i] - prev) / prev);
    const double in = rows.chips[i][chip::in_qty], out = rows.chips[i][chip::out_qty];
    return (0.75 * r - (out / (in + out) - 0.5) / 0.35 * 0.07) * rows.day.volume[i];
}

TEST(InOutFlow, PerBarFlowAndLiftedLine) {
    const StockRows rows = flow_rows(1);
    eval_test::Run r;
    r.load(rows);
    EXPECT_FLOAT_EQ(r.value("1863L"), static_cast<float>(flow_of(rows, 1)));
    EXPECT_EQ(r.value("1864L"), 0);  // no close before
    EXPECT_EQ(r.value("1861L"), 0);  // no inner or outer volume

    calc_inout(r.st, r.bars);
    const double f1 = flow_of(rows, 1), f2 = flow_of(rows, 2), f4 = flow_of(rows, 4);
    const double sums[] = {0, f1, f1 + f2, f1 + f2, f1 + f2 + f4};
    const double lowest = std::min({0.0, f1, f1 + f2, f1 + f2 + f4});
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(r.st.ind_buf[246 + i].line1, sums[i] - lowest, 1e-2) << i;
    EXPECT_EQ(r.st.ind_buf[249].line2, 0);  // not a valid bar
    EXPECT_FLOAT_EQ(r.st.ind_buf[247].line2, static_cast<float>(f1));

    // A zero close restarts the running sum.
    StockRows gap = rows;
    gap.day.close[2] = 0;
    r.load(gap);
    calc_inout(r.st, r.bars);
    EXPECT_EQ(r.st.ind_buf[249].line1, r.st.ind_buf[10].line1);  // 0, lifted as every position
    EXPECT_EQ(r.st.ind_buf[249].line2, 0);
    EXPECT_NEAR(r.st.ind_buf[250].line1 - r.st.ind_buf[249].line1, flow_of(gap, 4), 1e-2);
}

TEST(InOutFlow, ChangeAndRankOverTheNewestFifty) {
    StockRows rows = flow_rows(1);
    for (std::size_t i = 0; i < 5; ++i) rows.chips[i][chip::out_qty] = rows.chips[i][chip::in_qty] = 500;
    rows.day.close = {100, 101, 102, 103, 104};  // every flow above 0
    eval_test::Run r;
    r.load(rows);
    const double f1 = flow_of(rows, 1), f2 = flow_of(rows, 2), f3 = flow_of(rows, 3), f4 = flow_of(rows, 4);
    const double top = f1 + f2 + f3 + f4;
    EXPECT_NEAR(r.value("0910L"), f4 / top * 100, 1e-3);
    EXPECT_FLOAT_EQ(r.value("0920L"), 100);
    EXPECT_EQ(r.st.rank_hi_date, date_of(rows, 4));
    EXPECT_EQ(r.st.rank_lo_date, "0");  // the oldest 0, before the stock's bars
    EXPECT_NEAR(r.value("0922L"), (f1 + f2) / top * 100, 1e-3);
}

TEST(InOutFlow, WindowExtremesWithRunnerUp) {
    const StockRows rows = flow_rows(1);
    eval_test::Run r;
    r.load(rows);
    const float f1 = static_cast<float>(flow_of(rows, 1)), f2 = static_cast<float>(flow_of(rows, 2)),
                f4 = static_cast<float>(flow_of(rows, 4));
    const float hi = std::max({f1, f2, f4}), lo = std::min({f1, f2, f4});
    EXPECT_EQ(r.value("1820L5  "), hi);
    EXPECT_EQ(r.value("1830L5  "), lo);
    EXPECT_EQ(r.st.range_top_date, date_of(rows, lo == f1 ? 1 : lo == f2 ? 2 : 4));

    EXPECT_EQ(r.value("1823L1  "), f1);
    EXPECT_EQ(r.st.range_top_date, date_of(rows, 1));
    EXPECT_EQ(r.st.range_second_date, "0");
    EXPECT_EQ(r.st.range_second_val, -99999);
    EXPECT_EQ(r.value("1833L1  "), f1);
    EXPECT_EQ(r.st.range_second_val, 99999);
    EXPECT_EQ(r.value("1820L0  "), -99999);
    EXPECT_EQ(r.value("1823L#  "), f1);  // "#" reads 1

    // Outflows beyond -99999 are still the largest of their window.
    StockRows big = rows;
    big.day.close = {100, 90, 80, 70, 60};
    for (float& v : big.day.volume) v *= 100000;
    r.load(big);
    EXPECT_LT(r.value("1820L5  "), -99999);

    r.load(StockRows{});
    EXPECT_EQ(r.value("1860L"), 0);
    EXPECT_EQ(r.value("1820L80 "), -99999);
    EXPECT_EQ(r.value("1830L80 "), 99999);
    EXPECT_EQ(r.st.range_top_date, "0");
    EXPECT_EQ(r.value("0920L"), -1);
    EXPECT_EQ(r.value("0910L"), 0);
}

TEST(InOutFlow, RangeSortIsNoValue) {
    eval_test::Run r;
    r.load(flow_rows(1));
    EXPECT_EQ(r.value("1870L"), 0);
    ASSERT_EQ(r.log.lines.size(), 1u);
    EXPECT_NE(r.log.lines[0].find("區間條件排序"), std::string::npos);
}

}  // namespace
