#include "strategy/eval/bar_store.h"

#include <gtest/gtest.h>

#include "strategy/eval/eval_fixture.h"

using namespace strategy::eval;

namespace {

ind::Bar five_row(int date, int hhmm, float close, float volume) {
    ind::Bar b;
    b.date = date;
    b.hhmm = static_cast<int16_t>(hhmm);
    b.open = close - 0.5f;
    b.high = close + 1;
    b.low = close - 1;
    b.close = close;
    b.volume = volume;
    return b;
}

float at(const BarStore& s, int slot, int pos, int c) { return s.column(slot, c)[static_cast<std::size_t>(pos)]; }

TEST(BarStore, NewestRowsFillTheTopOfTheWindowAndAShortStockReadsZeroBelow) {
    StockRows rows;
    for (int i = 1; i <= 300; ++i) rows.five.append(five_row(1130102, 905, static_cast<float>(i), 1));
    std::vector<float> closes(300);
    for (int i = 0; i < 300; ++i) closes[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
    rows.day = eval_test::day_rows(closes).day;

    BarStore s;
    s.aggregate_bars(rows, "10000000100");
    EXPECT_EQ(s.bar_count(0), 250);
    EXPECT_EQ(at(s, 0, 1, col::close), 51);  // rows 51..300 at positions 1..250
    EXPECT_EQ(at(s, 0, 250, col::close), 300);
    EXPECT_EQ(at(s, kDaySlot, 250, col::time), 1330);
    EXPECT_EQ(s.bar_count(kWeekSlot), 0);  // not asked for

    // The next stock has 100 days: positions 151..250, nothing of the first below.
    const StockRows short_rows = eval_test::day_rows(std::vector<float>(100, 7.0f));
    s.aggregate_bars(short_rows, "00000000100");
    EXPECT_EQ(s.bar_count(kDaySlot), 100);
    EXPECT_EQ(at(s, kDaySlot, 151, col::close), 7);
    EXPECT_EQ(at(s, kDaySlot, 150, col::close), 0);
    EXPECT_EQ(s.bar_count(0), 0);
    EXPECT_EQ(at(s, 0, 250, col::close), 0);
}

TEST(BarStore, MinuteBarsMergeByTheSlotTables) {
    struct Case {
        const char* name;
        int slot;
        std::vector<int> times;  // five-minute rows of one day, closes 1, 2, ...
        float time, open, close, volume;
    };
    const Case cases[] = {
        {"09:00-09:10 merges 0905 and 0910", 1, {905, 910}, 910, 0.5f, 2, 3},
        {"a forming bar with only its 0905 row", 1, {905}, 910, 0.5f, 1, 1},
        {"a forming 20-minute bar of row 1025 ends at 1040", 3, {1005, 1010, 1015, 1020, 1025}, 1040, 4.5f, 5, 5},
        {"the last 20-minute bar ends at 1340", 3, {1325, 1330}, 1340, 0.5f, 2, 3},
    };
    for (const Case& c : cases) {
        StockRows rows;
        float close = 0;
        for (int t : c.times) {
            close += 1;
            rows.five.append(five_row(1130102, t, close, close));  // volume = close
        }
        BarStore s;
        std::string mask(11, '0');
        mask[static_cast<std::size_t>(c.slot)] = '1';
        s.aggregate_bars(rows, mask);
        ASSERT_GE(s.bar_count(c.slot), 1) << c.name;
        EXPECT_EQ(at(s, c.slot, 250, col::time), c.time) << c.name;
        EXPECT_EQ(at(s, c.slot, 250, col::open), c.open) << c.name;
        EXPECT_EQ(at(s, c.slot, 250, col::close), c.close) << c.name;
        EXPECT_EQ(at(s, c.slot, 250, col::volume), c.volume) << c.name;
    }
}

TEST(BarStore, TenMinuteChangeIsAgainstTheRowBeforeTheBar) {
    StockRows rows;
    rows.five.append(five_row(1130102, 1320, 10, 1));
    rows.five.append(five_row(1130102, 1325, 11, 1));
    rows.five.append(five_row(1130102, 1330, 12, 1));
    BarStore s;
    s.aggregate_bars(rows, "01000000000");
    ASSERT_EQ(s.bar_count(1), 1);  // the 1315 bar never met its opening row
    EXPECT_EQ(at(s, 1, 250, col::change), 2);
    EXPECT_EQ(at(s, 1, 250, col::high), 13);
}

// Day rows on the given date numbers, close = index + 1.
StockRows days_on(const std::vector<int>& dates) {
    StockRows rows;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        ind::Bar b;
        b.date = dates[i];
        b.open = b.high = b.low = b.close = static_cast<float>(i + 1);
        b.volume = 1;
        rows.day.append(b);
    }
    return rows;
}

TEST(BarStore, WeeksAndMonthsAreKeyedByYearAndCarryTheirChange) {
    // Oldest first: a lone day (dropped: it may lack earlier days), then a
    // week of 2023, then the same week number of 2024, then two trading days
    // of the next week.
    BarStore s;
    s.aggregate_bars(days_on({1121201, 1121211, 1121212, 1131209, 1131210, 1131216, 1131217}), "00000000011");
    ASSERT_EQ(s.bar_count(kWeekSlot), 3);
    EXPECT_EQ(at(s, kWeekSlot, 248, col::close), 3);  // 2023 week 50, alone
    EXPECT_EQ(at(s, kWeekSlot, 249, col::close), 5);  // 2024 week 50, not merged with it
    EXPECT_EQ(at(s, kWeekSlot, 249, col::change), 2);
    EXPECT_EQ(at(s, kWeekSlot, 250, col::change), 2);
    EXPECT_EQ(at(s, kWeekSlot, 250, col::time), 51);
    EXPECT_EQ(at(s, kWeekSlot, 250, col::volume), 2);

    // December 2023 and December 2024 are two months.
    ASSERT_EQ(s.bar_count(kMonthSlot), 1);
    EXPECT_EQ(at(s, kMonthSlot, 250, col::close), 7);
    EXPECT_EQ(at(s, kMonthSlot, 250, col::change), 4);
    EXPECT_EQ(at(s, kMonthSlot, 250, col::time), 12);
}

TEST(BarStore, ChipStoresHoldTheDayChipsAndTheirWeeklySums) {
    StockRows rows = days_on({1131209, 1131210, 1131216, 1131217});
    for (int i = 0; i < 4; ++i) {
        ChipCells c{};
        c[chip::f_diff] = static_cast<float>(10 * (i + 1));
        c[chip::margin] = static_cast<float>(100 + i);
        c[chip::limit] = i == 3 ? 4.0f : 0.0f;
        rows.chips.push_back(c);
    }
    BarStore s;
    s.aggregate_bars(rows, "00000000100");
    EXPECT_EQ(s.chip_count(0), 4);
    EXPECT_EQ(s.chip_column(0, chip::f_diff)[250], 40);
    EXPECT_EQ(s.chip_column(0, chip::limit)[250], 4);
    EXPECT_EQ(s.chip_column(0, chip::close)[250], 4);
    ASSERT_EQ(s.chip_count(1), 1);                        // the older week is dropped as possibly partial
    EXPECT_EQ(s.chip_column(1, chip::f_diff)[250], 70);   // summed over the week
    EXPECT_EQ(s.chip_column(1, chip::margin)[250], 103);  // the week's last balance
    EXPECT_EQ(s.chip_column(1, chip::volume)[250], 2);
}

}  // namespace
