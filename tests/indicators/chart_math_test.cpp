#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "indicators/chart_math.h"
#include "indicators/plain_kernels.h"

namespace ind {
namespace {

// A shown series with `rows` rows (row 0 included), all zeros until set.
struct Series {
    std::vector<float> o, h, l, c, v;
    int last = 0;

    explicit Series(int rows = 40) : o(rows), h(rows), l(rows), c(rows), v(rows) {}

    Series& bar(int r, float open, float high, float low, float close, float vol = 0) {
        o[r] = open;
        h[r] = high;
        l[r] = low;
        c[r] = close;
        v[r] = vol;
        last = std::max(last, r);
        return *this;
    }
    Series& flat(int r, float price) { return bar(r, price, price, price, price); }

    static SeriesColumn col(const std::vector<float>& x) { return {x.data(), static_cast<int>(x.size())}; }
    ChartBarsView view() const { return {col(o), col(h), col(l), col(c), col(v), last}; }
};

// Bars 1..9 open/close 95, high 96, low 90; bar 10 open 100, high `high10`,
// low 99, close 103 (high at the top of a range of 15% or more, low well
// above its bottom); bars 11 and 12 close at c11 and c12; bars 13 and 14
// close at 100.
Series top_fixture(float c11, float c12, float high10 = 104) {
    Series s;
    for (int r = 1; r <= 9; ++r) s.bar(r, 95, 96, 90, 95);
    s.bar(10, 100, high10, 99, 103);
    s.flat(11, c11).flat(12, c12).flat(13, 100).flat(14, 100);
    return s;
}

// Bars 1..9 open/close 100.5, high 101, low 100; bar 10 open 106, high
// `high10`, low 105.5, close 107, then a close 2% lower.
Series range_fixture(float high10) {
    Series s;
    for (int r = 1; r <= 9; ++r) s.bar(r, 100.5f, 101, 100, 100.5f);
    s.bar(10, 106, high10, 105.5f, 107);
    s.flat(11, 104.86f).flat(12, 104.86f).flat(13, 104.86f);
    return s;
}

struct NumericCase {
    std::string what;
    std::function<double()> actual;
    double expected;
};

TEST(ChartMath, NumericEdgeCases) {
    const std::vector<NumericCase> cases = {
        {"avg_qty(5, 3) sums rows 0..3 and divides by 5",
         [] {
             Series s;
             s.bar(1, 1, 1, 1, 1, 10).bar(2, 1, 1, 1, 1, 20).bar(3, 1, 1, 1, 1, 30);
             return calc_avg_qty(s.view(), 5, 3);
         },
         12},
        {"the sum is rounded to single after each addition",
         [] {
             Series s;
             s.bar(1, 1, 1, 1, 1, 16777216).bar(2, 1, 1, 1, 1, 1).bar(3, 1, 1, 1, 1, 1);
             return calc_avg_qty(s.view(), 3, 3);  // 16777216 + 1 + 1 stays 16777216
         },
         5592405.5},
        {"weekly mean close over the week close column",
         [] {
             const std::vector<float> week_close = {0, 10, 20, 30, 40};
             return calc_avg_wclose(Series::col(week_close), 2, 4);
         },
         35},
        {"ema_close is 0 up to bar n + 20",
         [] {
             Series s;
             for (int r = 1; r <= 30; ++r) s.flat(r, 10);
             return calc_ema_close(s.view(), 23, 3);
         },
         0},
        {"ema_close at bar n + 21 seeds from rows 2..n+1 and runs over the last 20 closes",
         [] {
             // n = 3, bar 24: row 1 (1000) and row 5 (20) stay out of the seed
             // of 10; the 20 closes of 20 with alpha 0.5 leave 20 - 10 / 2^20.
             Series s;
             s.flat(1, 1000);
             for (int r = 2; r <= 4; ++r) s.bar(r, 10, 12, 8, 10);
             for (int r = 5; r <= 24; ++r) s.flat(r, 20);
             return calc_ema_close2(s.view(), 24, 3);
         },
         20 - 10 / 1048576.0},
        {"flat series: swing high 4",
         [] {
             Series s;
             for (int r = 1; r <= 30; ++r) s.flat(r, 50);
             return find_swing_high(s.view(), 30);
         },
         4},
        {"flat series: swing low 4",
         [] {
             Series s;
             for (int r = 1; r <= 30; ++r) s.flat(r, 50);
             return find_swing_low(s.view(), 30);
         },
         4},
        {"swing high of a peak seven bars back",
         [] {
             Series s;
             for (int r = 1; r <= 30; ++r) s.flat(r, float(r));
             s.h[20] = 100;
             return find_swing_high(s.view(), 27);
         },
         7},
        {"swing_high(10) on rising highs reaches row -1: 0",
         [] {
             Series s;
             for (int r = 1; r <= 30; ++r) s.flat(r, float(r));
             return find_swing_high(s.view(), 10);
         },
         0},
        {"rising candle 10 -> 11, high 12, low 9, after 10: upper shadow 10",
         [] { return calc_upper_shadow(Series().flat(1, 10).bar(2, 10, 12, 9, 11).view(), 2); }, 10},
        {"... and lower shadow 10",
         [] { return calc_lower_shadow(Series().flat(1, 10).bar(2, 10, 12, 9, 11).view(), 2); }, 10},
        {"falling candle 11 -> 10, high 13: upper shadow from the open",
         [] { return calc_upper_shadow(Series().flat(1, 10).bar(2, 11, 13, 9, 10).view(), 2); }, 20},
        {"falling candle: lower shadow from the close",
         [] { return calc_lower_shadow(Series().flat(1, 10).bar(2, 11, 13, 9, 10).view(), 2); }, 10},
        {"ten-bar range 7.9%: 0 whatever else holds",
         [] { return test_top_zone(range_fixture(107.9f).view(), 10, 13); }, 0},
        {"ten-bar range 8%: tested further (a top)", [] { return test_top_zone(range_fixture(108).view(), 10, 13); },
         -1},
        {"next close 2% lower: top whatever follows",
         [] { return test_top_zone(top_fixture(100.94f, 110).view(), 10, 14); }, -1},
        {"next close 0.5% lower, close two on 1.46% lower: neither",
         [] { return test_top_zone(top_fixture(102.485f, 101.5f).view(), 10, 14); }, 0},
        {"next close 0.5% lower, close two on 1.94% lower: top",
         [] { return test_top_zone(top_fixture(102.485f, 101).view(), 10, 14); }, -1},
        {"next close 0.5% lower, close two on 0.5% lower: neither",
         [] { return test_top_zone(top_fixture(102.485f, 102.5f).view(), 10, 14); }, 0},
        {"close two on 1.46% lower with an upper shadow of 2.5% or more: top",
         [] { return test_top_zone(top_fixture(102.485f, 101.5f, 106).view(), 10, 14); }, -1},
        {"one of the last two bars of the view: the next close alone decides",
         [] { return test_top_zone(top_fixture(102.485f, 101).view(), 10, 11); }, 0},
        {"low at the bottom, next close 2% higher: bottom",
         [] {
             Series s;
             for (int r = 1; r <= 9; ++r) s.bar(r, 100, 101, 95, 100);
             s.bar(10, 92, 92.5f, 90, 91).flat(11, 92.82f).flat(12, 92.82f);
             return test_top_zone(s.view(), 10, 12);
         },
         1},
        {"wide candle over the whole range meeting both follow-ups: bottom",
         [] {
             Series s;
             for (int r = 1; r <= 9; ++r) s.bar(r, 95, 96, 94, 95);
             s.bar(10, 95, 110, 80, 95).flat(11, 92).flat(12, 98).flat(13, 95).flat(14, 95);
             return test_top_zone(s.view(), 10, 14);
         },
         1},
        {"osc_dir with dir 0", [] { return test_osc_dir(3, 2, 1, 0); }, 0},
        {"osc_dir 1, falling", [] { return test_osc_dir(3, 2, 1, 1); }, 0},
        {"osc_dir 1, flat", [] { return test_osc_dir(2, 2, 2, 1); }, 0},
        {"osc_dir 1, turned up", [] { return test_osc_dir(3, 2, 2.5f, 1); }, -1},
        {"osc_dir -1, rising", [] { return test_osc_dir(1, 2, 3, -1); }, 0},
        {"osc_dir -1, turned down", [] { return test_osc_dir(1, 2, 1.5f, -1); }, -1},
        {"price equal to today's high",
         [] {
             return test_price_today(DayRange{9.5f, 10.15f}, 10.15f);
         },
         -1},
        {"price equal to today's low",
         [] {
             return test_price_today(DayRange{9.5f, 10.15f}, 9.5f);
         },
         -1},
        {"price above today's high",
         [] {
             return test_price_today(DayRange{9.5f, 10.15f}, 10.2f);
         },
         0},
        {"no row for today", [] { return test_price_today(std::nullopt, 10); }, 0},
    };
    for (const NumericCase& t : cases) {
        SCOPED_TRACE(t.what);
        // Exact: the single-precision steps decide the last bit.
        EXPECT_EQ(static_cast<float>(t.actual()), static_cast<float>(t.expected));
    }
}

TEST(ChartMath, TopZoneTreatsRowsAfterTheLastBarAsAbsent) {
    // The rows after bar 10 hold a 2% fall left by an earlier series.
    Series stale = top_fixture(100.94f, 100.94f);
    stale.last = 10;
    EXPECT_EQ(test_top_zone(stale.view(), 10, 10), 0);
    stale.last = 12;  // the same rows as real bars
    EXPECT_EQ(test_top_zone(stale.view(), 10, 10), -1);

    // Next bar real (0.5% lower), the bar two on stale (1.94% lower): with the
    // view reaching past the last bar, the stale close must not make a top.
    Series half = top_fixture(102.485f, 101);
    half.last = 11;
    EXPECT_EQ(test_top_zone(half.view(), 10, 14), 0);
    half.last = 12;
    EXPECT_EQ(test_top_zone(half.view(), 10, 14), -1);

    EXPECT_EQ(test_top_zone(half.view(), 13, 14), 0);  // beyond the last bar
    EXPECT_EQ(test_top_zone(half.view(), 0, 14), 0);
}

TEST(ChartMath, NoDivisionByZeroAtFlatRangesAndTheFirstBars) {
    Series flat;
    for (int r = 1; r <= 14; ++r) flat.flat(r, 50);
    EXPECT_EQ(test_top_zone(flat.view(), 10, 14), 0);
    EXPECT_EQ(test_top_zone(flat.view(), 1, 14), 0);  // one bar: high = low

    // A bar with a low of 0 in the window: the range cannot be measured.
    Series zero_low = top_fixture(100.94f, 100.94f);
    zero_low.l[5] = 0;
    EXPECT_EQ(test_top_zone(zero_low.view(), 10, 14), 0);

    // Near the start only rows from 1 count (row 0 holds zeros): bar 3 of a
    // short series is still classified.
    Series early;
    early.bar(1, 95, 96, 90, 95).bar(2, 95, 96, 90, 95).bar(3, 100, 104, 99, 103);
    early.flat(4, 100.94f).flat(5, 100.94f);
    EXPECT_EQ(test_top_zone(early.view(), 3, 5), -1);

    // The first bar has no previous close: its shadows are 0, not a failure.
    EXPECT_EQ(calc_upper_shadow(early.view(), 1), 0.0f);
    EXPECT_EQ(calc_lower_shadow(early.view(), 1), 0.0f);
}

TEST(ChartMath, FailuresReachTheCaller) {
    Series s(12);
    for (int r = 1; r <= 11; ++r) s.bar(r, 10, 11, 9, 10, 100);
    const ChartBarsView v = s.view();

    EXPECT_THROW(calc_avg_qty(v, 0, 5), std::domain_error);
    EXPECT_THROW(calc_ema_close(v, 5, 0), std::domain_error);
    EXPECT_THROW(calc_avg_close(v, 5, 12), std::out_of_range);  // row 12 is past the table
    EXPECT_THROW(calc_upper_shadow(v, 0), std::out_of_range);   // reads row -1
    EXPECT_FLOAT_EQ(calc_avg_close(v, 5, -1), 0.0f);            // nothing to sum

    // The swing finders answer 0 instead: past the table as before row 0.
    EXPECT_EQ(find_swing_high(v, 20), 0);
    EXPECT_EQ(find_swing_low(v, 6), 0);
}

TEST(ChartMath, ReadsATableStoredRowByRow) {
    // Ten columns per row, as the display series: close in 4, volume in 7.
    constexpr int rows = 30, cols = 10;
    std::vector<float> table(rows * cols, 0.0f);
    Series by_column(rows);
    for (int r = 1; r < rows; ++r) {
        const float c = 10 + float(r % 7), vol = 100.0f * r;
        table[r * cols + 1] = c;
        table[r * cols + 2] = c + 1;
        table[r * cols + 3] = c - 1;
        table[r * cols + 4] = c;
        table[r * cols + 7] = vol;
        by_column.bar(r, c, c + 1, c - 1, c, vol);
    }
    const auto column = [&](int k) { return SeriesColumn(table.data() + k, rows, cols); };
    const ChartBarsView row_major{column(1), column(2), column(3), column(4), column(7), rows - 1};

    EXPECT_EQ(calc_avg_qty(row_major, 20, 25), calc_avg_qty(by_column.view(), 20, 25));
    EXPECT_EQ(calc_ema_close(row_major, 29, 5), calc_ema_close(by_column.view(), 29, 5));
    EXPECT_EQ(find_swing_low(row_major, 29), find_swing_low(by_column.view(), 29));
    EXPECT_THROW(column(4).at(rows), std::out_of_range);
}

TEST(ChartMath, DifferingRowsAreFoundBitForBit) {
    const float nan = std::bit_cast<float>(0x7fc00000u), other_nan = std::bit_cast<float>(0x7fc00001u);
    // Kept row r holds r / 2; the column holds the same in rows 0..n - 1
    // but at `changed`, where the kept row holds `was` and the column `is`.
    // The column's other values (between rows, and three rows past n)
    // differ from every kept value. 600 rows span blocks of the contiguous
    // comparison.
    struct Case {
        const char* name;
        int n, stride;
        std::vector<int> changed;
        float was, is;
        int first, last;
    };
    const Case cases[] = {
        {"equal columns", 600, 1, {}, 0, 0, 600, -1},
        {"no rows", 0, 1, {}, 0, 0, 0, -1},
        {"the first row differs", 600, 1, {0}, 1, 2, 0, 0},
        {"the last row differs", 600, 1, {599}, 1, 2, 599, 599},
        {"rows near both ends differ", 600, 1, {3, 598}, 1, 2, 3, 598},
        {"the rows either side of a block edge", 600, 1, {255, 256}, 1, 2, 255, 256},
        {"a row inside a later block", 600, 1, {300}, 1, 2, 300, 300},
        {"-0.0 is not 0.0", 10, 1, {4}, 0.0f, -0.0f, 4, 4},
        {"NaNs of other bits differ", 10, 1, {7}, nan, other_nan, 7, 7},
        {"a NaN equals a NaN of the same bits", 10, 1, {2}, nan, nan, 10, -1},
        {"stride 3: equal rows, whatever lies between them", 600, 3, {}, 0, 0, 600, -1},
        {"stride 3: rows near both ends differ", 600, 3, {1, 597}, 1, 2, 1, 597},
        {"stride 3: -0.0 is not 0.0", 10, 3, {9}, 0.0f, -0.0f, 9, 9},
    };
    for (const Case& c : cases) {
        std::vector<float> kept(static_cast<std::size_t>(c.n));
        std::vector<float> table(static_cast<std::size_t>((c.n + 3) * c.stride), -1.0f);
        for (int r = 0; r < c.n; ++r) kept[r] = table[r * c.stride] = 0.5f * static_cast<float>(r);
        for (const int r : c.changed) {
            kept[r] = c.was;
            table[r * c.stride] = c.is;
        }
        const SeriesColumn now(table.data(), c.n + 3, c.stride);
        EXPECT_EQ(first_differing_row(now, kept.data(), c.n), c.first) << c.name;
        EXPECT_EQ(last_differing_row(now, kept.data(), c.n), c.last) << c.name;
    }
}

// The batch of means gives each bar's mean_fixed_divisor bit for bit, on
// every vector path: windows cut at row 0, whole volumes past a float's
// whole numbers, fractions, a NaN and infinities inside the windows, and a
// table stored row by row.
TEST(ChartMath, MeansOfManyBarsEqualTheMeanOfEach) {
    const float inf = std::numeric_limits<float>::infinity();
    const auto column = [](int rows, auto value) {
        std::vector<float> v(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r) v[static_cast<std::size_t>(r)] = value(r);
        return v;
    };
    struct Case {
        const char* name;
        std::vector<float> values;
        int stride;
    };
    const std::vector<Case> cases = {
        {"whole volumes", column(300, [](int r) { return float(16777000 + 37 * ((r * 7919) % 101)); }), 1},
        {"fractions", column(300, [](int r) { return 0.1f * float((r * 131) % 97) - 3.3f; }), 1},
        {"a NaN and infinities",
         column(300,
                [&](int r) {
                    if (r == 70) return std::nanf("");
                    if (r == 150) return inf;
                    if (r == 151) return -inf;
                    if (r == 230) return inf;
                    return float(r % 13) * 1.7f;
                }),
         1},
        {"-0.0 and large sums", column(300, [](int r) { return r % 3 == 0 ? -0.0f : 3.0e38f; }), 1},
        {"stored row by row", column(3 * 120, [](int r) { return float(r % 29) + 0.25f; }), 3},
    };
    for (const Lanes lanes : kernel_tests::lane_paths()) {
        kernel_tests::ForcedLanes forced(lanes);
        for (const Case& c : cases) {
            const SeriesColumn col(c.values.data(), static_cast<int>(c.values.size()) / c.stride, c.stride);
            for (const int n : {1, 15, 20, 60}) {
                for (const auto& [from, to] : {std::pair{0, col.rows - 1}, std::pair{-3, 40}, std::pair{58, 77},
                                               std::pair{n - 1, n + 6}, std::pair{5, 4}}) {
                    std::vector<float> out(static_cast<std::size_t>(std::max(to - from + 1, 0)), 12345.0f);
                    means_fixed_divisor(col, n, from, to, out.data());
                    for (int b = from; b <= to; ++b)
                        ASSERT_EQ(std::bit_cast<std::uint32_t>(out[static_cast<std::size_t>(b - from)]),
                                  std::bit_cast<std::uint32_t>(mean_fixed_divisor(col, n, b)))
                            << c.name << ", " << kernel_tests::path_name(lanes) << ", n " << n << ", bar " << b;
                }
            }
        }
        const std::vector<float> ten(10, 1.0f);
        std::vector<float> out(11);
        EXPECT_THROW(means_fixed_divisor(SeriesColumn(ten), 20, 0, 10, out.data()), std::out_of_range);
        EXPECT_THROW(means_fixed_divisor(SeriesColumn(ten), 0, 0, 5, out.data()), std::domain_error);
    }
}

}  // namespace
}  // namespace ind
