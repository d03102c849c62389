// The chart's bar tables: every new table reads 0 whatever tables went
// before it, and two tables never share their cells.

#include <gtest/gtest.h>

#include <algorithm>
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

// A table made from the cells of dropped ones reads 0 in every row, those
// any writer of the tables before wrote too: rows written for a long stock
// and then for a shorter one, a cell far past them through each writable
// access, and a table dropped after a swap or a copy.
TEST(Series, ATableReadsZeroWhereverTheTablesBeforeWereWritten) {
    using chart::Series;
    constexpr int kRows = chart::kWeekRows, kCols = chart::kPeriodCols;
    const auto write_rows = [](Series& s, int rows) {
        for (int c = 0; c < s.cols(); ++c) std::fill_n(s.write_col(c, rows), rows, 1.0f);
    };
    struct Case {
        const char* what;
        void (*write)(Series&);
    } cases[] = {
        {"col()", [](Series& s) { s.col(3)[kRows - 1] = 2; }},
        {"operator()", [](Series& s) { s(kRows - 2, 0) = 2; }},
        {"at()", [](Series& s) { s.at(kRows / 2, kCols - 1) = 2; }},
        {"a swap",
         [](Series& s) {
             Series other(kRows, kCols);
             other.col(0)[kRows - 1] = 2;
             s.swap(other);
         }},
        {"a copy",
         [](Series& s) {
             Series other(kRows, kCols);
             other(kRows - 1, 1) = 2;
             s = other;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < 3; ++round) {
            {
                Series longer(kRows, kCols), shorter(kRows, kCols);
                write_rows(longer, 500);
                write_rows(shorter, 20);
                c.write(shorter);
            }
            {
                Series t(kRows, kCols);
                EXPECT_TRUE(all_cells(t, 0.0f)) << "round " << round;
                write_rows(t, 30);
            }
            std::vector<Series> made;
            for (int i = 0; i < 8; ++i) made.emplace_back(kRows, kCols);
            for (const Series& t : made) EXPECT_TRUE(all_cells(t, 0.0f)) << "round " << round;
        }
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
