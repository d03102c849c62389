#include "indicators/key_change_bars_from_newest.h"

#include <gtest/gtest.h>

#include "common/dates.h"

namespace {

// Day rows oldest first, keyed by week of the year.
struct Days {
    std::vector<int32_t> date, key;
    std::vector<float> open, high, low, close;
    std::vector<double> qty;
    void add(common::Date d, float o, float h, float l, float c, double q = 1) {
        date.push_back(common::date_number(d));
        key.push_back(common::week_of_year(d));
        open.push_back(o), high.push_back(h), low.push_back(l), close.push_back(c), qty.push_back(q);
    }
    std::vector<ind::KeyedBar> bars(int max = 250) const {
        ind::KeyedDayRows rows{date, key, open, high, low, close, {qty}};
        std::vector<ind::KeyedBar> out(max);
        out.resize(ind::key_change_bars_from_newest(rows, static_cast<int>(date.size()) - 1, out));
        return out;
    }
};

TEST(KeyChangeBarsFromNewest, WeeksSplitAtNewYearAndMergeAcrossYearsWithTheSameNumber) {
    Days d;
    d.add({2024, 12, 31}, 10, 11, 9, 10);
    d.add({2025, 1, 2}, 10, 12, 9, 11);
    d.add({2025, 1, 3}, 11, 13, 10, 12);
    const auto bars = d.bars();
    ASSERT_EQ(bars.size(), 2u) << "a week across New Year is two bars";
    EXPECT_EQ(bars[0].date, 1140103);
    EXPECT_EQ(bars[0].sums[0], 2);
    EXPECT_EQ(bars[1].date, 1131231);

    Days a;
    a.add({2023, 3, 7}, 10, 11, 9, 10);
    a.add({2024, 3, 5}, 10, 11, 9, 10);
    ASSERT_EQ(common::week_of_year({2023, 3, 7}), common::week_of_year({2024, 3, 5}));
    EXPECT_TRUE(a.bars().empty()) << "one key: no change met, so no bar";
}

TEST(KeyChangeBarsFromNewest, PricesFollowTheWalksRules) {
    Days d;
    d.add({2025, 3, 3}, 0, 11, 9, 10);   // open 0 takes its own positive close
    d.add({2025, 3, 4}, 10, 12, 0, 11);  // a low of 0 is passed over
    d.add({2025, 3, 10}, 12, 13, 0, 0);  // newest week: close 0 kept, low stays 999999
    const auto bars = d.bars();
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].close, 0);
    EXPECT_EQ(bars[0].low, 999999);
    EXPECT_EQ(bars[1].open, 10);
    EXPECT_EQ(bars[1].high, 12);
    EXPECT_EQ(bars[1].low, 9);
    EXPECT_EQ(bars[1].close, 11);

    Days z;
    z.add({2025, 3, 4}, 8, 9, 7, 8);
    z.add({2025, 3, 10}, 12, 13, 11, 12);
    z.add({2025, 3, 11}, 0, 13, 11, 0);
    z.add({2025, 3, 17}, 14, 15, 13, 14);
    const auto zb = z.bars();
    ASSERT_EQ(zb.size(), 3u);
    EXPECT_EQ(zb[1].open, 12);
    EXPECT_EQ(zb[1].close, 14) << "a newest close of 0 starts from the newer bar's open";
    EXPECT_EQ(z.bars(1).size(), 1u) << "the walk stops at max bars";
}

}  // namespace
