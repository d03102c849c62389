// Date numbers of the bar tables and the fixed time tables of the trading day.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "chart/shell/bar_dates.h"
#include "chart/shell/time_tables.h"

namespace {

TEST(BarDates, KeyAndDateNumberConvertBothWays) {
    struct Case {
        std::string key;
        int number;
    } days[] = {
        {"941227", 941227},  {"A30301", 1030301}, {"991231", 991231},
        {"A00101", 1000101}, {"B41231", 1141231}, {"010101", 10101},
    };
    for (const Case& c : days) {
        EXPECT_EQ(chart::day_number_of_key(c.key), c.number) << c.key;
        EXPECT_EQ(chart::key_of_day_number(c.number), c.key) << c.number;
        // Every number survives a single-precision cell.
        EXPECT_EQ(chart::key_of_day_number(static_cast<float>(c.number)), c.key) << c.number;
    }
    struct MonthCase {
        std::string key;
        int number;
    } months[] = {{"9412", 9412}, {"A303", 10303}, {"A30301", 10303}};
    for (const MonthCase& c : months) EXPECT_EQ(chart::month_number_of_key(c.key), c.number) << c.key;
    EXPECT_EQ(chart::key_of_month_number(10303), "A303");
    EXPECT_EQ(chart::key_of_month_number(9412), "9412");

    for (const char* bad : {"", "A3030", "A31301", "9x1227", "941232"})
        EXPECT_THROW(chart::day_number_of_key(bad), std::invalid_argument) << bad;
    EXPECT_THROW(chart::key_of_day_number(1031301), std::invalid_argument);
    EXPECT_THROW(chart::key_of_day_number(941227.5), std::invalid_argument);
}

TEST(TimeTables, SlotOfMinuteProbes) {
    const auto t = chart::make_slot_of_minute();
    struct Case {
        int index;
        int slot;
    } cases[] = {
        {0, 2},                // 09:00
        {4, 2},                // 09:04
        {5, 3},                // 09:05
        {59, 13},              // 09:59
        {60, 0},               // no 09:60
        {99, 0},   {100, 14},  // 10:00
        {425, 55},             // 13:25
        {430, 56},             // 13:30
        {459, 61},             // 13:59
        {460, 0},  {500, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(t[c.index], c.slot) << c.index;
}

TEST(TimeTables, SlotTimesAndHhmm) {
    const auto times = chart::make_slot_times();
    EXPECT_EQ(times[1], "0900");
    EXPECT_EQ(times[2], "0905");
    EXPECT_EQ(times[13], "1000");
    EXPECT_EQ(times[55], "1330");
    EXPECT_EQ(times[56], "1330");

    std::array<std::array<std::int16_t, 61>, 3> hhmm{};
    hhmm[1][5] = 7;  // other rows are left alone
    chart::fill_slot_hhmm(hhmm);
    EXPECT_EQ(hhmm[2][1], 905);
    EXPECT_EQ(hhmm[2][12], 1000);
    EXPECT_EQ(hhmm[2][54], 1330);
    EXPECT_EQ(hhmm[2][55], 1330);
    EXPECT_EQ(hhmm[2][0], 0);
    EXPECT_EQ(hhmm[2][56], 0);
    EXPECT_EQ(hhmm[1][5], 7);
}

TEST(TimeTables, MinuteBarBoundaries) {
    const auto t = chart::make_min_slot_table();
    struct Case {
        int period;
        int starts;
        const char* first_start;
        const char* last_start;
        const char* first_label;
        const char* last_label;
    } cases[] = {
        {10, 27, "0905", "1325", "0910", "1330"}, {15, 18, "0905", "1320", "0915", "1330"},
        {20, 14, "0905", "1325", "0920", "1330"}, {30, 9, "0905", "1305", "0930", "1330"},
        {60, 5, "0905", "1305", "1000", "1330"},  {90, 3, "0905", "1205", "1030", "1330"},
        {120, 3, "0905", "1305", "1100", "1330"},
    };
    for (const Case& c : cases) {
        const int i = chart::MinSlotTable::index_of(c.period);
        ASSERT_GE(i, 0) << c.period;
        EXPECT_EQ(t.start[i][0], c.first_start) << c.period;
        EXPECT_EQ(t.start[i][c.starts - 1], c.last_start) << c.period;
        EXPECT_EQ(t.start[i][c.starts], "0000") << c.period;  // ends the list
        EXPECT_EQ(t.label[i][0], c.first_label) << c.period;
        EXPECT_EQ(t.label[i][c.starts - 1], c.last_label) << c.period;
    }
    // The 20-minute day ends with a short bar: ... 1300, 1320, 1330.
    const int i20 = chart::MinSlotTable::index_of(20);
    EXPECT_EQ(t.label[i20][11], "1300");
    EXPECT_EQ(t.label[i20][12], "1320");
    EXPECT_EQ(chart::MinSlotTable::index_of(5), -1);
}

}  // namespace
