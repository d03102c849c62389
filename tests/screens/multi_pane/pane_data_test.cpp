// The multi-pane window's data: pane bars by period, the end-date steps
// along the trading calendar and the pane files.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "common/dates.h"
#include "common/text_file.h"
#include "screens/multi_pane/pane_data.h"
#include "support/data_folder.h"

namespace {

using namespace screens::multi_pane;
using test_support::day_bar;

// Day i of a series: open 10 + i, high 12 + i, low 9 + i, close 11 + i, volume 100 + i.
std::vector<day_bar> rising_days(const std::vector<std::string>& keys) {
    std::vector<day_bar> days;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const double d = double(i);
        days.push_back({keys[i], 10 + d, 12 + d, 9 + d, 11 + d, 100 + d});
    }
    return days;
}

int date_number(const std::string& key) { return *common::date_number_from_key(key); }

TEST(PaneBars, DaysFillTheNewestSlotsUpToTheEndDate) {
    test_support::DataFolder f;
    const auto keys = test_support::weekday_keys({2018, 6, 4}, 200);
    f.add_day_bars("1101", rising_days(std::vector<std::string>(keys.begin(), keys.begin() + 30)));
    f.add_day_bars("2330", rising_days(keys));
    auto user = f.open(db::Database::user);

    // 30 days: slots 121..150, the letter year decoded in the date number.
    PaneBars b = read_pane_bars(user, "1101", keys[29], 'd');
    EXPECT_EQ(b.oldest(), 121);
    EXPECT_FALSE(b.holds(120));
    EXPECT_EQ(b.at(150, f_date), 1070713.0f);
    EXPECT_EQ(b.at(121, f_date), 1070604.0f);
    EXPECT_EQ(b.at(150, f_close), 40.0f);
    EXPECT_EQ(b.at(150, f_volume), 129.0f);

    // An earlier end date; a long history stops at slot 1.
    b = read_pane_bars(user, "1101", keys[9], 'd');
    EXPECT_EQ(b.oldest(), 141);
    EXPECT_EQ(b.at(150, f_date), float(date_number(keys[9])));
    b = read_pane_bars(user, "2330", keys[199], 'd');
    EXPECT_EQ(b.oldest(), 1);
    EXPECT_EQ(b.at(1, f_date), float(date_number(keys[50])));

    // No row up to the end date, or no end date at all: no bar.
    EXPECT_EQ(read_pane_bars(user, "1101", "A70101", 'd').oldest(), 0);
    EXPECT_EQ(read_pane_bars(user, "1101", "", 'w').oldest(), 0);
    EXPECT_THROW(read_pane_bars(user, "9999", keys[9], 'd'), db::Error);
}

TEST(PaneBars, WeeksSplitAtNewYearAndTheOldestPartialPeriodIsLeftOut) {
    test_support::DataFolder f;
    // Wed 19 Dec 2018 .. Fri 11 Jan 2019: the weeks Dec 16 (partial, oldest),
    // Dec 23, Dec 30 (Mon 31 Dec alone, then Tue 1 .. Fri 4 Jan) and Jan 6.
    const auto keys = test_support::weekday_keys({2018, 12, 19}, 18);
    f.add_day_bars("1101", rising_days(keys));
    auto user = f.open(db::Database::user);

    const PaneBars w = read_pane_bars(user, "1101", keys.back(), 'w');
    EXPECT_EQ(w.oldest(), 147);
    struct Week {
        int slot, first_day, last_day;
    };
    for (const Week& c : {Week{147, 3, 7}, Week{148, 8, 8}, Week{149, 9, 12}, Week{150, 13, 17}}) {
        const double vol =
            (c.last_day - c.first_day + 1) * 100.0 + (c.first_day + c.last_day) * (c.last_day - c.first_day + 1) / 2.0;
        EXPECT_EQ(w.at(c.slot, f_date), float(date_number(keys[std::size_t(c.last_day)]))) << c.slot;
        EXPECT_EQ(w.at(c.slot, f_open), 10.0f + float(c.first_day)) << c.slot;
        EXPECT_EQ(w.at(c.slot, f_high), 12.0f + float(c.last_day)) << c.slot;
        EXPECT_EQ(w.at(c.slot, f_low), 9.0f + float(c.first_day)) << c.slot;
        EXPECT_EQ(w.at(c.slot, f_close), 11.0f + float(c.last_day)) << c.slot;
        EXPECT_EQ(w.at(c.slot, f_volume), float(vol)) << c.slot;
    }
    EXPECT_EQ(w.at(150, f_date), 1080111.0f);

    // By month: December is the oldest (partial) month, January the newest.
    const PaneBars m = read_pane_bars(user, "1101", keys.back(), 'm');
    EXPECT_EQ(m.oldest(), 150);
    EXPECT_EQ(m.at(150, f_open), 10.0f + 9);
    // A single period is never complete.
    EXPECT_EQ(read_pane_bars(user, "1101", keys[2], 'w').oldest(), 0);
}

TEST(PaneBars, MonthsStopAtTheOldestSlotOnTheRightMonth) {
    test_support::DataFolder f;
    const auto keys = test_support::weekday_keys({2010, 1, 1}, 3500);  // 161 months
    f.add_day_bars("2330", rising_days(keys));
    auto user = f.open(db::Database::user);

    std::map<std::string, std::size_t> last_of_month;  // month key -> its last day
    for (std::size_t i = 0; i < keys.size(); ++i) last_of_month[keys[i].substr(0, 4)] = i;
    std::vector<std::size_t> lasts;
    for (const auto& [month, i] : last_of_month) lasts.push_back(i);
    std::sort(lasts.begin(), lasts.end());
    ASSERT_GT(lasts.size(), 151u);

    const PaneBars m = read_pane_bars(user, "2330", keys.back(), 'm');
    ASSERT_EQ(m.oldest(), 1);
    for (int s = 1; s <= kPaneSlots; ++s) {
        const std::size_t last = lasts[lasts.size() - 1 - std::size_t(kPaneSlots - s)];
        ASSERT_EQ(m.at(s, f_date), float(date_number(keys[last]))) << s;
        ASSERT_EQ(m.at(s, f_close), float(11 + last)) << s;
    }
}

TEST(PaneCodes, OnlyThreeOrFourDigitsNameADayTable) {
    for (const char* ok : {"2330", "000", "0050"}) EXPECT_TRUE(is_pane_code(ok)) << ok;
    for (const char* bad : {"", "選股", "23", "23301", "2330 ", "1.5", "-12", "23;0"})
        EXPECT_FALSE(is_pane_code(bad)) << bad;
}

// The calendar walk as step_end_date does it, over a list of trading days.
std::string step(const std::vector<std::string>& calendar, const std::string& end, int n, char period, bool back) {
    CalendarStep s(end, n, period, back);
    if (back) {
        for (auto it = calendar.rbegin(); it != calendar.rend(); ++it)
            if (*it < end && !s.take(*it)) break;
    } else {
        for (const std::string& d : calendar)
            if (d > end && !s.take(d)) break;
    }
    return s.end_date();
}

std::string key(int y, int m, int d) { return common::date_key({y, m, d}); }

TEST(CalendarStep, MovesByTradingDaysWeeksAndMonths) {
    const auto spring = test_support::weekday_keys({2019, 2, 25}, 40);  // Mon 25 Feb .. Fri 19 Apr 2019
    const auto new_year = test_support::weekday_keys({2018, 12, 17}, 20);
    struct Case {
        const char* name;
        const std::vector<std::string>& calendar;
        std::string from;
        int n;
        char period;
        bool back;
        std::string to;
    };
    const Case cases[] = {
        {"a day back", spring, key(2019, 3, 13), 1, 'd', true, key(2019, 3, 12)},
        {"a day forward", spring, key(2019, 3, 13), 1, 'd', false, key(2019, 3, 14)},
        {"40 days back stop at the oldest", spring, key(2019, 3, 13), 40, 'd', true, key(2019, 2, 25)},
        {"no day after the newest", spring, key(2019, 4, 19), 1, 'd', false, key(2019, 4, 19)},
        {"no day before the oldest", spring, key(2019, 2, 25), 1, 'd', true, key(2019, 2, 25)},
        {"Wednesday, a week back", spring, key(2019, 3, 13), 1, 'w', true, key(2019, 3, 8)},
        {"Wednesday, a week forward", spring, key(2019, 3, 13), 1, 'w', false, key(2019, 3, 22)},
        {"two weeks forward", spring, key(2019, 3, 13), 2, 'w', false, key(2019, 3, 29)},
        {"15 March, a month back", spring, key(2019, 3, 15), 1, 'm', true, key(2019, 2, 28)},
        {"15 March, a month forward ends on the newest day", spring, key(2019, 3, 15), 1, 'm', false, key(2019, 4, 19)},
        {"New Year's week is two weeks: its 2018 part", new_year, key(2019, 1, 4), 1, 'w', true, key(2018, 12, 31)},
        {"and the week before it", new_year, key(2019, 1, 4), 2, 'w', true, key(2018, 12, 28)},
        {"from the 2018 part forward", new_year, key(2018, 12, 31), 1, 'w', false, key(2019, 1, 4)},
    };
    for (const Case& c : cases) EXPECT_EQ(step(c.calendar, c.from, c.n, c.period, c.back), c.to) << c.name;
}

TEST(CalendarStep, ReadsTheCalendarOf2330AndKeepsAnEmptyEndDate) {
    test_support::DataFolder f;
    f.add_day_bars("2330", rising_days(test_support::weekday_keys({2019, 2, 25}, 40)));
    auto user = f.open(db::Database::user);
    EXPECT_EQ(step_end_date(user, key(2019, 3, 15), 1, 'm', true), key(2019, 2, 28));
    EXPECT_EQ(step_end_date(user, key(2019, 3, 13), 1, 'w', false), key(2019, 3, 22));
    EXPECT_EQ(step_end_date(user, "", 1, 'w', true), "");
}

TEST(PaneFiles, AChosenCodeIsKeptAsOneQuotedRecordAndGoesWithThePane) {
    test_support::DataFolder f;
    EXPECT_EQ(pane_file(3), "C:\\tovek\\cut\\stks3.inf");
    EXPECT_FALSE(read_pane_file(5));
    write_pane_file(5, "1101");
    EXPECT_EQ(common::read_file_bytes(f.file("cut\\stks5.inf").string()), "\"1101\"\r\n");
    EXPECT_EQ(read_pane_file(5), "1101");
    f.write_file("cut\\stks6.inf", " 2317 \r\n");
    EXPECT_EQ(read_pane_file(6), "2317");
    EXPECT_TRUE(delete_pane_file(5));
    EXPECT_FALSE(read_pane_file(5));
    EXPECT_TRUE(delete_pane_file(5));  // nothing to delete
}

}  // namespace
