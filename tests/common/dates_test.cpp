#include "common/dates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

using namespace common;

TEST(Dates, FormsOfOneDate) {
    struct Case {
        Date date;
        const char* key;
        const char* picked;
        int number;
        int month;
        const char* ad;
    };
    const Case cases[] = {
        {{2005, 12, 27}, "941227", "941227", 941227, 9412, "20051227"},
        {{2004, 1, 2}, "930102", "930102", 930102, 9301, "20040102"},
        {{2010, 12, 31}, "991231", "991231", 991231, 9912, "20101231"},
        {{2011, 1, 1}, "A00101", "1000101", 1000101, 10001, "20110101"},
        {{2014, 3, 4}, "A30304", "1030304", 1030304, 10303, "20140304"},
        {{2018, 6, 25}, "A70625", "1070625", 1070625, 10706, "20180625"},
        {{2024, 2, 29}, "B30229", "1130229", 1130229, 11302, "20240229"},
        {{1912, 1, 1}, "010101", "10101", 10101, 101, "19120101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(date_key(c.date), c.key);
        EXPECT_EQ(date_from_key(c.key), c.date);
        EXPECT_EQ(picked_text(c.date), c.picked);
        EXPECT_EQ(date_from_picked(c.picked), c.date);
        EXPECT_EQ(picked_to_date_key(c.picked), c.key);
        EXPECT_EQ(date_key_to_picked(c.key), c.picked);
        EXPECT_EQ(date_number(c.date), c.number);
        EXPECT_EQ(date_from_number(c.number), c.date);
        EXPECT_EQ(date_number_from_key(c.key), c.number);
        EXPECT_EQ(date_key_from_number(c.number), c.key);
        EXPECT_EQ(month_number(c.date), c.month);
        EXPECT_EQ(month_number_from_key(c.key), c.month);
        EXPECT_EQ(month_number_from_key(std::string(c.key).substr(0, 4)), c.month);
        EXPECT_EQ(month_key_from_number(c.month), std::string(c.key).substr(0, 4));
        EXPECT_EQ(ad_text(c.date), c.ad);
        EXPECT_EQ(date_from_ad_text(c.ad), c.date);
    }
}

TEST(Dates, BadTextGivesNothing) {
    for (const char* key : {"", "94122", "9412277", "941332", "940229", "941200", "a70625", "A7062x", "001227",
                            "#70625", " 41227", "A 0625"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(date_from_key(key), std::nullopt);
        EXPECT_EQ(date_number_from_key(key), std::nullopt);
        EXPECT_EQ(date_key_to_picked(key), std::nullopt);
    }
    for (const char* picked : {"", "0941227", "9412", "1070631", "abcdefg", "94-1227", "12345678"}) {
        SCOPED_TRACE(picked);
        EXPECT_EQ(date_from_picked(picked), std::nullopt);
        EXPECT_EQ(picked_to_date_key(picked), std::nullopt);
    }
    EXPECT_EQ(picked_to_date_key("3600101"), std::nullopt);  // beyond the letter years
    EXPECT_EQ(date_from_number(0), std::nullopt);
    EXPECT_EQ(date_from_number(941301), std::nullopt);
    EXPECT_EQ(date_key_from_number(-941227), std::nullopt);
    EXPECT_EQ(month_number_from_key("9413"), std::nullopt);
    EXPECT_EQ(month_key_from_number(9400), std::nullopt);
    EXPECT_EQ(date_from_ad_text("20180230"), std::nullopt);
    EXPECT_THROW(date_key(Date{1911, 12, 31}), std::out_of_range);
    EXPECT_THROW(date_key(Date{2018, 2, 30}), std::out_of_range);
}

TEST(Dates, KeysSortAsText) {
    std::vector<Date> dates = {{2010, 12, 31}, {2011, 1, 1}, {2019, 12, 31}, {2020, 1, 1}, {2005, 12, 27}};
    std::vector<std::string> keys;
    for (const auto& d : dates) keys.push_back(date_key(d));
    std::sort(dates.begin(), dates.end());
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < dates.size(); ++i) EXPECT_EQ(keys[i], date_key(dates[i]));
}

TEST(Dates, SerialWeekdayAndSteps) {
    EXPECT_EQ(day_serial(Date{1899, 12, 30}), 0);
    EXPECT_EQ(day_serial(Date{1900, 1, 1}), 2);
    EXPECT_EQ(day_serial(Date{2018, 6, 25}), 43276);
    EXPECT_EQ(date_from_serial(43276), (Date{2018, 6, 25}));
    EXPECT_EQ(date_from_serial(-1), (Date{1899, 12, 29}));

    EXPECT_EQ(add_days(Date{2024, 2, 28}, 1), (Date{2024, 2, 29}));
    EXPECT_EQ(add_days(Date{2024, 2, 28}, 2), (Date{2024, 3, 1}));
    EXPECT_EQ(add_days(Date{2005, 12, 31}, 1), (Date{2006, 1, 1}));
    EXPECT_EQ(add_days(Date{2000, 3, 1}, -1), (Date{2000, 2, 29}));
    EXPECT_EQ(add_days(Date{1900, 3, 1}, -1), (Date{1900, 2, 28}));

    struct Case {
        Date date;
        int weekday;
        int week;
    };
    const Case cases[] = {
        {{2005, 12, 25}, 1, 53}, {{2018, 6, 25}, 2, 26}, {{2024, 2, 29}, 5, 9},   {{1899, 12, 30}, 7, 52},
        {{2005, 1, 1}, 7, 1},    {{2005, 1, 2}, 1, 2},   {{2000, 12, 31}, 1, 54}, {{1800, 1, 1}, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(date_number(c.date));
        EXPECT_EQ(weekday(c.date), c.weekday);
        EXPECT_EQ(week_of_year(c.date), c.week);
    }
}

TEST(Dates, TimesAndFiveMinuteSlots) {
    EXPECT_EQ(minutes_from_hhmm("0905"), 545);
    EXPECT_EQ(minutes_from_hhmm("2359"), 1439);
    for (const char* bad : {"", "905", "2400", "0960", "09:5", "09050"})
        EXPECT_EQ(minutes_from_hhmm(bad), std::nullopt) << bad;
    EXPECT_EQ(hhmm_text(545), "0905");
    EXPECT_EQ(hhmm_text(0), "0000");
    EXPECT_EQ(seconds_from_hhmmss("090512"), 32712);
    EXPECT_EQ(seconds_from_hhmmss("090560"), std::nullopt);
    EXPECT_EQ(hhmmss_text(32712), "090512");
    EXPECT_EQ(seconds_since_midnight(13, 25, 0), 48300);

    struct Case {
        int slot;
        const char* start;
        const char* end;
    };
    const Case cases[] = {{1, "0900", "0905"}, {2, "0905", "0910"}, {13, "1000", "1005"}, {54, "1325", "1330"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(slot_start_hhmm(c.slot), c.start);
        EXPECT_EQ(slot_end_hhmm(c.slot), c.end);
        EXPECT_EQ(slot_from_start_hhmm(c.start), c.slot);
        EXPECT_EQ(slot_from_end_hhmm(c.end), c.slot);
    }
    EXPECT_EQ(slot_from_start_hhmm("1330"), std::nullopt);
    EXPECT_EQ(slot_from_start_hhmm("0903"), std::nullopt);
    EXPECT_EQ(slot_from_start_hhmm("0855"), std::nullopt);
    EXPECT_EQ(slot_from_end_hhmm("0900"), std::nullopt);
    EXPECT_EQ(slot_from_end_hhmm("1335"), std::nullopt);
    EXPECT_THROW(slot_start_hhmm(0), std::out_of_range);
    EXPECT_THROW(slot_end_hhmm(55), std::out_of_range);
}
