// The sector trend work tables: loading, K and D, MACD and the parabolic
// SAR, with their marks for rows not computed, and the price grid step.

#include <gtest/gtest.h>

#include "reports/broker/sector_trend.h"
#include "support/data_folder.h"

namespace reports::broker {
namespace {

void set_bar(ClsTables& t, int row, float o, float h, float l, float c) { t.bars[row] = {100, o, h, l, c, 0}; }

TEST(SectorTrend, LoadingClearsTheRowsOfTheIndexBefore) {
    test_support::DataFolder f;
    f.add_day_bars("011", {{"B31202", 1, 2, 1, 2, 10}, {"B31203", 2, 3, 2, 3, 20}, {"B31204", 3, 4, 3, 9, 30}});
    auto user = f.open(db::Database::user);
    ClsTables t;
    t.bars[50][col_c] = 77;                   // left by another index
    load_stk_bars(t, user, "011", "B31203");  // the date bound leaves out the last row
    EXPECT_EQ(t.bars[100][col_c], 3);
    EXPECT_EQ(t.bars[100][col_qty], 20);
    EXPECT_EQ(t.bars[99][col_c], 2);
    EXPECT_EQ(t.bars[50][col_c], 0);
    load_stk_bars(t, user, "012", "B31203");  // no table
    EXPECT_EQ(t.bars[100][col_c], 0);
}

TEST(SectorTrend, KdAndMacdMarkTheRowsNotComputed) {
    ClsTables t;
    for (int r = 1; r <= 100; ++r) set_bar(t, r, 10, 10, 10, 10);  // flat: K and D stay 50
    set_bar(t, 60, 10, 12, 10, 12);                                // a close at the 15-day high: RSV 100
    calc_kd(t);
    EXPECT_EQ(t.kd[59][0], 50);
    EXPECT_NEAR(t.kd[60][0], (100 + 100.0) / 3, 1e-4);
    for (int r = 15; r <= 100; ++r) {
        EXPECT_GE(t.kd[r][0], 0);
        EXPECT_LE(t.kd[r][0], 100);
    }
    calc_macd(t);
    EXPECT_EQ(t.macd[40][0], 0);
    EXPECT_EQ(t.macd[40][1], 0);

    // Only the newest 60 rows loaded: K, D from row 15 and DIF, MACD from row 10 on are marks.
    for (int r = 1; r <= 40; ++r) t.bars[r] = {};
    calc_kd(t);
    calc_macd(t);
    EXPECT_EQ(t.kd[15][0], kNoKd);
    EXPECT_EQ(t.kd[100][1], kNoKd);
    EXPECT_EQ(t.macd[10][0], kNoMacd);
    EXPECT_EQ(t.macd[15][1], kNoMacd);
    EXPECT_EQ(t.macd[100][1], kNoMacd);
}

TEST(SectorTrend, SarReversesWhenTouched) {
    ClsTables t;
    // Rising from row 1: the start stop is the lower low of rows 1 and 2.
    set_bar(t, 1, 10, 11, 9, 10.5f);
    set_bar(t, 2, 10, 10.8f, 9.5f, 10);
    for (int r = 3; r <= 100; ++r) set_bar(t, r, 10, 12, 10, 11);
    calc_sar(t);
    EXPECT_EQ(t.sar[2][0], 9);
    EXPECT_EQ(t.sar[2][1], 0);
    EXPECT_FLOAT_EQ(t.sar[3][0], 9 + (10.8f - 9) * 0.014f);
    // Row 3's high 12 raises the extreme and the factor; no reversal while the low 10 stays above.
    EXPECT_FLOAT_EQ(t.sar[4][0], t.sar[3][0] + (12 - t.sar[3][0]) * 0.028f);

    // A low equal to the stop reverses on that row: both columns hold a value.
    ClsTables u = t;
    const float stop = t.sar[5][0];
    set_bar(u, 5, 11, 11.5f, stop, 11);
    calc_sar(u);
    EXPECT_FLOAT_EQ(u.sar[5][0], stop);
    EXPECT_FLOAT_EQ(u.sar[5][1], 12);  // the higher of the highs of rows 4 and 5
    EXPECT_FLOAT_EQ(u.sar[6][1], 12 - (12 - stop) * 0.014f);
    // The factor never exceeds 0.2: far into a steady rise the stop nears the extreme by a fifth each row.
    ClsTables v;
    for (int r = 1; r <= 100; ++r) set_bar(v, r, float(r), float(r) + 1, float(r) - 0.5f, float(r) + 0.5f);
    v.bars[1][col_c] = 3;  // at least row 2's close: a rising start
    calc_sar(v);
    EXPECT_FLOAT_EQ(v.sar[100][0] + (101 - v.sar[100][0]) * 0.2f, v.sar[101][0]);

    // An open of 0 ends the walk: the rows after it carry marks.
    ClsTables w = t;
    w.bars[50][col_o] = 0;
    calc_sar(w);
    EXPECT_NE(w.sar[50][0], kNoKd);
    EXPECT_EQ(w.sar[51][0], kNoKd);
    EXPECT_EQ(w.sar[100][1], kNoKd);
}

TEST(SectorTrend, GridStepByBase) {
    for (auto [base, step] : {std::pair{1.99, 0.1},
                              {2.0, 0.5},
                              {4.99, 0.5},
                              {5.0, 1.0},
                              {24.9, 2.0},
                              {25.0, 3.0},
                              {180.0, 10.0},
                              {999.0, 50.0},
                              {8000.0, 200.0}})
        EXPECT_EQ(cls_grid_step(base), step) << base;
}

}  // namespace
}  // namespace reports::broker
