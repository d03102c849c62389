#include "strategy/platform/startup_loader.h"

#include <gtest/gtest.h>

#include "support/data_folder.h"
#include "support/scoped_platform.h"

namespace {

using namespace strategy::platform;

std::string list_page(int first, int count) {
    std::string page = "<table>";
    for (int i = 0; i < count; ++i) page += "<td>" + std::to_string(first + i) + "</td>";
    return page + "</table>";
}

struct LoaderTest : ::testing::Test {
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    std::vector<std::string> urls;
    bool server_up = true;
    std::vector<std::string> slot_calls;
    LoaderHooks hooks;

    LoaderTest() {
        platform.clock.set(2024, 3, 4, 8, 30);
        hooks.server_base = "http://server/";
        hooks.fetch_page = [this](const std::string& url) -> std::optional<std::string> {
            urls.push_back(url);
            if (!server_up) return std::nullopt;
            return url.find("stk1000") != std::string::npos ? list_page(1000, 1000) : list_page(3000, 5);
        };
        hooks.load_rt_slots_sd = [this](const std::string& d) { slot_calls.push_back("sd " + d); };
        hooks.load_rt_slots_td = [this](const std::string& d) { slot_calls.push_back("td " + d); };
        hooks.build_today_bars = [this](const std::string& d) { slot_calls.push_back("bars " + d); };
    }
    std::optional<std::string> mark() {
        auto v = folder.open(db::Database::comb).scalar("select url from url where site_no = 'stk1000'");
        if (!v) return std::nullopt;
        return v->as_text();
    }
};

TEST_F(LoaderTest, ListsAreDownloadedOnceADay) {
    const Today t = today();
    EXPECT_EQ(t.roc_text, "1130304");
    EXPECT_EQ(t.date_key, "B30304");

    Universe u;
    u.all_stocks_on = -1;
    load_stock_lists(u, t, hooks);
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], "http://server/stk1000_1.htm?dmp=20240304083000");
    EXPECT_EQ(u.universe_count, 1005);
    EXPECT_EQ(u.universe_codes[1001], "3000");
    EXPECT_EQ(u.include_flags[1005], -1);
    EXPECT_EQ(mark(), "20240304");

    // The second window of the day reads the files.
    Universe again;
    again.all_stocks_on = -1;
    load_stock_lists(again, t, hooks);
    EXPECT_EQ(urls.size(), 2u);
    EXPECT_EQ(again.universe_codes, u.universe_codes);
    EXPECT_EQ(again.universe_count, 1005);

    // Only the first list when the answer was 否.
    Universe top;
    load_stock_lists(top, t, hooks);
    EXPECT_EQ(top.universe_count, 1000);
    EXPECT_TRUE(top.universe_codes[1001].empty());
}

TEST_F(LoaderTest, AFailedDownloadIsTriedAgain) {
    Universe u;
    server_up = false;
    load_stock_lists(u, today(), hooks);
    EXPECT_EQ(u.universe_count, 0);
    EXPECT_FALSE(mark());
    server_up = true;
    load_stock_lists(u, today(), hooks);
    EXPECT_EQ(urls.size(), 2u);
    EXPECT_EQ(u.universe_count, 1000);
    EXPECT_EQ(mark(), "20240304");
}

TEST_F(LoaderTest, HistoryOfTheUniverse) {
    folder.add_stock("2330", "台積電");
    std::vector<test_support::day_bar> days;
    for (const std::string& k : test_support::weekday_keys({2022, 1, 3}, 300)) days.push_back({k, 1, 2, 0.5, 1.5, 10});
    folder.add_day_bars("2330", days);
    folder.add_min_bars("2330", {{"B30301", "0900", 1, 1, 1, 1, 5}, {"B30304", "0900", 2, 2, 2, 2, 5}});
    Universe u;
    fill_list({"2330", "1101"}, ListKind::first, u);
    UniverseStore store;
    const Today t = today();

    load_universe_bars(u, store, true, t, hooks);
    EXPECT_EQ(u.universe_names[1], "台積電");
    EXPECT_EQ(store.rows[1].day.size(), 300);
    EXPECT_EQ(store.rows[1].five.size(), 1);  // today's slot is left to the real-time load
    EXPECT_TRUE(store.rows[2].day.empty());   // no table
    EXPECT_EQ(store.day_newest, kDayHistoryNewest);
    EXPECT_EQ(store.minute_newest, kMinuteHistoryNewest);
    EXPECT_TRUE(slot_calls.empty());  // the tables do not hold today

    // A row of today: skipped in the store, but today's slots are loaded.
    folder.add_day_bars("2330", {{t.date_key, 1, 2, 0.5, 1.5, 10}});
    load_universe_bars(u, store, true, t, hooks);
    EXPECT_EQ(store.hist_last_date, t.date_key);
    EXPECT_EQ(store.rows[1].day.size(), 300);
    EXPECT_EQ(slot_calls, (std::vector<std::string>{"sd 1130304", "bars 1130304"}));

    UniverseStore quiet;
    load_universe_bars(u, quiet, false, t, hooks);
    EXPECT_TRUE(quiet.rows[1].day.empty());
}

// With the exchange's live quotes the evening import's bar of today is final:
// it stays in the store, and what the quotes hold of today is copied in
// instead of the slot loads.
TEST_F(LoaderTest, OnTheLiveQuotesTodaysStoredDayStaysAndTheQuotesAreCopiedIn) {
    folder.add_stock("2330", "台積電");
    const Today t = today();
    folder.add_day_bars("2330", {{"B30301", 1, 2, 0.5, 1.5, 10}, {t.date_key, 1.5, 2.5, 1.5, 2, 20}});
    folder.add_min_bars("2330", {{t.date_key, "0900", 2, 2, 2, 2, 5}});
    hooks.copy_live_days = [this](const std::string& d) { slot_calls.push_back("live " + d); };
    Universe u;
    fill_list({"2330"}, ListKind::first, u);
    UniverseStore store;
    load_universe_bars(u, store, true, t, hooks);
    ASSERT_EQ(store.rows[1].day.size(), 2);
    EXPECT_EQ(store.rows[1].day.date.back(), 1130304);
    EXPECT_FLOAT_EQ(store.rows[1].day.close.back(), 2);
    EXPECT_TRUE(store.rows[1].five.empty());  // today's slots come from the quotes
    EXPECT_EQ(slot_calls, (std::vector<std::string>{"live 1130304"}));
}

TEST_F(LoaderTest, AStockWhoseRowsFailToReadIsNamedAtTheEnd) {
    folder.add_day_bars("2330", {{"B30301", 1, 2, 0.5, 1.5, 10}});
    folder.exec(db::Database::user, "create table \"1102\" (stk_date text)");  // no price columns
    Universe u;
    fill_list({"2330", "1102", "1101"}, ListKind::first, u);
    UniverseStore store;
    std::vector<std::string> shown;
    hooks.show_message = [&shown](const std::string& m) { shown.push_back(m); };
    load_universe_bars(u, store, true, today(), hooks);
    EXPECT_EQ(store.rows[1].day.size(), 1);
    EXPECT_TRUE(store.rows[2].day.empty());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "載入時略過 1 檔股票：1102（日線資料無法讀取）");  // 1101 simply has no table
}

}  // namespace
