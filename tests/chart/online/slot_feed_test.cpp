// Today's five-minute slots from the remote server's rows.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "chart/online/slot_feed.h"

namespace {

using remote::Market;

// A quote list of 2330 and 2317 (listed, positions 1 and 2) and 6488 (the
// other market, position 1001).
chart::FeedState feed_with_list() {
    chart::FeedState f;
    f.quotes.quote_count = 1001;
    f.quotes.quote_codes[1] = f.quotes.record_codes[1] = 2330;
    f.quotes.quote_codes[2] = f.quotes.record_codes[2] = 2317;
    f.quotes.quote_codes[1001] = f.quotes.record_codes[1001] = 6488;
    return f;
}

// Slot rows by key; a reader that counts the keys it was asked for.
struct FakeServer {
    std::map<std::string, std::string> rows;
    std::vector<std::string> asked;
    bool down = false;
    chart::SlotReader reader() {
        return [this](const std::string& key) -> remote::Result<std::optional<std::string>> {
            asked.push_back(key);
            if (down) return remote::Failure{remote::Fault::unreachable, "down"};
            auto it = rows.find(key);
            if (it == rows.end()) return std::optional<std::string>{};
            return std::optional<std::string>{it->second};
        };
    }
};

TEST(SlotData, RecordsDecodeToPricesOfTheirStocks) {
    chart::FeedState f = feed_with_list();
    // Record 2 (2317) is given without its final "/"; record 3 has no stock.
    chart::parse_slot_data(f, "5000/50/20/30/12/1/2/10000/0/0/0/5/0/0/999/1/1/1/1/0/0", 3, Market::listed);
    const chart::SlotQuote& a = f.slot_quotes[1][3];
    EXPECT_FLOAT_EQ(a.open, 50.00f);
    EXPECT_FLOAT_EQ(a.high, 50.50f);
    EXPECT_FLOAT_EQ(a.low, 49.80f);
    EXPECT_FLOAT_EQ(a.close, 50.10f);
    EXPECT_FLOAT_EQ(a.volume, 12);
    EXPECT_FLOAT_EQ(f.slot_quotes[2][3].close, 100.0f);

    // The same row with and without its final "/" gives the same quotes.
    chart::FeedState g = feed_with_list();
    chart::parse_slot_data(g, "5000/50/20/30/12/1/2/10000/0/0/0/5/0/0/", 3, Market::listed);
    EXPECT_FLOAT_EQ(g.slot_quotes[2][3].close, f.slot_quotes[2][3].close);
    EXPECT_FLOAT_EQ(g.slot_quotes[1][3].high, a.high);
}

TEST(SlotData, OtherMarketRecordsStartAtPositionOneThousandAndOneAndBadRecordsAreSkipped) {
    chart::FeedState f = feed_with_list();
    chart::parse_slot_data(f, "2000/10/0/5/7/0/0/", 1, Market::otc);
    EXPECT_FLOAT_EQ(f.slot_quotes[1001][1].close, 20.05f);
    EXPECT_FLOAT_EQ(f.slot_quotes[1][1].close, 0);  // not the listed row 1

    // A record with a value that is no number is skipped; the next is read.
    chart::parse_slot_data(f, "50x0/50/20/30/12/1/2/10000/0/0/0/5/0/0/", 2, Market::listed);
    EXPECT_FLOAT_EQ(f.slot_quotes[1][2].open, 0);
    EXPECT_FLOAT_EQ(f.slot_quotes[2][2].open, 100);
}

TEST(SlotPass, FirstLoadReadsUpToTheFirstMissingSlotAndLaterPassesReadTheLastAgain) {
    FakeServer server;
    for (int s = 1; s <= 12; ++s) {
        server.rows[remote::slot_key("0627", Market::listed, s)] = "5000/0/0/0/1/0/0/";
        server.rows[remote::slot_key("0627", Market::otc, s)] = "2000/0/0/0/1/0/0/";
    }
    chart::FeedState f = feed_with_list();
    int slot_count = 0;
    EXPECT_EQ(chart::load_slot_pass(f, slot_count, Market::listed, "0627", server.reader()), chart::SlotPass::loaded);
    EXPECT_EQ(slot_count, 12);
    EXPECT_EQ(server.asked.size(), 13u);  // slots 1..13
    EXPECT_EQ(server.asked.back(), "0627sd13");
    server.asked.clear();
    EXPECT_EQ(chart::load_slot_pass(f, slot_count, Market::otc, "0627", server.reader()), chart::SlotPass::loaded);
    EXPECT_EQ(server.asked.front(), "0627td01");  // the other market starts where the listed pass began
    EXPECT_EQ(server.asked.size(), 13u);

    // Slot 13 is published: the next passes read 12 again, then 13 and 14.
    server.rows["0627sd13"] = "5100/0/0/0/2/0/0/";
    server.asked.clear();
    chart::load_slot_pass(f, slot_count, Market::listed, "0627", server.reader());
    EXPECT_EQ(server.asked, (std::vector<std::string>{"0627sd12", "0627sd13", "0627sd14"}));
    EXPECT_EQ(slot_count, 13);
    EXPECT_FLOAT_EQ(f.slot_quotes[1][13].open, 51);
    server.asked.clear();
    chart::load_slot_pass(f, slot_count, Market::otc, "0627", server.reader());
    EXPECT_EQ(server.asked.front(), "0627td12");
}

TEST(SlotPass, NoSlotYetAFailedServerAndANewDay) {
    FakeServer server;
    chart::FeedState f = feed_with_list();
    int slot_count = 0;
    EXPECT_EQ(chart::load_slot_pass(f, slot_count, Market::listed, "0627", server.reader()), chart::SlotPass::none_yet);
    EXPECT_EQ(slot_count, 0);

    server.rows["0627sd01"] = "5000/0/0/0/1/0/0/";
    chart::load_slot_pass(f, slot_count, Market::listed, "0627", server.reader());
    ASSERT_EQ(slot_count, 1);

    // A server that cannot be asked keeps what is held.
    server.down = true;
    EXPECT_EQ(chart::load_slot_pass(f, slot_count, Market::listed, "0627", server.reader()),
              chart::SlotPass::link_failed);
    EXPECT_EQ(slot_count, 1);
    EXPECT_FLOAT_EQ(f.slot_quotes[1][1].open, 50);

    // Another day: the slots of the old one are dropped before reading.
    server.down = false;
    EXPECT_EQ(chart::load_slot_pass(f, slot_count, Market::listed, "0628", server.reader()), chart::SlotPass::none_yet);
    EXPECT_EQ(slot_count, 0);
    EXPECT_FLOAT_EQ(f.slot_quotes[1][1].open, 0);
    EXPECT_EQ(chart::no_slot_text("0628"), "即時主機尚無 06/28 資料");
}

}  // namespace
