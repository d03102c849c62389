// Five-minute bars of the shown day, their store, the half hours and the
// stops over them.

#include <gtest/gtest.h>

#include "screens/intraday/stop_lines.h"
#include "support/data_folder.h"

namespace {

using namespace screens::intraday;

Trade trade(std::string time, float price, std::int64_t qty) {
    Trade t;
    t.stk_time = std::move(time);
    t.ok_price = price;
    t.qty = qty;
    t.bs = 1;
    return t;
}

TEST(StopLines, TradesFallIntoTheirSlots) {
    struct Case {
        const char* time;
        std::optional<int> slot;
    };
    const Case cases[] = {{"085959", std::nullopt}, {"090000", 1},  {"090459", 1},  {"090500", 2},
                          {"132459", 53},           {"132500", 54}, {"133000", 54}, {"133959", 54},
                          {"134000", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(trade_slot(c.time), c.slot) << c.time;
}

TEST(StopLines, SlotsBeforeTheFirstTradeAreLeftOutAndGapsStayFlat) {
    const auto bars = build_day_slots({trade("090712", 10, 5), trade("090830", 11, 2), trade("090900", 9.5f, 1),
                                       trade("092000", 12, 3), trade("133500", 13, 4)},
                                      "A41217");
    ASSERT_EQ(bars.size(), 53u) << "slot 0900 has no trade and no price before it";
    EXPECT_EQ(bars.front().stk_hhmm, "0905");
    EXPECT_FLOAT_EQ(bars.front().o, 10);
    EXPECT_FLOAT_EQ(bars.front().h, 11);
    EXPECT_FLOAT_EQ(bars.front().l, 9.5f);
    EXPECT_FLOAT_EQ(bars.front().c, 9.5f);
    EXPECT_EQ(bars.front().qty, 8);
    EXPECT_EQ(bars[1].stk_hhmm, "0910");
    EXPECT_FLOAT_EQ(bars[1].o, 9.5f) << "a slot without trades stays at the close before it";
    EXPECT_EQ(bars[1].qty, 0);
    EXPECT_EQ(bars.back().stk_hhmm, "1325");
    EXPECT_FLOAT_EQ(bars.back().c, 13);
    for (const auto& b : bars) EXPECT_GT(b.l, 0) << b.stk_hhmm;
}

TEST(StopLines, StoringTwiceKeepsOneRowPerLabelAndLeavesOtherRows) {
    test_support::DataFolder f;
    f.add_min_bars("2330", {{"A41217", "1330", 1, 1, 1, 1, 1}, {"A41216", "0900", 2, 2, 2, 2, 2}});
    const auto first = build_day_slots({trade("090000", 10, 5)}, "A41217");
    store_5min_bars("2330", first);
    const auto second = build_day_slots({trade("090000", 10, 5), trade("090100", 11, 1)}, "A41217");
    store_5min_bars("2330", second);
    auto c = f.open(db::Database::minuate);
    EXPECT_EQ(c.scalar("select count(*) from \"2330\" where stk_date = 'A41217'")->as_integer(), 55)
        << "54 slots and the row under a label of no slot";
    EXPECT_EQ(c.scalar("select qty from \"2330\" where stk_date = 'A41217' and stk_hhmm = '0900'")->as_integer(), 6);
    EXPECT_EQ(c.scalar("select count(*) from \"2330\" where stk_date = 'A41216'")->as_integer(), 1);

    store_5min_bars("1101", first);
    EXPECT_EQ(read_newest_5min_bars("1101").size(), 54u) << "a stock without a table gets one";
    EXPECT_TRUE(read_newest_5min_bars("9999").empty());
}

std::vector<FiveMinBar> whole_days(int days, float base) {
    std::vector<FiveMinBar> rows;
    for (int d = 0; d < days; ++d) {
        const std::string date = "A4" + std::to_string(1000 + d);
        for (int k = 1; k <= 54; ++k) {
            const float p = base + d + k * 0.01f;
            rows.push_back({date, common::slot_start_hhmm(k), p, p + 0.5f, p - 0.5f, p, 1});
        }
    }
    return rows;
}

TEST(StopLines, HalfHoursFollowTheRowsDatesAndLabels) {
    auto rows = whole_days(2, 100);
    // A stray row of a label that names no slot, and a day missing its
    // first slots, shift nothing.
    rows.insert(rows.begin() + 10, FiveMinBar{"A41000", "1330", 1, 1, 1, 1, 1});
    rows.erase(rows.begin() + 55, rows.begin() + 58);
    const auto halves = make_30min_bars(rows);
    ASSERT_EQ(halves.size(), 18u);
    EXPECT_EQ(halves[9].stk_hhmm, "0915");
    EXPECT_EQ(halves[9].half, 0);
    EXPECT_EQ(halves[10].stk_hhmm, "0930");
    EXPECT_EQ(halves[8].stk_hhmm, "1300");
    EXPECT_FLOAT_EQ(halves[8].h, 100 + 0.54f + 0.5f) << "13:00 to the last slot";
    EXPECT_EQ(halves[8].qty, 6);

    EXPECT_EQ(make_30min_bars(whole_days(35, 100)).size(), 270u) << "the newest thirty days";
}

TEST(StopLines, SettingsFallBackWhenMissingOrOutOfRange) {
    test_support::DataFolder f;
    struct Case {
        const char* file;  // nullptr: no sar.inf
        int n;
        float step, max;
    };
    const Case cases[] = {
        {nullptr, 5, 0.02f, 0.2f},
        {"\"3\"\r\n\"0.03\"\r\n\"0.3\"\r\n\"255\"\r\n\"0\"\r\n", 3, 0.03f, 0.3f},
        {"\"0\"\r\n\"0.03\"\r\n\"0.3\"\r\n\"255\"\r\n\"0\"\r\n", 5, 0.02f, 0.2f},
        {"\"300\"\r\n\"0.03\"\r\n\"0.3\"\r\n\"255\"\r\n\"0\"\r\n", 5, 0.02f, 0.2f},
        {"\"3\"\r\n", 5, 0.02f, 0.2f},
    };
    for (const Case& c : cases) {
        if (c.file) f.write_file("sar.inf", c.file);
        const ind::SarParams p = read_stop_params();
        EXPECT_EQ(p.n, c.n) << (c.file ? c.file : "no file");
        EXPECT_FLOAT_EQ(p.step, c.step);
        EXPECT_FLOAT_EQ(p.max, c.max);
    }
}

HalfHourBar half(std::string date, int h, float high, float low, float close) {
    return {std::move(date), "", h, close, high, low, close, 1};
}

TEST(StopLines, StopsStartRisingWithOneBarAndReverseOnATouch) {
    const std::vector<HalfHourBar> bars = {half("A", 0, 11, 9, 10), half("A", 1, 12, 10, 11), half("A", 2, 13, 11, 12),
                                           half("A", 3, 12.5f, 8, 9)};
    const auto s = calc_stop_line(bars, {1, 0.02f, 0.2f});
    ASSERT_EQ(s.size(), 4u);
    EXPECT_FLOAT_EQ(s[0].sell, 9) << "n = 1 starts rising at the first bar's low";
    EXPECT_FLOAT_EQ(s[1].sell, 9 + 0.02f * (11 - 9));
    EXPECT_GT(s[3].sell, 0) << "the crossed stop and the new one on the reversal bar";
    EXPECT_FLOAT_EQ(s[3].buy, 12.5f) << "the highest high of the n bars ending there";

    EXPECT_TRUE(calc_stop_line({bars[0]}, {3, 0.02f, 0.2f})[0].sell == 0) << "fewer bars than n: no stops";
}

TEST(StopLines, TheShownDayIsFoundAmongTheNewestSevenDays) {
    const auto halves = make_30min_bars(whole_days(30, 100));
    const auto stops = calc_stop_line(halves, {5, 0.02f, 0.2f});
    const DayStops newest = day_stop_levels(halves, stops, halves.back().stk_date);
    for (const auto& h : newest.half) EXPECT_TRUE(h.has_value());
    ASSERT_TRUE(newest.last.has_value());
    EXPECT_FLOAT_EQ(newest.last->sell + newest.last->buy, stops.back().sell + stops.back().buy);

    const std::string seventh = halves[halves.size() - 7 * 9].stk_date;
    const std::string eighth = halves[halves.size() - 8 * 9].stk_date;
    EXPECT_TRUE(day_stop_levels(halves, stops, seventh).half[0].has_value());
    EXPECT_FALSE(day_stop_levels(halves, stops, eighth).last.has_value()) << "nothing is drawn for an older day";
}

}  // namespace
