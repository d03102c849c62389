// Today's refresh of the shown stock: the trading date of the date page, the
// day folded from the slots, and today's five-minute rows written only when
// slots arrived.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "chart/online/ticks.h"
#include "data/db/connection.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"

namespace {

TEST(DatePage, TheFirstTiElementBeginningWith20GivesTheDate) {
    struct Case {
        const char* name;
        const char* page;
        const char* key;
    };
    const Case cases[] = {
        {"title", "<html><head><title>2024/06/27 台積電 2330</title></head>", "B30627"},
        {"a later element when the first does not begin with 20",
         "<title>台積電</title><time class=\"d\">\r\n 2023/12/29 13:30</time>", "B21229"},
        {"a tag name broken by a line break", "<t\r\ni>2024/01/02</ti>", "B30102"},
        {"no such element", "<td>2024/06/27</td>", ""},
        {"text that is no date", "<title>2024/13/45</title>", ""},
        {"a date without slashes", "<title>20240627</title>", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(chart::date_key_of_date_page(c.page), c.key) << c.name;
}

TEST(SlotFold, TheDayRunsFromTheFirstPricedSlotToTheLast) {
    chart::FeedState f;
    auto& s = f.slot_quotes[5];
    s[1] = {};  // no trade in the first slot
    s[2] = {50, 51, 49.5f, 50.5f, 100};
    s[3] = {50.5f, 52, 50, 51.5f, 40};
    s[4] = {0, 0, 0, 0, 0};
    const auto d = chart::fold_slots(f, 5, 4);
    ASSERT_TRUE(d);
    EXPECT_FLOAT_EQ(d->open, 50);
    EXPECT_FLOAT_EQ(d->high, 52);
    EXPECT_FLOAT_EQ(d->low, 49.5f);  // the empty slots do not pull the low to 0
    EXPECT_FLOAT_EQ(d->close, 51.5f);
    EXPECT_FLOAT_EQ(d->volume, 140);
    EXPECT_FALSE(chart::fold_slots(f, 5, 1));
    EXPECT_FALSE(chart::fold_slots(f, 0, 4));
}

TEST(SlotFold, ChangesAreRoundedToTheCentBothWays) {
    struct Case {
        double close, prev;
        float change;
    };
    const Case cases[] = {
        {50.1f, 50.6f, -0.5f}, {50.6f, 50.1f, 0.5f}, {101.5f, 100, 1.5f}, {9.87f, 9.88f, -0.01f}, {100, 100, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(chart::cents_change(c.close, c.prev), c.change) << c.close;
}

class MinuteRows : public ::testing::Test {
protected:
    MinuteRows() {
        chart::chart_state() = chart::ChartState{};
        s.feed.quotes.quote_count = 1;
        s.feed.quotes.quote_codes[1] = s.feed.quotes.record_codes[1] = 2330;
        platform.clock.set(2024, 6, 27, 10, 2);
    }
    ~MinuteRows() override { chart::chart_state() = chart::ChartState{}; }

    // Rows of the table as "date hhmm o h l c qty".
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        auto c = folder.open(db::Database::minuate);
        auto r = c.query("select * from \"2330\" order by stk_date, stk_hhmm");
        while (r.next()) {
            out.push_back(r.text("stk_date") + " " + r.text("stk_hhmm") + " " + r.text("stk_o") + " " +
                          r.text("stk_h") + " " + r.text("stk_l") + " " + r.text("stk_c") + " " + r.text("qty"));
        }
        return out;
    }

    void set_slot(int slot, chart::SlotQuote q) { s.feed.slot_quotes[1][static_cast<std::size_t>(slot)] = q; }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    chart::ChartState& s = chart::chart_state();
};

TEST_F(MinuteRows, ContinueModeRewritesFromTheNewestStoredSlotAndKeepsTheRestWhenNothingArrives) {
    folder.add_min_bars("2330", {{"B30626", "1325", 9, 9, 9, 9, 5},
                                 {"B30627", "0900", 50, 50, 50, 50, 1},
                                 {"B30627", "0905", 50, 51, 50, 50.5, 2}});
    s.tick_resume = 1;
    ASSERT_EQ(chart::first_refresh_slot(s, "2330", "B30627"), 2);  // "0905" may have been incomplete

    // No slot yet on the server: nothing is deleted or written.
    chart::save_ticks(s, "2330", "B30627", 2);
    EXPECT_EQ(rows().size(), 3u);

    s.slot_count = 4;
    set_slot(1, {50, 50, 50, 50, 1});
    set_slot(2, {50, 51.5f, 50, 51, 7});
    set_slot(3, {51, 51, 51, 51, 0});  // no trade: a flat bar at the close before
    set_slot(4, {51, 52, 50.5f, 51.5f, 3});
    chart::save_ticks(s, "2330", "B30627", 2);
    EXPECT_EQ(rows(), (std::vector<std::string>{"B30626 1325 9 9 9 9 5", "B30627 0900 50 50 50 50 1",
                                                "B30627 0905 50 51.5 50 51 7", "B30627 0910 51 51 51 51 0",
                                                "B30627 0915 51 52 50.5 51.5 3"}));
    ASSERT_EQ(s.onstk_count, 1);
    EXPECT_EQ(s.onstk_pts[1][0], 2330);
    EXPECT_EQ(s.onstk_pts[1][1], 10 * 3600 + 2 * 60);
}

TEST_F(MinuteRows, ReloadModeReplacesTheDayOnlyOnceSlotsArrive) {
    folder.add_min_bars("2330", {{"B30626", "1325", 9, 9, 9, 9, 5}, {"B30627", "1300", 1, 1, 1, 1, 1}});
    s.tick_resume = 2;
    ASSERT_EQ(chart::first_refresh_slot(s, "2330", "B30627"), 1);
    chart::save_ticks(s, "2330", "B30627", 1);
    EXPECT_EQ(rows().size(), 2u);  // nothing arrived: the stored day stays
    EXPECT_EQ(s.tick_resume, 2);

    s.slot_count = 1;
    set_slot(1, {50, 50, 49, 49.5f, 3});
    chart::save_ticks(s, "2330", "B30627", 1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"B30626 1325 9 9 9 9 5", "B30627 0900 50 50 49 49.5 3"}));
    EXPECT_EQ(s.tick_resume, 1);
}

TEST_F(MinuteRows, AFirstSlotWithoutTradeTakesTheStoredCloseBeforeIt) {
    folder.add_min_bars("2330", {{"B30627", "0900", 50, 50, 50, 50.5, 1}});
    s.slot_count = 2;
    set_slot(2, {50, 50, 50, 50, 0});
    s.tick_resume = 1;
    chart::save_ticks(s, "2330", "B30627", 2);
    EXPECT_EQ(rows().back(), "B30627 0905 50.5 50.5 50.5 50.5 0");
}

TEST_F(MinuteRows, AWriteThatFailsKeepsItsMessageUntilOneSucceeds) {
    s.tick_resume = 1;
    s.slot_count = 1;
    set_slot(1, {50, 50, 49, 49.5f, 3});
    db::close_idle_connections();
    const std::string whole = test_support::read_file(folder.file("minuate.fan"));
    folder.write_file("minuate.fan", "not a database");
    chart::save_ticks(s, "2330", "B30627", 1);
    EXPECT_NE(s.feed.store_fault.find("minuate.fan"), std::string::npos) << s.feed.store_fault;
    db::close_idle_connections();
    folder.write_file("minuate.fan", whole);
    chart::save_ticks(s, "2330", "B30627", 1);
    EXPECT_EQ(s.feed.store_fault, "");
    EXPECT_EQ(rows(), (std::vector<std::string>{"B30627 0900 50 50 49 49.5 3"}));
}

}  // namespace
