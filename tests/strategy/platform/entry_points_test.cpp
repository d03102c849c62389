#include "strategy/platform/entry_points.h"

#include <gtest/gtest.h>

#include "strategy/program/token.h"
#include "support/data_folder.h"

namespace {

using namespace strategy::platform;

struct EntryTest : ::testing::Test {
    test_support::DataFolder folder;
    PlatformState ps;
    strategy::ProgramState prg;
    const Today t{"1130304", "B30304", "20240304"};

    EntryTest() {
        std::vector<test_support::day_bar> days;
        for (const std::string& k : test_support::weekday_keys({2024, 1, 2}, 45))
            days.push_back({k, 1, 2, 0.5, 1.5, 10});
        folder.add_day_bars("2330", days);
        folder.add_day_bars("000", days);
        folder.add_min_bars("2330", {{"B30301", "0900", 1, 1, 1, 1, 5}, {"B30304", "0900", 2, 2, 2, 2, 5}});
        std::vector<std::string> codes(17, "1101");
        codes[16] = "2330";
        fill_list(codes, ListKind::first, ps.universe);
        ps.run_end_date = t.date_key;
    }
};

TEST_F(EntryTest, LoadOneStockFillsItsPosition) {
    ASSERT_TRUE(load_one_stk(ps, prg, "2330", t));
    EXPECT_EQ(ps.store.rows[17].day.size(), 45);
    EXPECT_EQ(ps.store.rows[17].five.size(), 1);  // today's five-minute row is skipped

    // An earlier end date: the newer bars are gone, none of them stays behind.
    ps.run_end_date = "B30201";
    ASSERT_TRUE(load_one_stk(ps, prg, "2330", t));
    EXPECT_EQ(ps.store.rows[17].day.size(), 23);
    EXPECT_TRUE(ps.store.rows[17].five.empty());

    // The index is never in the universe: the first free position.
    ASSERT_TRUE(load_one_stk(ps, prg, "000", t));
    EXPECT_EQ(ps.store.rows[18].day.size(), 23);

    // Refused while a run is active: the live store stays as it is.
    prg.run_flag = -1;
    ps.run_end_date = t.date_key;
    EXPECT_FALSE(load_one_stk(ps, prg, "2330", t));
    EXPECT_EQ(ps.store.rows[17].day.size(), 23);

    prg.run_flag = 0;
    ps.universe.universe_count = kMaxPositions;
    EXPECT_FALSE(load_one_stk(ps, prg, "9999", t));
}

TEST_F(EntryTest, ScanSignalGuardsAndPrepares) {
    int cleared = 0;
    std::vector<std::string> runs, messages;
    SignalHooks hooks;
    hooks.clear_trades = [&] { ++cleared; };
    hooks.tell = [&](const std::string& m) { messages.push_back(m); };
    hooks.run_one_stk = [&](const std::string& code) {
        EXPECT_EQ(prg.run_flag, -1);
        runs.push_back(code);
    };

    prg.run_flag = -1;  // a scan is running
    scan_signal(ps, prg, "2330", hooks);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(prg.run_flag, -1);

    prg.run_flag = 0;
    scan_signal(ps, prg, "2330", hooks);  // every line empty
    EXPECT_EQ(messages, std::vector<std::string>{"無程式資料，無法回測!!"});
    EXPECT_EQ(prg.run_flag, 0);
    EXPECT_EQ(ps.run_done, -1);

    prg.program.set_line(1, {"034 D", "009", "0255"});
    ps.hit_count = 3;
    scan_signal(ps, prg, "2330", hooks);
    EXPECT_EQ(runs, std::vector<std::string>{"2330"});
    EXPECT_EQ(ps.prepared.period_flags, "10000000100");
    EXPECT_EQ(ps.hit_count, 0);
    EXPECT_EQ(prg.run_flag, 0);
    EXPECT_EQ(prg.interp_busy, 0);
}

}  // namespace
