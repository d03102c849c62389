// The working window of the divergence scan: period bars and their codes,
// the fill of slots 1..100 and the three calculators.

#include <gtest/gtest.h>

#include <vector>

#include "data/db/connection.h"
#include "screens/divergence/divergence_bars.h"
#include "screens/divergence/divergence_fixture.h"
#include "support/data_folder.h"

namespace {

using namespace screens::divergence;

ind::Bars rows(const std::vector<std::pair<int32_t, float>>& dated_closes) {
    ind::Bars b;
    for (const auto& [date, c] : dated_closes)
        b.append(ind::Bar{.date = date, .open = c, .high = c + 1, .low = c - 1, .close = c});
    return b;
}

std::vector<int32_t> codes(const ind::Bars& b) { return b.date; }

float ind_at(const DivergenceWork& w, int slot) { return w.work_bars[std::size_t(slot)][col_ind]; }

TEST(DivergenceBars, WeekAndMonthBarsCarryTheirCodesAndEndAtTheDate) {
    // 28 and 29 December 2017, 2 and 3 January 2018: the week across New Year is two bars.
    const ind::Bars new_year = rows({{1061228, 10}, {1061229, 11}, {1070102, 12}, {1070103, 13}});
    DivergenceWork w;
    fill_work_bars(w, Period::week, 2, new_year);
    EXPECT_EQ(codes(w.week_bars), (std::vector<int32_t>{10652, 10701}));
    EXPECT_EQ(w.work_bars[100][col_date], 10701);
    EXPECT_EQ(w.work_bars[99][col_date], 10652);
    fill_work_bars(w, Period::month, 2, new_year);
    EXPECT_EQ(codes(w.month_bars), (std::vector<int32_t>{10612, 10701}));
    EXPECT_TRUE(w.week_bars.empty());
    EXPECT_EQ(codes(w.day_bars), (std::vector<int32_t>{1061228, 1061229, 1070102, 1070103}));

    // A scan date on a Wednesday: the newest week holds Monday to Wednesday only.
    test_support::DataFolder folder;
    folder.add_day_bars("1101", {{"A70108", 10, 12, 9, 11, 500},
                                 {"A70109", 11, 15, 10, 14, 500},
                                 {"A70110", 14, 14, 8, 9, 500},
                                 {"A70111", 9, 20, 9, 19, 500}});
    w.scan_code = "1101";
    w.scan_date = "A70110";
    load_stk_bars(w, Period::week, 1);
    ASSERT_EQ(w.week_bars.size(), 1);
    EXPECT_EQ(w.work_bars[100], (WorkBar{10702, 10, 15, 8, 9, 0}));
    EXPECT_EQ(w.short_flag, 0);

    w.scan_code = "1102";  // no such table
    EXPECT_THROW(load_stk_bars(w, Period::day, 10), db::Error);
}

TEST(DivergenceBars, AShortHistoryRepeatsItsEarliestBarAndNothingOfTheStockBefore) {
    DivergenceWork w;
    set_window(w, 45);
    EXPECT_EQ(w.first_slot, 56);
    // A long stock first, so that a stale slot would show.
    fill_work_bars(w, Period::day, 45, divergence_test::flat_rows(std::vector<float>(80, 70)));
    calc_kd(w, 9);
    EXPECT_EQ(w.short_flag, 0);

    const ind::Bars exact = divergence_test::flat_rows({1, 2, 3, 4, 5});
    fill_work_bars(w, Period::day, 5, exact);
    EXPECT_EQ(w.short_flag, 0);
    EXPECT_EQ(w.work_bars[96][col_close], 1);
    EXPECT_EQ(w.work_bars[95], WorkBar{});

    fill_work_bars(w, Period::day, 6, exact);
    EXPECT_EQ(w.short_flag, -1);
    EXPECT_EQ(w.work_bars[95], w.work_bars[96]);
    EXPECT_EQ(w.work_bars[94], WorkBar{});
    for (int i = 0; i <= kWorkSlots; ++i) EXPECT_EQ(ind_at(w, i), 0) << i;
    EXPECT_EQ(w.first_computed, kWorkSlots + 1);

    // More wanted than the window holds: slots 1..100, short while fewer bars exist.
    fill_work_bars(w, Period::day, 150, divergence_test::flat_rows(std::vector<float>(120, 9)));
    EXPECT_EQ(w.short_flag, -1);
    EXPECT_EQ(w.work_bars[1][col_close], 9);
    EXPECT_EQ(w.work_bars[0], WorkBar{});
    // A count far beyond any history (a period of 30,000 at 150 %) is just short.
    fill_work_bars(w, Period::week, 225'000'000, divergence_test::flat_rows(std::vector<float>(20, 9)));
    EXPECT_EQ(w.short_flag, -1);
    EXPECT_EQ(w.week_bars.size(), 5);
}

TEST(DivergenceBars, CalculatorsStartAtTheirSeedSlotsAndKeepFlatValues) {
    DivergenceWork w;
    set_window(w, 30);  // first slot 71
    std::vector<float> closes;
    for (int i = 0; i < 30; ++i) closes.push_back(float(20 + (i * 7) % 11));
    fill_work_bars(w, Period::day, 30, divergence_test::flat_rows(closes));

    // MACD 6/9: seed DIF at slot 79 from the means ending there, slots below untouched.
    calc_macd(w, 6, 9);
    float fast = 0, slow = 0;
    for (int i = 74; i <= 79; ++i) fast += w.work_bars[std::size_t(i)][col_close];
    for (int i = 71; i <= 79; ++i) slow += w.work_bars[std::size_t(i)][col_close];
    EXPECT_FLOAT_EQ(ind_at(w, 79), fast / 6 - slow / 9);
    EXPECT_EQ(w.first_computed, 79);
    EXPECT_EQ(ind_at(w, 78), 0);
    EXPECT_NE(ind_at(w, 100), 0);
    // A fast period longer than the slow one seeds where both fit the window.
    calc_macd(w, 9, 6);
    EXPECT_EQ(w.first_computed, 79);
    EXPECT_FLOAT_EQ(ind_at(w, 79), slow / 9 - fast / 6);

    // Flat prices: KD keeps 50 from its seed slot, RSI 50 from its first slot.
    fill_work_bars(w, Period::day, 30, divergence_test::flat_rows(std::vector<float>(30, 12)));
    calc_kd(w, 9);
    EXPECT_EQ(w.first_computed, 80);
    for (int i = 80; i <= 100; ++i) EXPECT_EQ(ind_at(w, i), 50) << i;
    EXPECT_EQ(ind_at(w, 79), 0);
    calc_rsi(w, 10);
    EXPECT_EQ(w.first_computed, 81);
    for (int i = 81; i <= 100; ++i) EXPECT_EQ(ind_at(w, i), 50) << i;

    // A period that reaches past slot 100 writes nothing.
    for (auto calc : {+[](DivergenceWork& x) { calc_kd(x, 30); }, +[](DivergenceWork& x) { calc_rsi(x, 0); },
                      +[](DivergenceWork& x) { calc_macd(x, 6, 31); }}) {
        calc(w);
        EXPECT_EQ(w.first_computed, kWorkSlots + 1);
        EXPECT_EQ(ind_at(w, 100), 0);
    }
}

}  // namespace
