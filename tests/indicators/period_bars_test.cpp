#include "indicators/period_bars.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace ind {
namespace {

struct Day {
    int key;
    int32_t date;
    DayPrices prices;
    std::array<double, 2> extras;  // a summed and a last-day column
};

struct WantBar {
    int32_t date;
    float open, high, low, close, change, volume, summed, last;
};

// Zero-price fills: the history opens on a day without an open; a day
// without trade inside a bar, a bar opening on such a day (at the previous
// close, which carries over), a low of 0 skipped, and a row with no close but
// stored high and low, which only the stored rule lets in.
const std::vector<Day> kDays = {
    {1, 101, {0, 11, 9, 10, 100}, {1, 10}}, {1, 102, {0, 0, 0, 0, 5}, {2, 20}},
    {2, 201, {0, 0, 0, 0, 7}, {4, 30}},     {2, 202, {10.5, 12, 0, 11, 1}, {8, 40}},
    {2, 203, {0, 14, 9.75, 0, 2}, {16, 0}}, {3, 301, {11.5, 11.5, 11.25, 11.25, 3}, {32, 50}},
};

TEST(PeriodBarsByKeyChange, ZeroPriceFillsUnderBothNoTradeRules) {
    struct Case {
        NoTradeDay rule;
        std::vector<WantBar> want;
    };
    const Case cases[] = {
        {NoTradeDay::flat_at_previous_close,
         {{102, 0, 11, 9, 10, 10, 105, 3, 20},
          {203, 10, 12, 10, 11, 1, 10, 28, 0},
          {301, 11.5, 11.5, 11.25, 11.25, 0.25, 3, 32, 50}}},
        {NoTradeDay::as_stored,
         {{102, 0, 11, 9, 10, 10, 105, 3, 20},
          {203, 10, 14, 9.75, 11, 1, 10, 28, 0},
          {301, 11.5, 11.5, 11.25, 11.25, 0.25, 3, 32, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule == NoTradeDay::as_stored ? "as stored" : "flat at previous close");
        PeriodBarsByKeyChange b(c.rule, {ExtraRule::sum, ExtraRule::last});
        for (const Day& d : kDays) b.add(d.key, d.date, d.prices, d.extras);
        b.finish();
        b.finish();  // a second finish adds nothing
        const Bars& bars = b.bars();
        ASSERT_EQ(bars.size(), static_cast<int>(c.want.size()));
        for (int i = 0; i < bars.size(); ++i) {
            const WantBar& w = c.want[static_cast<std::size_t>(i)];
            const Bar got = bars.at(i);
            SCOPED_TRACE("bar " + std::to_string(i));
            EXPECT_EQ(got.date, w.date);
            EXPECT_EQ(got.open, w.open);
            EXPECT_EQ(got.high, w.high);
            EXPECT_EQ(got.low, w.low);
            EXPECT_EQ(got.close, w.close);
            EXPECT_EQ(got.change, w.change);
            EXPECT_EQ(got.volume, w.volume);
            EXPECT_EQ(b.extra(0)[static_cast<std::size_t>(i)], w.summed);
            EXPECT_EQ(b.extra(1)[static_cast<std::size_t>(i)], w.last);
        }
    }
}

TEST(FlatAtPreviousClose, ADayWithoutTradeIsFlatAtThePreviousClose) {
    const DayBarPrices traded = flat_at_previous_close({10.5, 12, 0, 11, 1}, 9);
    EXPECT_EQ(traded.open, 10.5f);
    EXPECT_EQ(traded.high, 12);
    EXPECT_EQ(traded.low, 0);  // stored prices are kept as they are
    EXPECT_EQ(traded.close, 11);
    const DayBarPrices idle = flat_at_previous_close({0, 14, 9.75, 0, 2}, 9);
    for (float v : {idle.open, idle.high, idle.low, idle.close}) EXPECT_EQ(v, 9);
}

}  // namespace
}  // namespace ind
