// The chart's bar tables: every new table reads 0 whatever tables went
// before it, and two tables never share their cells.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "chart/chart_state.h"

namespace {

// Every cell of `s` is `v`.
bool all_cells(const chart::Series& s, float v) {
    for (int c = 0; c < s.cols(); ++c) {
        const float* col = s.col(c);
        for (int r = 0; r < s.rows(); ++r) {
            if (col[r] != v) return false;
        }
    }
    return true;
}

void fill(chart::Series& s, float v) {
    for (int c = 0; c < s.cols(); ++c) {
        float* col = s.col(c);
        for (int r = 0; r < s.rows(); ++r) col[r] = v;
    }
}

TEST(Series, ATableMadeAfterOthersWentStartsAt0AndSharesNoCells) {
    struct Shape {
        int rows, cols;
    } shapes[] = {{chart::kDayRows, chart::kDayCols},
                  {chart::kWeekRows, chart::kPeriodCols},
                  {chart::kMonthRows, chart::kPeriodCols},
                  {chart::kPresRows, chart::kPresCols},
                  {chart::kPeriodCols, chart::kMonthRows}};  // the cells of a month table, the other way round
    for (int round = 0; round < 3; ++round) {
        std::vector<chart::Series> made;
        for (const Shape& s : shapes) {
            for (int i = 0; i < 6; ++i) {
                made.emplace_back(s.rows, s.cols);
                const chart::Series& t = made.back();
                ASSERT_EQ(t.rows(), s.rows);
                ASSERT_EQ(t.cols(), s.cols);
                EXPECT_TRUE(all_cells(t, 0.0f)) << "round " << round << ", " << s.rows << " x " << s.cols;
            }
        }
        for (std::size_t i = 0; i < made.size(); ++i) fill(made[i], static_cast<float>(i + 1));
        for (std::size_t i = 0; i < made.size(); ++i)
            EXPECT_TRUE(all_cells(made[i], static_cast<float>(i + 1))) << "table " << i << " shares its cells";
        // Dropped in another order than made.
        while (!made.empty()) made.erase(made.begin() + static_cast<std::ptrdiff_t>(made.size() / 2));
    }
}

TEST(Series, CopiedMovedAndSwappedTablesKeepTheirCells) {
    chart::Series a(chart::kWeekRows, chart::kPeriodCols), b(chart::kWeekRows, chart::kPeriodCols);
    fill(a, 1);
    fill(b, 2);
    chart::Series copy = a;
    fill(a, 3);
    EXPECT_TRUE(all_cells(copy, 1));
    a = std::move(b);
    EXPECT_TRUE(all_cells(a, 2));
    chart::Series c(chart::kDayRows, chart::kDayCols);
    c.swap(a);
    EXPECT_EQ(c.rows(), chart::kWeekRows);
    EXPECT_TRUE(all_cells(c, 2));
    EXPECT_EQ(a.rows(), chart::kDayRows);
    EXPECT_TRUE(all_cells(a, 0));
    copy = c;
    EXPECT_TRUE(all_cells(copy, 2));
    chart::Series moved(std::move(copy));
    EXPECT_TRUE(all_cells(moved, 2));
}

}  // namespace
