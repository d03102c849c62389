#include "indicators/calendar_bars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include "common/dates.h"
#include "indicators/single.h"

namespace ind {
namespace {

int month_key(int32_t date) {
    const std::optional<common::Date> d = common::date_from_number(date);
    return d ? d->year * 100 + d->month : -1;
}

// The bars by their documented rules, grouped forwards: neighbouring rows
// with the same key (a key below 0 joins none) form one bar; the newest
// `max_bars` are kept.
Bars grouped(const Bars& day, int end, int max_bars, int (*key)(int32_t)) {
    std::vector<std::pair<int, int>> groups;  // first and last row
    for (int i = 0; i <= end; ++i) {
        const int k = key(day.date[std::size_t(i)]);
        if (i > 0 && k >= 0 && k == key(day.date[std::size_t(i) - 1])) groups.back().second = i;
        else groups.emplace_back(i, i);
    }
    if (static_cast<int>(groups.size()) > max_bars) groups.erase(groups.begin(), groups.end() - max_bars);
    Bars out;
    for (const auto& [first, last] : groups) {
        Bar b;
        b.date = day.date[std::size_t(last)];
        b.open = day.open[std::size_t(first)];
        b.close = day.close[std::size_t(last)];
        b.high = 0;
        b.low = 999999;
        for (int j = first; j <= last; ++j) {
            b.high = std::max(b.high, day.high[std::size_t(j)]);
            b.low = std::min(b.low, day.low[std::size_t(j)]);
            b.volume = single(double(b.volume) + day.volume[std::size_t(j)]);
        }
        b.change = out.empty() ? 0.0f : single(double(b.close) - out.close.back());
        out.append(b);
    }
    return out;
}

void expect_same_bars(const Bars& got, const Bars& want) {
    EXPECT_EQ(got.date, want.date);
    EXPECT_EQ(got.hhmm, want.hhmm);
    EXPECT_EQ(got.open, want.open);
    EXPECT_EQ(got.high, want.high);
    EXPECT_EQ(got.low, want.low);
    EXPECT_EQ(got.close, want.close);
    EXPECT_EQ(got.change, want.change);
    EXPECT_EQ(got.volume, want.volume);
}

// Days one to ten days apart from October 1999 to the 2040s: every weekday
// after every other, gaps of exactly seven days, many year ends, and the
// years whose 31 December falls in a 54th week (2000, 2028). Among them a
// day listed twice, days out of order and numbers that are no date.
Bars sample_days() {
    std::mt19937 rng(148);
    std::uniform_int_distribution<int> gap(1, 10);
    std::uniform_real_distribution<float> u(1.0f, 100.0f);
    std::vector<int32_t> dates;
    for (const common::Date d :
         {common::Date{2000, 12, 31}, {2028, 12, 31}, {2017, 2, 27}, {2017, 2, 28}, {2021, 4, 29}, {2021, 4, 30}})
        dates.push_back(common::date_number(d));
    for (common::Date d{1999, 10, 1}; dates.size() < 3000; d = common::add_days(d, gap(rng)))
        dates.push_back(common::date_number(d));
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    // Days that are none inside weeks of valid days, between two days of
    // their month: 29 February of a common year, 31 April.
    for (const auto& [none, after] : {std::pair{1060229, 1060227}, {1100431, 1100429}})
        dates.insert(std::find(dates.begin(), dates.end(), after) + 1, none);
    // Days out of order: a day of the next year in a week spanning New
    // Year, a day of the next month within the length of the longer months.
    const std::vector<int32_t> unordered = {1150102, 1141230, 1060302, 1060227};
    dates.insert(dates.begin() + 2500, unordered.begin(), unordered.end());
    dates[500] = dates[499] / 100 * 100 + 32;  // day 32 of the row before's month
    dates[900] = dates[901] = 0;               // two rows without a date
    dates[1200] = dates[1199];                 // a day listed twice
    Bars day;
    for (const int32_t date : dates) {
        Bar b;
        b.date = date;
        b.open = u(rng);
        b.high = b.open + u(rng);
        b.low = b.open - u(rng) / 200;
        b.close = u(rng);
        b.volume = u(rng) * 1000.0f;
        day.append(b);
    }
    return day;
}

TEST(CalendarBars, WeekAndMonthBarsAreTheRowsGroupedByTheirKeys) {
    const Bars day = sample_days();
    ASSERT_GT(day.date.back(), common::date_number({2040, 1, 1}));
    ASSERT_EQ(common::week_of_year({2000, 12, 31}), 54);
    Bars reused;  // filled by every case in turn, largest first
    for (const int end : {day.size() - 1, 2000, 1200, 901, 500, 7, 0}) {
        for (const int max_bars : {100000, 251, 7, 1}) {
            SCOPED_TRACE(testing::Message() << "end " << end << " max_bars " << max_bars);
            const Bars weeks = grouped(day, end, max_bars, calendar_week_key);
            expect_same_bars(week_bars_by_calendar_week(day, end, max_bars), weeks);
            week_bars_by_calendar_week(day, end, max_bars, reused);
            expect_same_bars(reused, weeks);

            const Bars months = grouped(day, end, max_bars, month_key);
            expect_same_bars(month_bars_by_calendar_month(day, end, max_bars), months);
            month_bars_by_calendar_month(day, end, max_bars, reused);
            expect_same_bars(reused, months);
        }
    }
    week_bars_by_calendar_week(day, -1, 10, reused);
    EXPECT_TRUE(reused.empty());
    EXPECT_TRUE(reused.date.empty());
}

}  // namespace
}  // namespace ind
