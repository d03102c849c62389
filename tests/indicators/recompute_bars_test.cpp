#include <gtest/gtest.h>

#include "common/dates.h"
#include "indicators/recompute_bars.h"
#include "rc_fixture.h"

namespace ind {
namespace {

Bar day_bar(int y, int m, int d, float o, float h, float l, float c, float v = 1) {
    Bar b;
    b.date = common::date_number({y, m, d});
    b.open = o;
    b.high = h;
    b.low = l;
    b.close = c;
    b.volume = v;
    return b;
}

TEST(RecomputeWeekBars, WeekSpanningNewYearFormsTwoBars) {
    // Sunday 29 Dec 2019 starts the last week of 2019; 2 Jan 2020 is in week 1.
    Bars day;
    day.append(day_bar(2019, 12, 27, 9, 9.5f, 8.5f, 9));  // Friday of the week before
    day.append(day_bar(2019, 12, 30, 10, 12, 9, 11, 5));
    day.append(day_bar(2019, 12, 31, 11, 13, 10, 12, 6));
    day.append(day_bar(2020, 1, 2, 12, 15, 11, 14, 7));
    day.append(day_bar(2020, 1, 3, 14, 14.5f, 8, 9, 8));

    const Bars w = rc_build_week_bars(day, day.size() - 1);
    ASSERT_EQ(w.size(), 3);
    // 30-31 December
    EXPECT_EQ(w.date[1], common::date_number({2019, 12, 31}));
    EXPECT_EQ(w.open[1], 10);
    EXPECT_EQ(w.high[1], 13);
    EXPECT_EQ(w.low[1], 9);
    EXPECT_EQ(w.close[1], 12);
    EXPECT_EQ(w.volume[1], 11);
    EXPECT_EQ(w.change[1], 3);
    // 2-3 January
    EXPECT_EQ(w.date[2], common::date_number({2020, 1, 3}));
    EXPECT_EQ(w.open[2], 12);
    EXPECT_EQ(w.high[2], 15);
    EXPECT_EQ(w.low[2], 8);
    EXPECT_EQ(w.close[2], 9);

    // Rows after the recomputed day are not read.
    const Bars upto = rc_build_week_bars(day, 2);
    ASSERT_EQ(upto.size(), 2);
    EXPECT_EQ(upto.close[1], 12);
}

TEST(RecomputeWeekBars, SameWeekNumberOfAnotherYearIsAnotherBar) {
    // A stock suspended for a year: both days fall in week 10 of their year.
    Bars day;
    day.append(day_bar(2019, 3, 5, 10, 10, 10, 10));
    day.append(day_bar(2020, 3, 3, 20, 20, 20, 20));
    ASSERT_EQ(common::week_of_year({2019, 3, 5}), common::week_of_year({2020, 3, 3}));
    EXPECT_EQ(rc_build_week_bars(day, 1).size(), 2);
}

TEST(RecomputeWeekBars, KeepsTheNewest250Weeks) {
    const std::vector<int32_t> days = test::trading_days(5 * 300);  // about 300 weeks
    Bars day;
    for (std::size_t i = 0; i < days.size(); ++i) {
        Bar b;
        b.date = days[i];
        b.open = b.high = b.low = b.close = static_cast<float>(i);
        day.append(b);
    }
    // First day of each week, found forwards.
    std::vector<int> week_starts;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const common::Date d = *common::date_from_number(days[i]);
        const common::Date p = *common::date_from_number(days[i == 0 ? 0 : i - 1]);
        if (i == 0 || d.year != p.year || common::week_of_year(d) != common::week_of_year(p)) {
            week_starts.push_back(static_cast<int>(i));
        }
    }
    ASSERT_GT(week_starts.size(), 260u);

    const Bars w = rc_build_week_bars(day, day.size() - 1);
    ASSERT_EQ(w.size(), rc_week_bars_max);
    EXPECT_EQ(w.date.back(), days.back());
    EXPECT_EQ(w.close.back(), 1499);
    const int first = week_starts[week_starts.size() - 250];
    EXPECT_EQ(w.open.front(), first);
    EXPECT_EQ(w.close.front(), week_starts[week_starts.size() - 249] - 1);
}

TEST(RecomputeMinuteBars, GroupsRowsFromTheNewestAcrossDays) {
    // Day 1: the 54 slots 0900..1325; day 2: the first 8 slots. Prices carry
    // the row number so each bar's source rows can be read off.
    Bars five;
    int row = 0;
    for (int d = 0; d < 2; ++d) {
        const int slots = d == 0 ? 54 : 8;
        for (int s = 1; s <= slots; ++s, ++row) {
            Bar b;
            b.date = common::date_number({2021, 1, 4 + d});
            b.hhmm = static_cast<int16_t>(std::stoi(common::slot_start_hhmm(s)));
            b.open = static_cast<float>(1000 + row);
            b.close = static_cast<float>(2000 + row);
            b.high = static_cast<float>(3000 + row);
            b.low = static_cast<float>(500 - row);
            b.volume = 1;
            five.append(b);
        }
    }
    const RcMinuteBars m = rc_build_minute_bars(five, five.size() - 1);  // 62 rows
    ASSERT_EQ(m.m15.size(), 20);                                         // 2 rows left over
    ASSERT_EQ(m.m30.size(), 10);
    ASSERT_EQ(m.m60.size(), 5);
    EXPECT_EQ(m.f60(), 96);

    // Newest 60-minute bar: rows 50..61 (the last 4 of day 1, all 8 of day 2).
    EXPECT_EQ(m.m60.open.back(), 1050);
    EXPECT_EQ(m.m60.close.back(), 2061);
    EXPECT_EQ(m.m60.high.back(), 3061);
    EXPECT_EQ(m.m60.low.back(), 500 - 61);
    EXPECT_EQ(m.m60.volume.back(), 12);
    EXPECT_EQ(m.m60.date.back(), common::date_number({2021, 1, 5}));
    EXPECT_EQ(m.m60.hhmm.back(), 935);
    // Oldest complete 60-minute bar: rows 2..13; rows 0 and 1 are dropped.
    EXPECT_EQ(m.m60.open.front(), 1002);
    EXPECT_EQ(m.m60.close.front(), 2013);
    // 15-minute bars: three rows each, the newest ending at the last row.
    EXPECT_EQ(m.m15.open.back(), 1059);
    EXPECT_EQ(m.m15.close.back(), 2061);
}

TEST(RecomputeMinuteBars, ReadsAtMost1200Rows) {
    Bars five;
    for (int i = 0; i < 1500; ++i) {
        Bar b;
        b.date = 1100104;
        b.open = b.high = b.low = b.close = static_cast<float>(i);
        five.append(b);
    }
    const RcMinuteBars m = rc_build_minute_bars(five, 1499);
    EXPECT_EQ(m.m60.size(), 100);
    EXPECT_EQ(m.m15.size(), 100);
    EXPECT_EQ(m.f60(), 1);
    EXPECT_EQ(m.m60.open.front(), 300);  // rows 300..1499 are the newest 1,200
    EXPECT_EQ(m.m15.open.front(), 1200);
}

TEST(RecomputeMinuteBars, SeriesBuiltIntoUsedBuffersEqualFreshOnes) {
    // Rows with times, then the same rows without them (a series read
    // without its time column): bars built over longer series before must
    // leave nothing behind.
    Bars five;
    for (int i = 0; i < 1300; ++i) {
        Bar b;
        b.date = 1100104 + i / 54;
        b.hhmm = static_cast<int16_t>(900 + i % 54);
        b.open = static_cast<float>(i);
        b.high = static_cast<float>(2 * i);
        b.low = static_cast<float>(-i);
        b.close = static_cast<float>(i + 1);
        b.volume = 0.1f * static_cast<float>(i);
        five.append(b);
    }
    Bars untimed = five;
    untimed.hhmm.clear();
    RcMinuteBars used;
    for (const Bars* rows : {&five, &untimed}) {
        for (const int end : {1299, 700, 40, 11, 2, -1}) {
            SCOPED_TRACE(testing::Message() << "end " << end << (rows == &five ? " timed" : " untimed"));
            const RcMinuteBars fresh = rc_build_minute_bars(*rows, end);
            rc_build_minute_bars(*rows, end, used);
            for (const auto& [a, b] :
                 {std::pair{&used.m15, &fresh.m15}, {&used.m30, &fresh.m30}, {&used.m60, &fresh.m60}}) {
                EXPECT_EQ(a->date, b->date);
                EXPECT_EQ(a->hhmm, b->hhmm);
                EXPECT_EQ(a->open, b->open);
                EXPECT_EQ(a->high, b->high);
                EXPECT_EQ(a->low, b->low);
                EXPECT_EQ(a->close, b->close);
                EXPECT_EQ(a->change, b->change);
                EXPECT_EQ(a->volume, b->volume);
            }
        }
    }
    EXPECT_EQ(used.m60.size(), 0);
    EXPECT_EQ(used.m15.hhmm.size(), 0u);
}

TEST(RecomputeDays, MissingDaysFallBackToThePreviousRow) {
    // The stock has no row for its 3rd-newest and newest market days.
    const std::vector<int32_t> market = test::trading_days(160);
    test::DayFixture all(160);
    Bars day;
    for (int i = 0; i < all.day.size(); ++i) {
        if (i == 157 || i == 159) continue;
        Bar b = all.day.at(i);
        b.close = static_cast<float>(i);
        day.append(b);
    }
    const int end = last_index_up_to(day, market[159]);
    ASSERT_EQ(end, day.size() - 1);
    EXPECT_EQ(day.date[std::size_t(end)], market[158]);

    const RcStock s = rc_stock(day, nullptr, end);
    EXPECT_EQ(s.at(day.close, 150), 158);  // today: the newest day before D
    EXPECT_EQ(s.at(day.close, 149), 156);  // yesterday: the row before it
    EXPECT_EQ(s.oldest, 0);

    EXPECT_EQ(last_index_up_to(day, market[0] - 1), -1);
}

}  // namespace
}  // namespace ind
