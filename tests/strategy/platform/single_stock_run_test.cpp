#include "strategy/platform/single_stock_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strategy/eval/eval_error.h"
#include "strategy/program/token.h"

namespace {

using namespace strategy::platform;
using strategy::eval::EvalError;
using Line = std::vector<std::string>;

// Twelve day rows from 4 June 2018 (ROC 1070604): close 10 + r, high and low
// one above and below, open at the close.
const std::vector<int> kDates = {1070604, 1070605, 1070606, 1070607, 1070608, 1070611,
                                 1070612, 1070613, 1070614, 1070615, 1070618, 1070619};

strategy::eval::StockRows fixture_rows() {
    strategy::eval::StockRows rows;
    for (std::size_t r = 0; r < kDates.size(); ++r) {
        const float c = 10.0f + static_cast<float>(r);
        rows.day.append({kDates[r], 0, c, c + 1, c - 1, c, 1, 100});
    }
    return rows;
}

std::string n(const std::string& v) { return "025" + v; }
const Line count_bars{"100", "008", "100", "000", n("1")};  // Va = Va + 1
Line when(int va) { return {"017", "100", "008", n(std::to_string(va)), "021"}; }
const Line end_if{"020"};

struct StockRun {
    PlatformState ps;
    strategy::ProgramState prg;
    RunBlock block;
    TradeList trades;
    int figures_shown = 0;
    std::vector<int> grid_rows;

    explicit StockRun(const std::vector<Line>& lines) {
        ps.universe.universe_count = 1;
        ps.universe.universe_codes[1] = "2330";
        ps.store.rows[1] = fixture_rows();
        std::vector<std::string> joined;
        for (const Line& l : lines) joined.push_back(strategy::join_line_tokens(l));
        prg.program = strategy::Program(joined);
        ps.prepared = prepare_program(prg.program);
        ps.run_period = 8;
    }
    void go(int bar_count, const std::string& start = "0") {
        ps.run_bar_count = bar_count;
        prg.run_flag = -1;
        RunHooks hooks;
        hooks.show_figures = [this] { ++figures_shown; };
        hooks.trade_row = [this](const Trade&, int k) { grid_rows.push_back(k); };
        run_one_stk(ps, prg, "2330", start, block, trades, hooks);
    }
};

TEST(SingleStockRun, BarsFromOldestToNewestEachSeenAsNewest) {
    // Show and Debug on every bar; Va counts the bars and keeps its value.
    StockRun run({count_bars, {"024UO255"}, {"258bars/&Va"}});
    run.go(5);
    EXPECT_EQ(run.block.sig_count, 7);
    EXPECT_EQ(run.block.sig_dates[1], "1070611");  // newest - 6
    EXPECT_EQ(run.block.sig_dates[7], "1070619");
    EXPECT_EQ(run.block.sig_marks[1], "UO");
    EXPECT_EQ(run.block.sig_colors[1], 255);
    EXPECT_EQ(run.block.debug_texts[6][1], "bars => 1");
    EXPECT_EQ(run.block.debug_texts[0][1], "bars => 7");
    EXPECT_EQ(run.ps.run_done, -1);
    EXPECT_EQ(run.prg.interp_busy, -1);  // scan_signal clears it after the run
    EXPECT_EQ(run.figures_shown, 1);
}

TEST(SingleStockRun, StartDateGivesTheBarCountAndOneBarBefore) {
    StockRun run({count_bars, {"024UO255"}});
    run.go(0, "1070607");  // row 3 of 12: nine bars after it
    EXPECT_EQ(run.ps.run_bar_count, 8);
    EXPECT_EQ(run.block.sig_count, 10);
    EXPECT_EQ(run.block.sig_dates[1], "1070606");
    // A date between two bars starts from the older one.
    StockRun gap({count_bars, {"024UO255"}});
    gap.go(0, "1070610");
    EXPECT_EQ(gap.ps.run_bar_count, 7);
}

TEST(SingleStockRun, AStartBeforeTheDataRunsFromTheFirstBarAndSaysSo) {
    StockRun early({{"024UO255"}});
    early.go(0, "1060101");
    EXPECT_EQ(early.block.sig_count, 12);  // every bar
    EXPECT_EQ(early.block.sig_dates[1], "1070604");
    EXPECT_EQ(early.block.start_note, "回測起始日早於資料，自第一根K線 1070604 起回測");
    EXPECT_EQ(early.block.run_error, "");
    EXPECT_EQ(early.ps.run_done, -1);
    EXPECT_EQ(early.figures_shown, 1);
    // On the first bar itself the same.
    StockRun first({{"024UO255"}});
    first.go(0, "1070604");
    EXPECT_EQ(first.block.sig_count, 12);
    EXPECT_FALSE(first.block.start_note.empty());
}

TEST(SingleStockRun, RuntimeErrorEndsTheRunKeepingWhatWasRecordedAndTellsIt) {
    // A For parameter that is no number on the third bar.
    StockRun bad({count_bars,
                  {"024UO255"},
                  when(3),
                  {"118100"
                   "x/5/1"},
                  end_if});
    bad.go(10);
    EXPECT_EQ(bad.block.sig_count, 3);
    EXPECT_EQ(bad.ps.run_done, -1);
    EXPECT_EQ(bad.prg.interp_busy, 0);
    EXPECT_EQ(bad.figures_shown, 0);
    EXPECT_TRUE(bad.block.run_error.starts_with("執行錯誤，回測中止")) << bad.block.run_error;
}

TEST(SingleStockRun, AValueBeyondTheSingleRangeEndsTheRunAsAnOverflow) {
    // 1E+30 * 1E+30 > 5 would hold with infinity; it overflows instead.
    StockRun bad({{"017", n("1E+30"), "002", n("1E+30"), "009", n("5"), "021"}, {"024UO255"}, end_if});
    bad.go(10);
    EXPECT_EQ(bad.block.sig_count, 0);
    EXPECT_EQ(bad.ps.run_done, -1);
    EXPECT_NE(bad.block.run_error.find("溢位"), std::string::npos) << bad.block.run_error;
}

TEST(SingleStockRun, RefusedWithoutRunFlag) {
    StockRun run({{"024UO255"}});
    run.prg.run_flag = 0;
    RunHooks hooks;
    hooks.show_figures = [&] { ++run.figures_shown; };
    run_one_stk(run.ps, run.prg, "2330", "0", run.block, run.trades, hooks);
    EXPECT_EQ(run.block.sig_count, 0);
    EXPECT_EQ(run.ps.run_done, -1);
    EXPECT_EQ(run.figures_shown, 1);
}

TEST(SingleStockRun, DebugKeepsTwentyLinesPerBarAndResolvesReferences) {
    StockRun run({{"300", "008", "223abc"},
                  {"309", "008", "223ten"},
                  {"270"
                   "xy",
                   "008", n("2.5")},
                  {"258a/&S1$"},
                  {"258b/&S10$"},
                  {"258c/&xy"},
                  {"258/&VA"},
                  {"118100"
                   "1/25/1"},
                  {"258k/&Va"},
                  {"119"}});
    run.go(0, "1070618");
    const auto& last = run.block.debug_texts[0];
    EXPECT_EQ(last[1], "a => abc");
    EXPECT_EQ(last[2], "b => ten");
    EXPECT_EQ(last[3], "c => 2.5");
    EXPECT_EQ(last[4], " => &VA");
    EXPECT_EQ(last[5], "k => 1");
    EXPECT_EQ(last[20], "k => 16");
    EXPECT_EQ(run.block.debug_texts[1][20], "k => 16");  // the bar before started again at line 1
}

// A back-test over the fixture, worked by hand. Closes are 10 + row.
//   row 1 (close 11): long 2 at the close, remark A
//   row 2 (close 12): long 3 at the close, remark B
//   row 4 (close 14): long exit 3 named at the high: 2 of A (+3 a share) and 1 of B (+2)
//   row 5 (close 15): long exit 6 of the 2 held: refused
//   row 8 (close 18): long exit of all: 2 of B (+6)
//   row 9 (close 19): short 1 at 19; row 10 (close 20): short exit 1 (-1)
//   row 11 (close 21): short 1, still open at the end: not booked
TEST(SingleStockRun, BackTestBooksTradesWorkedByHand) {
    const auto at = [](int va, const std::string& stmt) { return std::vector<Line>{when(va), {stmt}, end_if}; };
    std::vector<Line> lines{count_bars};
    for (const auto& block :
         {at(2, "2501.多單建倉/2/收盤價/A"), at(3, "2501.多單建倉/3/收盤價/B"), at(5, "2503.多單平倉/3/最高價/X"),
          at(6, "2503.多單平倉/6/收盤價/Y"), at(9, "2503.多單平倉/全數/收盤價/Z"), at(10, "2502.空單建倉/1/Vj/S"),
          at(11, "2504.空單平倉/1/收盤價/T"), at(12, "2502.空單建倉/1/收盤價/U")})
        lines.insert(lines.end(), block.begin(), block.end());
    lines.push_back({"109", "008", n("19")});  // Vj: the short entry's price
    StockRun run(lines);
    run.go(10);

    ASSERT_EQ(run.trades.trade_count(), 4);
    struct Want {
        float dir, entry_bar, entry_price, units, exit_bar, exit_price, profit;
        int entry_date, exit_date;
        const char *entry_note, *exit_note;
    };
    const Want want[] = {{1, 2, 11, 2, 5, 14, 6000, 1070605, 1070608, "A", "X"},
                         {1, 3, 12, 1, 5, 14, 2000, 1070606, 1070608, "B", "X"},
                         {1, 3, 12, 2, 9, 18, 12000, 1070606, 1070614, "B", "Z"},
                         {-1, 10, 19, 1, 11, 20, -1000, 1070615, 1070618, "S", "T"}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Trade& t = run.trades.trades[i];
        EXPECT_EQ(t.dir, want[i].dir);
        EXPECT_EQ(t.entry_bar, want[i].entry_bar);
        EXPECT_EQ(t.entry_price, want[i].entry_price);
        EXPECT_EQ(t.units, want[i].units);
        EXPECT_EQ(t.exit_bar, want[i].exit_bar);
        EXPECT_EQ(t.exit_price, want[i].exit_price);
        EXPECT_EQ(t.profit(), want[i].profit);
        EXPECT_EQ(t.entry_date, want[i].entry_date);
        EXPECT_EQ(t.exit_date, want[i].exit_date);
        EXPECT_EQ(t.entry_note, want[i].entry_note);
        EXPECT_EQ(t.exit_note, want[i].exit_note);
    }
    const std::array<float, fig::count> figs{19000, 20000, -1000, 12000, -1000, 4, 3, 1};
    EXPECT_EQ(run.trades.perf_figs, figs);
    EXPECT_EQ(run.trades.last_error, "1070611 0多單平倉6口有誤，因部位僅有2口多單!!");
    EXPECT_EQ(run.grid_rows, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(run.ps.run_done, -1);
}

// The book on its own, on one bar: low 9, high 11, close 10.
struct BookCase {
    const char* what;
    std::vector<std::string> ops;
    int entries, held, trades;
    std::string error;
};

TEST(PositionBook, OperationsTable) {
    const BookBar bar{1, 1070625, 0, 10, 11, 9, 10};
    const std::vector<BookCase> cases = {
        {"entry at the high and the low", {"1.多單建倉/1/11/", "1.多單建倉/1/9/"}, 2, 2, 0, ""},
        {"entry one tick above the high",
         {"1.多單建倉/1/10/", "1.多單建倉/1/11.01/"},
         1,
         1,
         0,
         "1070625 0多單建倉價位11.01有誤!!"},
        {"short entry while long",
         {"1.多單建倉/1/10/", "2.空單建倉/1/10/"},
         1,
         1,
         0,
         "1070625 0空單建倉有誤，因部位中尚有多單!!"},
        {"long exit while short",
         {"2.空單建倉/1/10/", "3.多單平倉/1/10/"},
         1,
         1,
         0,
         "1070625 0多單平倉有誤，因目前部位為空單!!"},
        {"short exit of more than held",
         {"2.空單建倉/2/10/", "4.空單平倉/3/10/"},
         1,
         2,
         0,
         "1070625 0空單平倉3口有誤，因部位僅有2口空單!!"},
        {"exit while flat", {"3.多單平倉/1/10/"}, 0, 0, 0, ""},
        {"another kind digit", {"5.x/1/10/"}, 0, 0, 0, ""},
        {"全數 as an entry's units", {"1.多單建倉/2/10/", "1.多單建倉/全數/10/"}, 2, 4, 0, ""},
        {"partial exit keeps the rest", {"1.多單建倉/5/10/", "3.多單平倉/2/10/"}, 1, 3, 1, ""},
    };
    for (const BookCase& c : cases) {
        SCOPED_TRACE(c.what);
        strategy::eval::EvalState st;
        TradeList list;
        PositionBook book(st, list);
        for (const std::string& op : c.ops) book.operation_signal(op, bar);
        EXPECT_EQ(st.position_count, c.entries);
        EXPECT_EQ(book.held_units(), c.held);
        EXPECT_EQ(list.trade_count(), c.trades);
        EXPECT_EQ(list.last_error, c.error);
    }
}

TEST(PositionBook, ZeroProfitCountsOnlyAsATradeAndRemarksFollowTheirEntries) {
    strategy::eval::EvalState st;
    st.str_vals[0] = "first";
    TradeList list;
    PositionBook book(st, list);
    const BookBar bar{1, 1070625, 0, 10, 11, 9, 10};
    book.operation_signal("1.多單建倉/1/10/&S1$", bar);
    book.operation_signal("1.多單建倉/2/9/B", bar);
    book.operation_signal("3.多單平倉/1/10/", bar);
    book.operation_signal("3.多單平倉/2/10/", bar);
    ASSERT_EQ(list.trade_count(), 2);
    EXPECT_EQ(list.trades[0].entry_note, "first");
    EXPECT_EQ(list.trades[1].entry_note, "B");
    EXPECT_EQ(list.perf_figs[fig::trades], 2);
    EXPECT_EQ(list.perf_figs[fig::wins], 1);
    EXPECT_EQ(list.perf_figs[fig::losses], 0);
    EXPECT_EQ(list.perf_figs[fig::largest_loss], 0);
    EXPECT_EQ(st.position_count, 0);
}

TEST(PositionBook, BadPartsAndLimitsEndTheRun) {
    const BookBar bar{1, 1070625, 0, 10, 11, 9, 10};
    strategy::eval::EvalState st;
    TradeList list;
    PositionBook book(st, list);
    EXPECT_THROW(book.operation_signal("x/1/10/", bar), EvalError);
    EXPECT_THROW(book.operation_signal("1.多單建倉/many/10/", bar), EvalError);
    EXPECT_THROW(book.operation_signal("1.多單建倉/1/ten/", bar), EvalError);
    for (int i = 0; i < 100; ++i) book.operation_signal("1.多單建倉/1/10/", bar);
    EXPECT_THROW(book.operation_signal("1.多單建倉/1/10/", bar), EvalError);
}

}  // namespace
