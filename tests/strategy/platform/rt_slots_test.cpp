#include "strategy/platform/rt_slots.h"

#include <gtest/gtest.h>

#include <map>

#include "support/data_folder.h"

namespace {

using namespace strategy::platform;

const std::string kToday = "1130304";

// Slot rows by key; records what was asked.
struct FakeSource : SlotSource {
    std::map<std::string, std::string> rows;
    std::vector<std::string> asked;
    bool reachable = true;
    std::string failing_key;
    bool open() override { return reachable; }
    std::optional<std::optional<std::string>> read(const std::string& key) override {
        asked.push_back(key);
        if (key == failing_key) return std::nullopt;
        const auto it = rows.find(key);
        if (it == rows.end()) return std::optional<std::string>();
        return std::optional<std::string>(it->second);
    }
    void close() override {}
};

std::string remote_key(int s) { return std::string("0304sd") + (s < 10 ? "0" : "") + std::to_string(s); }

// Record of one position: open, +high, -low, close above low, volume, units.
std::string rec(int open, int up, int down, int close_up, int vol) {
    return std::to_string(open) + "/" + std::to_string(up) + "/" + std::to_string(down) + "/" +
           std::to_string(close_up) + "/" + std::to_string(vol) + "/3/2";
}

struct Slots : ::testing::Test {
    Universe u;
    UniverseStore store;
    FakeSource src;
    std::vector<std::string> status;
    SlotHooks hooks{[this](const std::string& t) { status.push_back(t); }, {}};
    Slots() {
        u.universe_count = 2;
        u.universe_codes[1] = "2330";
        u.universe_codes[2] = "2317";
        for (int p = 1; p <= 2; ++p)
            store.rows[static_cast<std::size_t>(p)].day.append({1130301, 0, 50, 51, 49, 50, 0, 900});
    }
    const ind::Bars& five(int p) { return store.rows[static_cast<std::size_t>(p)].five; }
};

TEST_F(Slots, RecordDecodesIntoTheSlotBar) {
    parse_rt_slot(u, store, ListKind::first, "5230/20/10/30/125/3/2/" + rec(100, 0, 0, 0, 1), 1, kToday);
    const ind::Bar b = five(1).at(0);
    EXPECT_EQ(b.date, 1130304);
    EXPECT_EQ(b.hhmm, 905);
    EXPECT_FLOAT_EQ(b.open, 52.30f);
    EXPECT_FLOAT_EQ(b.high, 52.50f);
    EXPECT_FLOAT_EQ(b.low, 52.20f);
    EXPECT_FLOAT_EQ(b.close, 52.50f);
    EXPECT_FLOAT_EQ(b.volume, 125);
    EXPECT_EQ(store.trade_units[1][0], 3);
    EXPECT_EQ(store.trade_units[1][1], 2);
    EXPECT_FLOAT_EQ(five(2).at(0).close, 1.0f);
    EXPECT_EQ(store.minute_newest, 1947);
}

TEST_F(Slots, BadRecordIsSkippedAndRecordsBeyondTheUniverseIgnored) {
    parse_rt_slot(u, store, ListKind::first, "52x0/20/10/30/125/3/2/" + rec(100, 0, 0, 0, 1) + "/" + rec(7, 0, 0, 0, 1),
                  1, kToday);
    EXPECT_TRUE(five(1).empty());
    EXPECT_EQ(five(2).size(), 1);
    EXPECT_TRUE(five(3).empty());

    // The second list's records start at position 1001.
    u.universe_count = 1001;
    u.universe_codes[1001] = "6488";
    parse_rt_slot(u, store, ListKind::second, rec(100, 0, 0, 0, 1) + "/" + rec(200, 0, 0, 0, 1), 1, kToday);
    EXPECT_EQ(five(1001).size(), 1);
    EXPECT_TRUE(five(1002).empty());
}

TEST_F(Slots, PassesResumeAtTheLastSlotFound) {
    for (int s = 1; s <= 12; ++s) src.rows[remote_key(s)] = rec(5000 + s, 10, 10, 10, s) + "/" + rec(100, 0, 0, 0, 1);
    EXPECT_TRUE(load_rt_slots(u, store, src, ListKind::first, kToday, hooks));
    EXPECT_EQ(store.slots_loaded, 12);
    EXPECT_EQ(store.minute_newest, 1958);
    EXPECT_EQ(store.day_newest, 2000);
    EXPECT_EQ(src.asked.front(), "0304sd01");
    EXPECT_EQ(src.asked.back(), "0304sd13");
    EXPECT_EQ(five(1).size(), 12);
    EXPECT_EQ(status.back(), "載入即時資料 13/54");

    // Slot 12 grew before the next pass: it is loaded again, not added.
    src.rows["0304sd12"] = rec(6000, 10, 10, 10, 99) + "/" + rec(100, 0, 0, 0, 1);
    src.asked.clear();
    EXPECT_TRUE(load_rt_slots(u, store, src, ListKind::first, kToday, hooks));
    EXPECT_EQ(src.asked, (std::vector<std::string>{"0304sd12", "0304sd13"}));
    EXPECT_EQ(five(1).size(), 12);
    EXPECT_FLOAT_EQ(five(1).volume.back(), 99);
    // The change is against the slot before, the first slot's against the day before.
    EXPECT_FLOAT_EQ(five(1).change[0], 50.01f - 50.0f);
    EXPECT_FLOAT_EQ(five(1).change[11], 60.0f - 50.11f);

    // The second list starts where the first began this pass.
    src.rows["0304td12"] = rec(100, 0, 0, 0, 1);
    src.asked.clear();
    EXPECT_TRUE(load_rt_slots(u, store, src, ListKind::second, kToday, hooks));
    EXPECT_EQ(src.asked.front(), "0304td12");
}

TEST_F(Slots, FailuresAreToldOnTheStatusLineAndKeepWhatWasLoaded) {
    src.reachable = false;
    EXPECT_FALSE(load_rt_slots(u, store, src, ListKind::first, kToday, hooks));
    EXPECT_EQ(status.back(), kSlotLinkFailed);
    EXPECT_EQ(store.slots_loaded, 0);

    src.reachable = true;
    src.rows["0304sd01"] = rec(5000, 0, 0, 0, 1);
    src.failing_key = "0304sd02";
    EXPECT_FALSE(load_rt_slots(u, store, src, ListKind::first, kToday, hooks));
    EXPECT_EQ(status.back(), kSlotLinkFailed);
    EXPECT_EQ(store.slots_loaded, 1);
    EXPECT_EQ(five(1).size(), 1);
}

TEST_F(Slots, TodaysDayBarFromTheSlots) {
    parse_rt_slot(u, store, ListKind::first, rec(5000, 100, 50, 120, 10), 1, kToday);  // 50 .. 51, low 49.5, close 50.7
    parse_rt_slot(u, store, ListKind::first, rec(5100, 300, 0, 200, 5), 2, kToday);    // high 54, close 53
    store.slots_loaded = 2;
    build_today_bars(u, store, kToday);
    const ind::Bars& day = store.rows[1].day;
    ASSERT_EQ(day.size(), 2);
    const ind::Bar d = day.at(1);
    EXPECT_EQ(d.date, 1130304);
    EXPECT_FLOAT_EQ(d.open, 50);
    EXPECT_FLOAT_EQ(d.high, 54);
    EXPECT_FLOAT_EQ(d.low, 49.5f);
    EXPECT_FLOAT_EQ(d.close, 53);
    EXPECT_FLOAT_EQ(d.volume, 15);
    EXPECT_FLOAT_EQ(d.change, 3);
    // Built again after more slots: the same row is replaced.
    build_today_bars(u, store, kToday);
    EXPECT_EQ(store.rows[1].day.size(), 2);
    // A position without slots today gets no day row.
    EXPECT_EQ(store.rows[2].day.size(), 1);
}

TEST_F(Slots, SavedBarsOfOneStock) {
    test_support::DataFolder folder;
    parse_rt_slot(u, store, ListKind::first, rec(5000, 100, 50, 120, 10), 1, kToday);
    parse_rt_slot(u, store, ListKind::first, rec(5100, 300, 0, 200, 5), 2, kToday);
    store.slots_loaded = 2;
    build_today_bars(u, store, kToday);
    EXPECT_TRUE(save_today_bars(u, store, "2330", "B30304"));
    EXPECT_TRUE(save_today_bars(u, store, "2330", "B30304"));  // again: rows updated, not added
    auto minute = folder.open(db::Database::minuate);
    EXPECT_EQ(minute.scalar("select count(*) from \"2330\"")->as_integer(), 2);
    EXPECT_EQ(minute.scalar("select stk_c from \"2330\" where stk_hhmm = '0905'")->as_real(), 53);
    auto user = folder.open(db::Database::user);
    EXPECT_EQ(user.scalar("select stk_c from \"2330\" where stk_date = 'B30304'")->as_real(), 53);

    // A close of 0 writes no day row; a code outside the universe nothing.
    store.rows[2].five.append({1130304, 905, 0, 0, 0, 0, 0, 0});
    store.rows[2].day.append({1130304, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(save_today_bars(u, store, "2317", "B30304"));
    EXPECT_FALSE(db::stk_table_exists("2317"));
    EXPECT_TRUE(db::stk_table_exists("2317", db::Database::minuate));
    EXPECT_FALSE(save_today_bars(u, store, "1101", "B30304"));
}

}  // namespace
