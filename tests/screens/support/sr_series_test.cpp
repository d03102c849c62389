// The day and week series of the support and resistance window.

#include <gtest/gtest.h>

#include <vector>

#include "screens/support/sr_fixture.h"
#include "screens/support/sr_series.h"
#include "support/data_folder.h"

namespace {

using namespace screens::support;

// Weekdays from Monday 24 December 2018 to Friday 11 January 2019, newest
// first: close 10 + 0.37 * day, open 0.1 below, high 0.5 above, low 0.5
// below the open, volume 100 + day.
std::vector<SrDayRow> new_year_rows() {
    const auto keys = test_support::weekday_keys({2018, 12, 24}, 15);
    std::vector<SrDayRow> rows;
    for (int d = 0; d < 15; ++d) {
        const double c = 10 + 0.37 * d;
        rows.insert(rows.begin(), SrDayRow{keys[d], c - 0.1, c + 0.5, c - 0.6, c, 0.37, 100.0 + d});
    }
    return rows;
}

SrSeries build(const std::vector<SrDayRow>& rows) {
    SrSeriesBuilder b;
    for (const SrDayRow& r : rows)
        if (!b.add(r)) break;
    return b.finish("2330");
}

TEST(SrSeries, WeeksSplitAtSundayAndAtNewYearWithTheirChanges) {
    const SrSeries s = build(new_year_rows());
    ASSERT_EQ(s.week_count, 4);
    ASSERT_EQ(s.day_count, 15);
    struct Week {
        int slot;
        float date, open, high, low, close, volume, change;
    };
    // Days 0-4 (24-28 Dec), day 5 (Mon 31 Dec, week 53 of 2018), days 6-9 (1-4 Jan), days 10-14.
    const Week weeks[] = {
        {100, 1080111, 10 + 0.37f * 10 - 0.1f, 10 + 0.37f * 14 + 0.5f, 10 + 0.37f * 10 - 0.6f, 10 + 0.37f * 14,
         5 * 100 + 10 + 11 + 12 + 13 + 14, 1.85f},
        {99, 1080104, 10 + 0.37f * 6 - 0.1f, 10 + 0.37f * 9 + 0.5f, 10 + 0.37f * 6 - 0.6f, 10 + 0.37f * 9,
         4 * 100 + 6 + 7 + 8 + 9, 1.48f},
        {98, 1071231, 10 + 0.37f * 5 - 0.1f, 10 + 0.37f * 5 + 0.5f, 10 + 0.37f * 5 - 0.6f, 10 + 0.37f * 5, 105, 0.37f},
        // The week the history ends in: close minus open.
        {97, 1071228, 10 - 0.1f, 10 + 0.37f * 4 + 0.5f, 10 - 0.6f, 10 + 0.37f * 4, 5 * 100 + 0 + 1 + 2 + 3 + 4,
         0.37f * 4 + 0.1f},
    };
    for (const Week& w : weeks) {
        const SrBar& b = s.week_bars[w.slot];
        SCOPED_TRACE(w.slot);
        EXPECT_EQ(b[col_date], w.date);
        EXPECT_FLOAT_EQ(b[col_open], w.open);
        EXPECT_FLOAT_EQ(b[col_high], w.high);
        EXPECT_FLOAT_EQ(b[col_low], w.low);
        EXPECT_FLOAT_EQ(b[col_close], w.close);
        EXPECT_FLOAT_EQ(b[col_volume], w.volume);
        EXPECT_NEAR(b[col_change], w.change, 1e-5);
    }
    EXPECT_FLOAT_EQ(s.week_hi, 10 + 0.37f * 14 + 0.5f);
    EXPECT_FLOAT_EQ(s.week_lo, 10 - 0.6f);
    EXPECT_FLOAT_EQ(s.week_vol_max, 560);
    // Days: newest in slot 100, the oldest read in slot 86, nothing older.
    EXPECT_EQ(s.day_bars[100][col_date], 1080111);
    EXPECT_EQ(s.day_bars[86][col_date], 1071224);
    EXPECT_EQ(s.day_bars[85][col_date], 0);
    EXPECT_FLOAT_EQ(s.day_vol_max, 114);
}

TEST(SrSeries, ALongHistoryFillsBothSeriesAndStopsReading) {
    // 600 weekdays from Monday 3 January 2022 (no week split at the New Years
    // of 2023 and 2024): 100 days and 100 whole weeks come before the rows end.
    const auto keys = test_support::weekday_keys({2022, 1, 3}, 600);
    SrSeriesBuilder b;
    int read = 0;
    for (int d = 599; d >= 0; --d) {
        ++read;
        if (!b.add({keys[d], 10, 11, 9, 10, 0, 1})) break;
    }
    const SrSeries s = b.finish("2330");
    EXPECT_EQ(read, 501);  // the first row of the 101st week ends the reading
    EXPECT_EQ(s.day_count, 100);
    EXPECT_EQ(s.week_count, 100);
    EXPECT_EQ(s.day_bars[1][col_date], common::date_number_from_key(keys[500]).value());
    EXPECT_FLOAT_EQ(s.week_bars[1][col_volume], 5);
    EXPECT_FLOAT_EQ(s.week_vol_max, 5);
}

TEST(SrSeries, ALoadClearsWhatTheStockBeforeLeft) {
    test_support::DataFolder folder;
    folder.add_day_bars("2330", sr_test::peak_days());
    folder.add_day_bars("1101", {{"A70104", 10, 11, 9, 10.5, 100},
                                 {"A70105", 10.5, 12, 10, 11, 200, 0.5},
                                 // Rows before ROC year 80 are not read.
                                 {"791231", 1, 1, 1, 1, 1}});
    auto user = folder.open(db::Database::user);
    const SrSeries full = load_stk_bars(user, "2330");
    EXPECT_EQ(full.day_count, 100);
    EXPECT_EQ(full.loaded_code, "2330");
    const SrSeries short_one = load_stk_bars(user, "1101");
    EXPECT_EQ(short_one.day_count, 2);
    EXPECT_EQ(short_one.week_count, 1);
    EXPECT_EQ(short_one.day_bars[100][col_date], 1070105);
    EXPECT_EQ(short_one.day_bars[98], SrBar{});
    EXPECT_EQ(short_one.week_bars[99], SrBar{});
    EXPECT_FLOAT_EQ(short_one.day_lo, 9);
    EXPECT_FLOAT_EQ(short_one.week_bars[100][col_change], 1);  // 11 - 10, the only week
}

}  // namespace
