#include "strategy/platform/scan.h"

#include <gtest/gtest.h>

#include "strategy/platform/stock_lists.h"
#include "strategy/program/token.h"

namespace {

using namespace strategy::platform;
using Line = std::vector<std::string>;

std::string n(const std::string& v) { return "025" + v; }
const Line end_if{"020"};
Line close_above(const std::string& v) { return {"017", "0340L", "009", n(v), "021"}; }
const Line show{"024UO255"};

// Stocks with two day rows each: the previous close 10, the newest close
// as given.
struct Scan {
    PlatformState ps;
    strategy::ProgramState prg;
    ScanState scan;
    ScanOptions o;
    ScanHooks hooks;
    std::vector<std::string> status;
    int alarms = 0;

    Scan(const std::vector<Line>& lines, const std::vector<std::pair<std::string, float>>& stocks) {
        ps.universe.universe_count = static_cast<int>(stocks.size());
        for (std::size_t i = 0; i < stocks.size(); ++i) {
            ps.universe.universe_codes[i + 1] = stocks[i].first;
            ps.universe.universe_names[i + 1] = "股" + stocks[i].first;
            ps.universe.include_flags[i + 1] = -1;
            set_close(static_cast<int>(i + 1), stocks[i].second);
        }
        std::vector<std::string> joined;
        for (const Line& l : lines) joined.push_back(strategy::join_line_tokens(l));
        prg.program = strategy::Program(joined);
        ps.prepared = prepare_program(prg.program);
        o.columns = {"開盤價", "收盤價", "漲跌", "漲跌幅", "成交量", "我的"};
        o.var_texts = {"Va", "Va", "Va", "Va", "Va", "Vb"};
        hooks.status = [this](const std::string& t) { status.push_back(t); };
        hooks.play_alarm = [this] { ++alarms; };
        prg.run_flag = -1;
        scan.begin_run();
    }
    void set_close(int p, float close, float prev = 10) {
        auto& rows = ps.store.rows[static_cast<std::size_t>(p)];
        rows = {};
        rows.day.append({1130301, 0, prev, prev, prev, prev, 0, 100});
        rows.day.append({1130304, 0, prev, close, prev, close, close - prev, 2500});
    }
    void cycle() { scan_all_stocks(ps, prg, scan, o, hooks); }
};

TEST(Scan, NewHitsAreMarkedAgainstThePreviousCycle) {
    Scan s({close_above("15"), show, end_if}, {{"2330", 20}, {"2317", 10}});
    s.o.alarm = true;
    s.cycle();
    EXPECT_EQ(s.scan.list_rows, (std::vector<std::string>{"2330 股2330  ★★★"}));
    EXPECT_EQ(s.scan.list_texts, (std::vector<std::string>{"2330 股2330"}));
    EXPECT_EQ(s.ps.hit_count, 1);
    EXPECT_EQ(s.alarms, 1);
    EXPECT_EQ(s.status.back(), "掃描完成");
    s.cycle();
    EXPECT_EQ(s.scan.list_rows, (std::vector<std::string>{"2330 股2330"}));
    EXPECT_EQ(s.alarms, 1);
    s.set_close(1, 10);
    s.cycle();
    EXPECT_TRUE(s.scan.list_rows.empty());
    s.set_close(1, 20);
    s.cycle();
    EXPECT_EQ(s.scan.list_rows, (std::vector<std::string>{"2330 股2330  ★★★"}));
    EXPECT_EQ(s.alarms, 2);
}

TEST(Scan, AnErrorEndsOnlyThatStocksPass) {
    // A For whose bound is no number fails for the stocks closing at 10.
    const Line bad_for{"118100x/2/1"};
    Scan s({{"017", "0340L", "011", n("15"), "021"}, bad_for, {"119"}, end_if, show},
           {{"1101", 20}, {"1102", 10}, {"1103", 30}});
    s.cycle();
    EXPECT_EQ(s.scan.failed_stocks, 1);
    EXPECT_EQ(s.scan.list_texts, (std::vector<std::string>{"1101 股1101", "1103 股1103"}));
    // The status names the skipped stock and its error.
    EXPECT_TRUE(s.status.back().starts_with("掃描完成，略過 1 檔股票：1102（")) << s.status.back();
    s.set_close(2, 20);
    s.cycle();  // each cycle counts afresh
    EXPECT_EQ(s.status.back(), "掃描完成");
    EXPECT_EQ(s.ps.run_done, -1);
}

TEST(Scan, StopPublishesWhatWasFound) {
    Scan s({show}, {{"1101", 20}, {"1102", 20}, {"1103", 20}});
    int passes = 0;
    s.hooks.pump = [&] {
        if (++passes == 2) s.prg.run_flag = 0;  // after the first stock's pass
    };
    s.cycle();
    EXPECT_EQ(s.scan.list_rows, (std::vector<std::string>{"1101 股1101  ★★★"}));
    EXPECT_FALSE(s.scan.completed);
    EXPECT_EQ(s.status.back(), "中止掃描");
}

TEST(Scan, OrderByCodeScansOnlyTheListedStocks) {
    Scan s({show}, {{"2330", 20}, {"1101", 20}, {"2317", 20}, {"1216", 20}});
    s.ps.universe.include_flags[3] = 0;
    s.o.by_code = true;
    s.cycle();
    EXPECT_EQ(s.scan.list_texts, (std::vector<std::string>{"1101 股1101", "1216 股1216", "2330 股2330"}));
    EXPECT_EQ(s.status[0], "掃描股票 2/4");
}

TEST(Scan, ShowCellsAndTheFloatingWindowsRows) {
    // Va = 7, Vb = 1234.5 ("我的" shows Vb), S1$ = "ok" via column 6 of a second program.
    Scan s({{"100", "008", n("7")}, {"101", "008", n("1234.5")}, show}, {{"2330", 510}});
    s.o.show_float = true;
    s.cycle();
    ASSERT_EQ(s.scan.hit_rows.size(), 1u);
    const HitRow& r = s.scan.hit_rows[0];
    // The change of 500 is beyond what a 16-bit count of hundredths holds.
    EXPECT_EQ(r, (HitRow{"2330 股2330", "@10", "@510", "^500", "%5000", "#2500", "#1234.5", "510"}));
    ASSERT_EQ(s.scan.grid_rows.size(), 1u);
    const strategy::ScanHitRow& g = s.scan.grid_rows[0];
    EXPECT_EQ(g.stock, "2330 股2330");
    EXPECT_TRUE(g.is_new);
    EXPECT_EQ(g.values, (std::array<std::string, 6>{"@10", "@510", "^500", "%5000", "#2500", "#1234.5"}));
    EXPECT_EQ(g.reference, 510);

    // A previous close of 0 gives "0"; a column without item or variable ERR.
    s.o.var_texts[5] = "X";
    s.set_close(1, 5, 0);
    s.cycle();
    EXPECT_EQ(s.scan.hit_rows[0][4], "0");
    EXPECT_EQ(s.scan.hit_rows[0][6], "ERR");
}

TEST(Scan, ColumnDefinitions) {
    EXPECT_EQ(grid_columns({"開盤價", "最高價", "最低價", "收盤價", "漲跌幅", "成交量"}, {}),
              (std::array<std::string, 6>{"o", "h", "l", "c", "r", "q"}));
    EXPECT_EQ(grid_columns({"漲跌", "x", "x", "x", "x", "x"}, {"Va", "Vz", "S1$", "S9$", "S10$", "Q"}),
              (std::array<std::string, 6>{"d", "25", "100", "108", "109", "-1"}));
}

TEST(Scan, PrintRows) {
    EXPECT_EQ(print_value_text(1234.5678), "1234.57");
    EXPECT_EQ(print_value_text(12.34567), "12.346");
    Scan s(
        {{"100", "008", n("1234.5678")}, {"312", "008", n("12.34567")}, {"030100價格"}, {"030312Vm"}, {"030099代號"}},
        {{"2330", 20}});
    s.cycle();
    EXPECT_EQ(s.scan.list_rows, (std::vector<std::string>{"價格 1234.57", "Vm 12.346", "代號 2330 股2330"}));
    EXPECT_EQ(s.ps.hit_count, 0);
}

TEST(Scan, EmptyListStillPublishes) {
    Scan s({show}, {{"2330", 20}});
    s.ps.universe.include_flags[1] = 0;
    s.cycle();
    EXPECT_TRUE(s.scan.list_rows.empty());
    EXPECT_EQ(s.status.back(), "掃描完成");

    // A scan list that leaves no stock (emptied between two cycles) says why.
    s.o.include_name = kSharedListName;
    s.hooks.load_include_list = [&s] { s.ps.universe.include_flags[1] = 0; };
    s.cycle();
    EXPECT_TRUE(s.scan.list_rows.empty());
    EXPECT_EQ(s.status.back(), "掃描完成：" + empty_scan_list_message(kSharedListName));
    s.hooks.load_include_list = [&s] { s.ps.universe.include_flags[1] = -1; };
    s.cycle();
    EXPECT_EQ(s.status.back(), "掃描完成");
}

}  // namespace
