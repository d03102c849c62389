// Parabolic stop-and-reverse lines.

#include <gtest/gtest.h>

#include "strategy/eval/eval_error.h"
#include "strategy/eval/eval_fixture.h"
#include "strategy/eval/sar_values.h"

using namespace strategy::eval;

namespace {

constexpr int kDay = 12;

std::vector<float> rising(int n) {  // close(i) = i at positions 251 - n .. 250 when n = 250
    std::vector<float> v;
    for (int i = 1; i <= n; ++i) v.push_back(static_cast<float>(i));
    return v;
}

TEST(Sar, StartReversalAndAcceleration) {
    eval_test::Run r;
    r.load(eval_test::day_rows(rising(250)));  // high close + 1, low close - 1
    calc_sar(r.st, r.bars, kDay, 3, 0.02f, 0.2f);
    const auto& b = r.st.ind_buf;
    EXPECT_EQ(b[99].line1, 0);
    // Rising closes over the start window: a short run at the highest high.
    EXPECT_EQ(b[100].line1, 0);
    EXPECT_EQ(b[100].line2, 101);
    // Position 101's high (102) crosses 100.96: a long run from the lowest low
    // of 99..101, the crossed cover price kept beside it.
    EXPECT_FLOAT_EQ(b[101].line2, 100.96f);
    EXPECT_EQ(b[101].line1, 98);
    EXPECT_FLOAT_EQ(b[102].line1, 98.08f);
    EXPECT_EQ(b[102].line2, 0);
    EXPECT_FLOAT_EQ(b[103].line1, 98.2768f);  // a new high raised the factor to 0.04
    EXPECT_NE(b[251].line1, 0);               // the bar after the newest

    calc_sar(r.st, r.bars, kDay, 3, 0.5f, 0.2f);       // the first raise clips to the cap
    EXPECT_FLOAT_EQ(r.st.ind_buf[103].line1, 100.6f);  // 98 + 4 x 0.5, then 0.2
    EXPECT_THROW(calc_sar(r.st, r.bars, kDay, 102, 0.02f, 0.2f), EvalError);
}

TEST(Sar, TokensAndTooFewBars) {
    struct Case {
        int bars;
        const char* token;
        bool marker;
    };
    const Case cases[] = {
        {60, "0940L  30.020.20", false}, {59, "0940L  30.020.20", true},  {59, "0930L  30.020.20", true},
        {250, "0940A  30.020.20", true}, {250, "0930L  00.020.20", true},
    };
    for (const Case& c : cases) {
        eval_test::Run r;
        r.load(eval_test::day_rows(rising(c.bars)));
        EXPECT_EQ(r.value(c.token) == -1, c.marker) << c.bars << " " << c.token;
    }
    eval_test::Run r;
    r.load(eval_test::day_rows(rising(250)));
    ASSERT_TRUE(r.st.custom.assign("len", 3));
    ASSERT_TRUE(r.st.custom.assign("rate", 0.02f));
    calc_sar(r.st, r.bars, kDay, 3, 0.02f, 0.2f);
    const float sell = r.st.ind_buf[248].line1;
    EXPECT_EQ(r.value("0942L  #   #0.20[len[rate"), sell);
}

}  // namespace
