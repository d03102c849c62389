// Script arrays: the load 載入陣列, 陣列值, the array transforms and the
// array patterns.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/strings.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/eval_fixture.h"
#include "strategy/eval/flows.h"
#include "strategy/eval/oscillators.h"
#include "strategy/eval/ranges.h"

using namespace strategy::eval;

namespace {

constexpr int kDay = 12;

std::string pad(std::string s, std::size_t width) {
    while (common::char_count(s) < width) s += ' ';
    return s;
}

// The 載入陣列 token of a period letter, a source and the output fields.
std::string load_token(char letter, const std::string& source, const std::string& outputs) {
    return std::string("1900") + letter + pad(source, 20) + outputs;
}

// A ten-character number field.
std::string num(const std::string& v) {
    std::string s = v;
    while (s.size() < 10) s = " " + s;
    return s;
}

std::vector<float> rising(int n) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(std::round((50 + 8 * std::sin(i / 5.0) + i * 0.1) * 100) / 100);
    return v;
}

float& cell(eval_test::Run& r, int a, int c) {
    return r.st.arr_cells[static_cast<std::size_t>(a)][static_cast<std::size_t>(c)];
}
float res(const eval_test::Run& r, int c) { return r.st.arr_result[static_cast<std::size_t>(c)]; }

void set_cells(eval_test::Run& r, int a, const std::vector<float>& values, int first = 1) {
    for (std::size_t i = 0; i < values.size(); ++i) cell(r, a, first + static_cast<int>(i)) = values[i];
}

TEST(ScriptArrays, LoadCopiesAColumnCellByBarPositionAndOverwritesOnlyCells1To250) {
    eval_test::Run r;
    r.load(eval_test::day_rows(rising(300)));
    cell(r, 1, 251) = 7;
    cell(r, 1, 0) = 8;
    EXPECT_EQ(r.value(load_token('L', "03收盤價", "01")), 0);
    EXPECT_EQ(cell(r, 1, 250), r.value("0340L"));
    EXPECT_EQ(cell(r, 1, 249), r.value("0341L"));
    EXPECT_EQ(cell(r, 1, 251), 7);
    EXPECT_EQ(cell(r, 1, 0), 8);
    // A second load into the same array replaces the cells.
    r.value(load_token('L', "04成交量", "01"));
    EXPECT_EQ(cell(r, 1, 250), r.value("0370L"));
    EXPECT_EQ(cell(r, 1, 251), 7);
    // Week bars of the same stock.
    r.value(load_token('M', "01最高價", "02"));
    EXPECT_EQ(cell(r, 2, 250), r.bars.column(kWeekSlot, col::high)[250]);
}

TEST(ScriptArrays, CellValueReadsVariablesRoundedAndRejectsBadFields) {
    eval_test::Run r;
    set_cells(r, 3, {10, 20, 30, 40});
    r.st.scalar_vals[4] = 2.5f;  // Ve
    EXPECT_EQ(r.value("19103905"), 20);
    r.st.scalar_vals[4] = 3.5f;
    EXPECT_EQ(r.value("19103905"), 40);
    EXPECT_EQ(r.value("19103001"), 10);
    struct Case {
        const char* token;
        EvalError::Kind kind;
    } cases[] = {
        {"19103900", EvalError::subscript},      // 900 names no cell and no variable
        {"19103252", EvalError::subscript},      // beyond the cells
        {"19111001", EvalError::subscript},      // no array 11
        {"19103940", EvalError::subscript},      // variable 39 does not exist
        {"1910x001", EvalError::type_mismatch},  // no number
    };
    for (const Case& c : cases) EXPECT_EQ(r.failure(c.token), c.kind) << c.token;
}

TEST(ScriptArrays, AveragesStartAtCellNWithTheirOwnRunningSums) {
    eval_test::Run r;
    StockRows rows = eval_test::day_rows(std::vector<float>(250, 10));
    for (float& v : rows.day.volume) v = 1;
    rows.day.volume[0] = 1.5f;  // position 1
    rows.day.close[1] = 13;     // position 2
    r.load(rows);
    for (int c = 1; c <= 4; ++c) cell(r, 1, c) = 99;
    r.value(load_token('L', "20005均量", "01"));
    EXPECT_EQ(cell(r, 1, 4), 99);
    EXPECT_FLOAT_EQ(cell(r, 1, 5), 1.2f);  // 1.5 rounds to 2, then 3, 4, 5, 6
    r.value(load_token('L', "21003均價", "02"));
    EXPECT_EQ(cell(r, 2, 2), 0);
    EXPECT_FLOAT_EQ(cell(r, 2, 3), 11);
    EXPECT_FLOAT_EQ(cell(r, 2, 5), 10);
    EXPECT_EQ(r.failure(load_token('L', "20000均量", "01")), EvalError::division_by_zero);
    EXPECT_EQ(r.failure(load_token('L', "21251均價", "01")), EvalError::subscript);
}

TEST(ScriptArrays, IndicatorLoadsCopyTheBufferAndSkipShortParametersOrNoOutput) {
    eval_test::Run r;
    r.load(eval_test::day_rows(rising(251)));
    r.value(load_token('L', "22009KD", "010203"));
    EvalState copy;
    calc_kd(copy, r.bars, kDay, 0, 9);
    for (int c = 1; c <= 250; ++c) {
        ASSERT_EQ(cell(r, 1, c), copy.ind_buf[static_cast<std::size_t>(c)].line1) << c;
        ASSERT_EQ(cell(r, 3, c), copy.ind_buf[static_cast<std::size_t>(c)].line3) << c;
    }
    // Nothing changes for a short length or no output.
    set_cells(r, 4, std::vector<float>(250, 5));
    r.value(load_token('L', "22004KD", "04"));
    r.value(load_token('L', "22009KD", "000000"));
    r.value(load_token('L', "25004RSI", "04"));
    EXPECT_EQ(cell(r, 4, 250), 5);
    // MACD into A2 only.
    set_cells(r, 5, std::vector<float>(250, 5));
    r.value(load_token('L', "23012026009MACD", "0200"));
    calc_macd(copy, r.bars, kDay, 0, 12, 26, 9);
    EXPECT_EQ(cell(r, 2, 250), copy.ind_buf[250].line1);
    EXPECT_EQ(cell(r, 5, 250), 5);
    // Markers are copied like values.
    r.load(eval_test::day_rows(rising(20)));
    r.value(load_token('L', "25014RSI", "06"));
    EXPECT_EQ(cell(r, 6, 250), -1);
}

TEST(ScriptArrays, DmiCciInOutWrAndBollingerLoadTheirRoutinesLines) {
    eval_test::Run r;
    r.load(eval_test::day_rows(rising(251)));
    struct Case {
        const char* source;
        const char* outputs;
        void (*routine)(EvalState&, const BarStore&);
        int array, line;  // the array checked and the buffer line it must hold
    };
    const Case cases[] = {
        {"29010DMI", "010203", [](EvalState& s, const BarStore& b) { calc_dmi(s, b, kDay, 0, 10); }, 3, 3},
        {"30014CCI", "04", [](EvalState& s, const BarStore& b) { calc_cci(s, b, kDay, 0, 14); }, 4, 1},
        {"31", "05", [](EvalState& s, const BarStore& b) { calc_inout(s, b); }, 5, 2},
        {"32014WR", "06", [](EvalState& s, const BarStore& b) { calc_wr(s, b, kDay, 0, 14); }, 6, 1},
        {"33020BOLL", "0007", [](EvalState& s, const BarStore& b) { calc_boll(s, b, kDay, 0, 20); }, 7, 2},
    };
    for (const Case& c : cases) {
        r.value(load_token('L', c.source, c.outputs));
        EvalState copy;
        c.routine(copy, r.bars);
        for (int i = 1; i <= 250; ++i) {
            const IndRec& want = copy.ind_buf[static_cast<std::size_t>(i)];
            ASSERT_EQ(cell(r, c.array, i), c.line == 1   ? want.line1
                                           : c.line == 2 ? want.line2
                                                         : want.line3)
                << c.source << " cell " << i;
        }
    }
    // A short period changes nothing.
    set_cells(r, 8, std::vector<float>(250, 5));
    r.value(load_token('L', "29004DMI", "08"));
    r.value(load_token('L', "33004BOLL", "08"));
    EXPECT_EQ(cell(r, 8, 250), 5);
}

TEST(ScriptArrays, VariableHistoriesFillFromTheNewestCell) {
    eval_test::Run r;
    r.st.scalar_hist[2][0] = 5;  // Vc now
    r.st.scalar_hist[2][1] = 4;
    r.st.scalar_hist[2][249] = 3;
    r.value(load_token('L', "35Vc", "01"));
    EXPECT_EQ(cell(r, 1, 250), 5);
    EXPECT_EQ(cell(r, 1, 249), 4);
    EXPECT_EQ(cell(r, 1, 1), 3);
    r.st.custom.assign("x", 1);
    r.st.custom.assign("abc", 2);
    r.st.custom_hist.resize(2);
    r.st.custom_hist[1][0] = 42;
    r.value(load_token('L', "35abc#", "02"));
    EXPECT_EQ(cell(r, 2, 250), 42);
    cell(r, 3, 250) = 6;
    r.value(load_token('L', "35nothere#", "03"));
    EXPECT_EQ(cell(r, 3, 250), 6);
}

TEST(ScriptArrays, ChipSeriesComeFromTheChipStoreOfThePeriodKind) {
    eval_test::Run r;
    StockRows rows = eval_test::day_rows(rising(60));
    rows.chips.resize(60);
    for (int i = 0; i < 60; ++i) {
        ChipCells& c = rows.chips[static_cast<std::size_t>(i)];
        c[chip::in_qty] = static_cast<float>(i);
        c[chip::f_diff] = 1;
        c[chip::t_diff] = 2;
        c[chip::s_diff] = 4;
    }
    r.load(rows);
    r.value(load_token('L', "05內盤量", "01"));
    EXPECT_EQ(cell(r, 1, 250), 59);
    EXPECT_EQ(cell(r, 1, 249), 58);
    r.value(load_token('A', "13三大法人買賣超", "02"));
    EXPECT_EQ(cell(r, 2, 250), 7);
    cell(r, 3, 250) = 9;
    r.value(load_token('D', "05內盤量", "03"));  // no chip store for minute bars
    EXPECT_EQ(cell(r, 3, 250), 9);
}

TEST(ArrayTransforms, SortMovesTheRunToCell1AndRecordsOrigins) {
    eval_test::Run r;
    set_cells(r, 1, {3, 1, 2, 1, 5});
    r.value("19200100501A02");
    EXPECT_EQ((std::vector<float>{res(r, 1), res(r, 2), res(r, 3), res(r, 4), res(r, 5)}),
              (std::vector<float>{1, 1, 2, 3, 5}));
    EXPECT_EQ((std::vector<float>{cell(r, 2, 1), cell(r, 2, 2), cell(r, 2, 3), cell(r, 2, 4), cell(r, 2, 5)}),
              (std::vector<float>{2, 4, 3, 1, 5}));
    r.value("19200100501D02");
    EXPECT_EQ((std::vector<float>{res(r, 1), res(r, 2), res(r, 3), res(r, 4), res(r, 5)}),
              (std::vector<float>{5, 3, 2, 1, 1}));
    EXPECT_EQ((std::vector<float>{cell(r, 2, 1), cell(r, 2, 2), cell(r, 2, 3), cell(r, 2, 4), cell(r, 2, 5)}),
              (std::vector<float>{5, 1, 3, 4, 2}));
    // Cells 11..20: the sorted run in 1..10 and still in 11..20.
    set_cells(r, 3, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 11);
    r.value("19201102003A00");
    EXPECT_EQ(res(r, 1), 0);
    EXPECT_EQ(res(r, 10), 9);
    EXPECT_EQ(res(r, 11), 0);
    EXPECT_EQ(res(r, 20), 9);
}

TEST(ArrayTransforms, ArithmeticSumShiftRankAndFill) {
    eval_test::Run r;
    std::vector<float> a(250);
    for (int i = 0; i < 250; ++i) a[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
    set_cells(r, 1, a);
    set_cells(r, 2, {2, 0, 4});
    // "/" by a cell holding 0 gives 0; cells outside from..to are the source.
    r.value("19301001003/A02");
    EXPECT_EQ((std::vector<float>{res(r, 1), res(r, 2), res(r, 3), res(r, 4)}),
              (std::vector<float>{0.5f, 0, 0.75f, 4}));
    r.st.scalar_vals[0] = 10;  // Va through 9999901
    r.value("19301002003*N" + num("9999901"));
    EXPECT_EQ((std::vector<float>{res(r, 1), res(r, 2), res(r, 3)}), (std::vector<float>{1, 20, 30}));
    EXPECT_EQ(r.value("19401001004"), 10);
    EXPECT_EQ(r.value("19401005004"), 0);  // from > to
    // Shift left by 3: cell 1 holds cell 4, the newest three the fill.
    r.value("19501L003" + num("0"));
    EXPECT_EQ(res(r, 1), 4);
    EXPECT_EQ(res(r, 247), 250);
    EXPECT_EQ((std::vector<float>{res(r, 248), res(r, 249), res(r, 250)}), (std::vector<float>{0, 0, 0}));
    r.value("19501R003" + num("-1"));
    EXPECT_EQ(res(r, 4), 1);
    EXPECT_EQ((std::vector<float>{res(r, 1), res(r, 2), res(r, 3)}), (std::vector<float>{-1, -1, -1}));
    EXPECT_EQ(r.failure("19501R-01" + num("0")), EvalError::subscript);
    // Rank of 10, 20, 15; a flat range has no span.
    set_cells(r, 3, {10, 20, 15, 7, 7});
    r.value("19603001003");
    EXPECT_EQ((std::vector<float>{res(r, 1), res(r, 2), res(r, 3)}), (std::vector<float>{0, 100, 50}));
    r.value("19603004005");
    EXPECT_EQ((std::vector<float>{res(r, 4), res(r, 5)}), (std::vector<float>{-1, -1}));
    r.value("19703002003" + num("8.5"));
    EXPECT_EQ((std::vector<float>{res(r, 1), res(r, 2), res(r, 3), res(r, 4)}),
              (std::vector<float>{10, 8.5f, 8.5f, 7}));
}

TEST(ArrayTransforms, MovingStatisticsKeepTheirDivisorAndStopAtAFailure) {
    eval_test::Run r;
    std::vector<float> a(250);
    for (int i = 0; i < 250; ++i) a[static_cast<std::size_t>(i)] = static_cast<float>((i * 7) % 11);
    set_cells(r, 1, a);
    const auto at = [&](int c) { return static_cast<double>(cell(r, 1, c)); };

    r.value("26101001250" + num("5"));
    EXPECT_FLOAT_EQ(res(r, 3), static_cast<float>((at(1) + at(2) + at(3)) / 5));
    EXPECT_FLOAT_EQ(res(r, 9), static_cast<float>((at(5) + at(6) + at(7) + at(8) + at(9)) / 5));

    r.value("26301001250" + num("10"));
    EXPECT_EQ(res(r, 30), cell(r, 1, 30));
    double seed = 0;
    for (int j = 3; j <= 12; ++j) seed += at(j);
    seed /= 10;
    for (int j = 13; j <= 31; ++j) seed = 2.0 / 11 * at(j) + (1 - 2.0 / 11) * seed;
    EXPECT_FLOAT_EQ(res(r, 31), static_cast<float>(seed));

    r.value("26401001250" + num("5"));
    EXPECT_EQ(res(r, 5), cell(r, 1, 5));
    double mean = (at(2) + at(3) + at(4) + at(5) + at(6)) / 5, sq = 0;
    for (int j = 2; j <= 6; ++j) sq += (at(j) - mean) * (at(j) - mean);
    EXPECT_FLOAT_EQ(res(r, 6), static_cast<float>(std::sqrt(sq / 4)));

    // Length 1: the first computed cell ends the function, the copies before it stay written.
    r.st.arr_result.fill(77);
    EXPECT_EQ(r.value("26401001250" + num("1")), 0);
    EXPECT_EQ(res(r, 1), cell(r, 1, 1));
    EXPECT_EQ(res(r, 2), 77);
    r.st.arr_result.fill(77);
    r.value("26101005250" + num("0"));  // mean of length 0: copies 1..4, then stops
    EXPECT_EQ(res(r, 4), cell(r, 1, 4));
    EXPECT_EQ(res(r, 5), 77);
}

TEST(ArrayPatterns, CrossWritesTheProgramsCodesAndSkipsEqualCells) {
    eval_test::Run r;
    set_cells(r, 1, {1, 2, 3});
    set_cells(r, 2, {2, 2, 2});
    r.st.arr_result.fill(77);
    r.value(
        "1980102"
        "0001"
        "0002"
        "0003"
        "0004");
    EXPECT_EQ((std::vector<float>{res(r, 1), res(r, 2), res(r, 3)}), (std::vector<float>{4, 77, 3}));
    set_cells(r, 3, {1, 3});
    set_cells(r, 4, {2, 2});
    r.st.scalar_vals[0] = 9;  // a code from Va
    r.value(
        "1980304"
        "0901"
        "0002"
        "0003"
        "0004");
    EXPECT_EQ(res(r, 2), 9);
    r.value(
        "1980403"
        "0001"
        "0002"
        "0003"
        "0004");
    EXPECT_EQ(res(r, 2), 2);
}

TEST(ArrayPatterns, DivergenceJudgesOnlyTheNearestSwingHigh) {
    eval_test::Run r;
    // Price: an old high at cell 3, a nearer lower high at cell 7, then cell 10 above both.
    set_cells(r, 1, {1, 2, 8, 2, 1, 2, 6, 2, 1, 9});
    // Indicator: higher at cell 3 than at 10, but lower at 7.
    set_cells(r, 2, {0, 0, 5, 0, 0, 0, 1, 0, 0, 2});
    const std::string tail =
        "0001"
        "0002"
        "0003"
        "0002";  // top 1, bottom 2, none 3, N 2
    r.value(
        "1990102"
        "0010"
        "0010" +
        tail);
    EXPECT_EQ(res(r, 10), 3);
    set_cells(r, 2, {0, 0, 5, 0, 0, 0, 4, 0, 0, 2});
    r.value(
        "1990102"
        "0010"
        "0010" +
        tail);
    EXPECT_EQ(res(r, 10), 1);
    EXPECT_EQ(res(r, 9), 3);
}

TEST(ArrayPatterns, HighsAndLowsAreStrictOnTheLeftAndLooseOnTheRight) {
    eval_test::Run r;
    set_cells(r, 1, {5, 4, 3, 2, 1, 2, 3, 4, 5});
    r.value("2000102001009002");
    EXPECT_EQ(res(r, 1), 1);
    EXPECT_EQ(r.st.arr_index[1], 5);
    EXPECT_EQ(res(r, 2), -1);
    EXPECT_EQ(res(r, 101), -1);
    EXPECT_EQ(cell(r, 2, 1), 5);
    EXPECT_EQ(cell(r, 2, 2), -1);
    // A right neighbour equal to the candidate still counts; a left one does not.
    set_cells(r, 3, {5, 4, 1, 1, 4, 5, 9});
    r.value("2000300001007001");
    EXPECT_EQ(res(r, 1), 1);
    EXPECT_EQ(r.st.arr_index[1], 3);
    EXPECT_EQ(res(r, 2), -1);
}

// Day bars: `box` bars of high 10.05 / low 9.95 ending at the newest, bars
// far above them before, and `after` bars breaking out upwards at the end.
StockRows box_rows(int box, int after) {
    StockRows rows = eval_test::day_rows(std::vector<float>(250, 20));
    for (std::size_t i = 0; i < 250; ++i) {
        const int from_end = 250 - static_cast<int>(i);
        const bool out = from_end <= after, in_box = !out && from_end <= after + box;
        rows.day.high[i] = out ? 12 : in_box ? 10.05f : 20;
        rows.day.low[i] = out ? 11 : in_box ? 9.95f : 19.5f;
    }
    return rows;
}

TEST(ArrayPatterns, ConsolidationBlocksNeedEightBarsAndReportDistanceAndWidth) {
    eval_test::Run r;
    r.load(box_rows(12, 0));
    r.value("2020L000010");
    EXPECT_EQ((std::vector<float>{res(r, 1), res(r, 2), res(r, 3), res(r, 4), res(r, 5)}),
              (std::vector<float>{0, 12, 10.05f, 9.95f, -1}));
    // Seven bars are no block.
    r.load(box_rows(7, 0));
    r.value("2020L000005");
    EXPECT_EQ(res(r, 1), -1);
    // A box that ended two bars ago: found from e = 248 with d = 2, distance 2.
    r.load(box_rows(12, 2));
    r.value("2020L000010");
    EXPECT_EQ(res(r, 1), -1);
    r.value("2020L002010");
    EXPECT_EQ((std::vector<float>{res(r, 1), res(r, 2)}), (std::vector<float>{2, 12}));
    // Identical bars never close a core: the walk back gives up, nothing is found.
    r.load(eval_test::day_rows(std::vector<float>(250, 10)));
    r.value("2020L005008");
    EXPECT_EQ(res(r, 1), -1);
    r.value("2020Z005008");  // no such period
    EXPECT_EQ(res(r, 1), -1);
}

}  // namespace
