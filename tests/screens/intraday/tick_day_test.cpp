// The day's figures from its trades: minutes, sides, size buckets, prices.

#include <gtest/gtest.h>

#include "screens/intraday/tick_day.h"

namespace {

using namespace screens::intraday;

Trade trade(std::string time, float price, std::int64_t qty, int bs) {
    Trade t;
    t.stk_time = std::move(time);
    t.ok_price = price;
    t.qty = qty;
    t.bs = bs;
    return t;
}

TEST(TickDay, EachTradeCountsInItsMinuteWithTheEdgesHeldAndNoOverflow) {
    const std::vector<Trade> trades = {
        trade("085959", 10, 7, 1),      // before the session: minute 0
        trade("090059", 10, 3, 1),      // minute 0
        trade("101530", 10, 5, -1),     // minute 75
        trade("101545", 10, 40000, 1),  // a busy minute beyond 16 bits
        trade("133000", 10, 2, 0),      // 13:30 and later: the last minute
        trade("134500", 10, 4, 0),
    };
    const MinuteVolume v = minute_volume(trades, 9 * 60, 270);
    ASSERT_EQ(v.qty.size(), 271u);
    EXPECT_EQ(v.qty[0], 10);
    EXPECT_EQ(v.qty[75], 40005);
    EXPECT_EQ(v.qty[270], 6);
    EXPECT_EQ(v.max, 40005);
}

TEST(TickDay, SizeBucketsTakeTheirEdgesAndLeaveOutTheFirstMinuteAndNeutralTrades) {
    struct Case {
        std::int64_t qty;
        std::size_t bucket;
    };
    const Case cases[] = {{500, 0}, {499, 1}, {250, 1}, {249, 2}, {100, 2}, {99, 3}, {0, 3}};
    for (const Case& c : cases) {
        const SizeBuckets b = size_buckets({trade("090100", 10, c.qty, 1), trade("090100", 10, c.qty, -1)}, "090059");
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(b.buy[k], k == c.bucket ? c.qty : 0) << c.qty << " lots, bucket " << k;
            EXPECT_EQ(b.sale[k], k == c.bucket ? c.qty : 0) << c.qty << " lots, bucket " << k;
        }
    }
    const SizeBuckets none = size_buckets({trade("090059", 10, 600, 1), trade("100000", 10, 600, 0)}, "090059");
    EXPECT_EQ(none.buy[0] + none.sale[0], 0) << "09:00:59 and a neutral trade count in no bucket";

    const SideVolume s =
        side_volume({trade("090059", 10, 300, 1), trade("090100", 10, 100, -1), trade("090200", 10, 50, 0)});
    EXPECT_EQ(s.outer, 300);
    EXPECT_EQ(s.inner, 100);
}

TEST(TickDay, VolumeByPriceGrowsWithTheDayAndSkipsNeutralTrades) {
    std::vector<Trade> trades;
    for (int i = 0; i < 80; ++i) trades.push_back(trade("100000", 100 - 0.5f * i, 1, i % 2 ? 1 : -1));
    trades.push_back(trade("100001", 99.5f, 4, 1));
    trades.push_back(trade("100002", 120, 9, 0));
    const auto v = volume_by_price(trades);
    ASSERT_EQ(v.size(), 80u) << "every price of a busy day, none for the neutral one";
    EXPECT_FLOAT_EQ(v.front().price, 60.5f);
    EXPECT_FLOAT_EQ(v.back().price, 100);
    EXPECT_DOUBLE_EQ(v[78].buy, 5) << "99.5 bought once in the loop and 4 more";
    EXPECT_DOUBLE_EQ(v[78].sale, 0);
}

}  // namespace
