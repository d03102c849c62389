#include "strategy/eval/evaluator.h"

#include <gtest/gtest.h>

#include "strategy/eval/eval_fixture.h"
#include "strategy/eval/stock_rows.h"
#include "support/data_folder.h"

using namespace strategy::eval;

namespace {

TEST(Evaluator, AFailureNamesItsLineTokenAndCauseInTheDebugLog) {
    eval_test::Log log;
    Evaluator ev(strategy::Program({"0251|009|0250", "0257|004|0250"}), EvalServices{nullptr, &log});
    ev.load_stock("2330", "台積電", eval_test::day_rows({1, 2, 3}), "00000000100");
    EXPECT_EQ(ev.eval_expr(1, 1, 3).value, 1.0f);
    try {
        ev.eval_expr(2, 1, 3);
        ADD_FAILURE() << "no failure";
    } catch (const EvalError& e) {
        EXPECT_EQ(e.line, 2);
        EXPECT_EQ(e.kind(), EvalError::division_by_zero);
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("第 2 行"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("除以零"), std::string::npos) << log.lines[0];

    // A value token's own failure names that token.
    Evaluator bad(strategy::Program({"0340Z|009|0250"}), EvalServices{nullptr, &log});
    EXPECT_THROW(bad.eval_expr(1, 1, 3), EvalError);
    EXPECT_NE(log.lines.back().find("[0340Z]"), std::string::npos) << log.lines.back();
}

TEST(Evaluator, EachStockStartsWithoutTheLastOnesState) {
    Evaluator ev(strategy::Program({"0610L  1  2", "0340L"}));
    ev.load_stock("1101", "", eval_test::day_rows({50, 12, 10, 12}), "00000000100");
    EXPECT_EQ(ev.eval_expr(1, 1, 1).value, 1.0f);
    ev.state().scalar_vals[0] = 5;
    ASSERT_TRUE(ev.state().custom.assign("x", 1));
    ev.state().ind_buf[250].line1 = 7;
    ev.state().arr_cells[1][250] = 3;

    ev.load_stock("1102", "", eval_test::day_rows({9}), "00000000100");
    EXPECT_EQ(ev.state().cross_dir, 0);
    EXPECT_EQ(ev.state().scalar_vals[0], 0);
    EXPECT_EQ(ev.state().custom.count(), 0);
    EXPECT_EQ(ev.state().ind_buf[250].line1, 0);
    EXPECT_EQ(ev.state().arr_cells[1][250], 0);
    EXPECT_EQ(ev.state().scan_stk_no, "1102");
    EXPECT_EQ(ev.eval_expr(2, 1, 1).value, 9.0f);
    EXPECT_EQ(ev.bars().column(kDaySlot, col::close)[249], 0);  // not the last stock's bar
}

TEST(StockRows, DayRowsWithChipsAndFiveMinuteRowsFromTheDatabases) {
    test_support::DataFolder f;
    f.add_stock("2330", "台積電", 2);
    f.add_day_bars(
        "2330",
        {
            {"B30102", 10, 11, 9, 10.5, 1200, 0.5, {{"f_diff", 30}, {"b_buy", 8}, {"b_sale", 3}, {"stk_ud", "4"}}},
            {"B30103", 10.5, 12, 10, 11, 900, 0.5, {{"ts_today_qty", 77}, {"f_rate", 12.5}}},
        });
    f.insert(db::Database::comb, "wisescan", {{"stk_no", "2330"}, {"stk_date", "B30103"}, {"cycle_rate", 3.5}});
    f.add_min_bars("2330", {{"B30103", "0900", 10, 11, 9, 10.5, 5}, {"B30103", "1325", 11, 12, 10, 11, 6}});

    EXPECT_EQ(read_stock_rows("2330", RowRequest{2000, 0, true, false}).chips[1][chip::turnover], 0);
    const StockRows rows = read_stock_rows("2330", RowRequest{2000, 2000, true, true});
    ASSERT_EQ(rows.day.size(), 2);
    EXPECT_EQ(rows.day.date[0], 1130102);
    EXPECT_EQ(rows.day.close[1], 11);
    EXPECT_EQ(rows.day.change[1], 0.5f);
    EXPECT_EQ(rows.day.volume[0], 1200);
    ASSERT_EQ(rows.chips.size(), 2u);
    EXPECT_EQ(rows.chips[0][chip::f_diff], 30);
    EXPECT_EQ(rows.chips[0][chip::big_order], 5);
    EXPECT_EQ(rows.chips[0][chip::limit], 4);
    EXPECT_EQ(rows.chips[1][chip::margin], 77);
    EXPECT_EQ(rows.chips[1][chip::f_rate], 12.5f);
    EXPECT_EQ(rows.chips[1][chip::turnover], 3.5f);
    EXPECT_EQ(rows.chips[0][chip::turnover], 0);
    ASSERT_EQ(rows.five.size(), 2);
    EXPECT_EQ(rows.five.hhmm[0], 905);  // stored by its start, named by its end
    EXPECT_EQ(rows.five.hhmm[1], 1330);

    const StockRows none = read_stock_rows("1101", RowRequest{});
    EXPECT_TRUE(none.day.empty());
    EXPECT_TRUE(none.five.empty());

    DbFundamentals fundamentals;
    EXPECT_EQ(fundamentals.market_of("2330"), 2);
    EXPECT_EQ(fundamentals.market_of("1101"), std::nullopt);
}

}  // namespace
