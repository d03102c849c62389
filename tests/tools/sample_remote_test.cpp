// The sample remote data, written to a throw-away server and read back the
// way the program reads it.

#include <gtest/gtest.h>

#include "common/strings.h"
#include "sample_data/universe.h"
#include "sample_remote/remote_data.h"
#include "support/pg_server.h"

namespace {

TEST(SampleRemote, FillsTheFourTablesReadablyAndAgainWithoutDoubling) {
    test_support::PgServer pg;
    sample::RemoteOptions o;
    o.market.stocks = 8;
    o.market.days = 30;
    o.today = {2025, 6, 30};
    o.slots = 12;
    const sample::RemoteData d = sample::make_remote_data(o);

    auto c = remote::Connection::open(pg.settings());
    ASSERT_TRUE(c) << c.failure().message;
    for (int pass = 0; pass < 2; ++pass) {
        const remote::Status s = sample::write_remote_data(d, *c, *c, *c);
        ASSERT_TRUE(s) << s.failure().message;
    }

    int listed = 0;
    for (int i = 0; i < 8; ++i) listed += sample::all_shares()[static_cast<std::size_t>(i)].market == 1;
    for (int slot = 1; slot <= 12; ++slot) {
        auto data = remote::read_slot_data(*c, remote::slot_key("0630", remote::Market::listed, slot));
        ASSERT_TRUE(data && data->has_value()) << slot;
        const std::string& text = **data;
        EXPECT_EQ(std::count(text.begin(), text.end(), '/'), listed * 7) << slot;
        // Open, high - open, open - low, close - low: a real bar.
        const double open = std::stod(text), up = std::stod(text.substr(text.find('/') + 1));
        EXPECT_GT(open, 0);
        EXPECT_GE(up, 0);
    }
    auto after = remote::read_slot_data(*c, remote::slot_key("0630", remote::Market::listed, 13));
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->has_value()) << "only the slots published so far";

    auto sectors = remote::read_dayclass(*c);
    ASSERT_TRUE(sectors) << sectors.failure().message;
    ASSERT_FALSE(sectors->empty());
    EXPECT_EQ(sectors->front().stk_date, common::date_key({2025, 6, 30}));
    EXPECT_EQ(sectors->size(), d.sectors.size()) << "written twice, stored once";

    auto picks = remote::read_open_picks(*c, remote::PickTable::daily, 1, std::string("20250630"));
    ASSERT_TRUE(picks) << picks.failure().message;
    EXPECT_EQ(picks->size(), 4u);
    auto weekly = remote::read_open_picks(*c, remote::PickTable::weekly, -1);
    ASSERT_TRUE(weekly);
    ASSERT_EQ(weekly->size(), 1u);
    EXPECT_EQ(weekly->front().stk_no, sample::all_shares()[1].code);
}

}  // namespace
