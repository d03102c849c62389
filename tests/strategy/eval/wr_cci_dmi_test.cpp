// Williams %R, CCI and DMI lines and the ranks of +DI, -DI, CCI and BIAS.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "indicators/bias.h"
#include "indicators/cci.h"
#include "indicators/dmi.h"
#include "indicators/kd.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/eval_fixture.h"
#include "strategy/eval/oscillators.h"

using namespace strategy::eval;

namespace {

constexpr int kDay = 12;  // period index of letter L

std::vector<float> wave(int n) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(std::round((50 + 10 * std::sin(i / 7.0) + i * 0.05) * 100) / 100);
    return v;
}

// Bars whose high and low equal the close.
StockRows flat_bars(const std::vector<float>& closes) {
    StockRows rows = eval_test::day_rows(closes);
    rows.day.high = rows.day.close;
    rows.day.low = rows.day.close;
    return rows;
}

ind::BarColumns day_columns(const BarStore& bars) {
    const PeriodSeries s = bars.series(kDay);
    return ind::BarColumns{s.open, s.high, s.low, s.close, s.change, s.volume};
}

const IndRec& at(const EvalState& st, int pos) { return st.ind_buf[static_cast<std::size_t>(pos)]; }

TEST(WilliamsR, FromPositionNWithMarkerAndFlatWindows) {
    eval_test::Run r;
    r.load(eval_test::day_rows(wave(250)));
    r.st.ind_buf[5].line1 = 7;
    const float wr = r.value("1850L20 ");
    const ind::WrSeries lib = ind::wr(day_columns(r.bars), 20, 250, ind::WrParams{20, -1, -1.0f});
    EXPECT_EQ(wr, lib.wr.back());
    EXPECT_EQ(at(r.st, 5).line1, 0);
    EXPECT_EQ(at(r.st, 19).line1, 0);
    EXPECT_EQ(at(r.st, 20).line1, lib.wr.front());
    const std::vector<float> c = wave(250);
    float hi = 0, lo = 1e9f;
    for (std::size_t i = 230; i < 250; ++i) hi = std::max(hi, c[i] + 1), lo = std::min(lo, c[i] - 1);
    EXPECT_FLOAT_EQ(wr, (hi - c[249]) / (hi - lo) * 100);

    // Close at the n-bar high 0, at its low 100, a flat window -1.
    struct Case {
        std::vector<float> closes;
        float value;
    };
    const Case cases[] = {{{1, 2, 3, 4, 5, 6}, 0}, {{6, 5, 4, 3, 2, 1}, 100}, {{3, 3, 3, 3, 3, 3}, -1}};
    for (const Case& cs : cases) {
        eval_test::Run f;
        f.load(flat_bars(cs.closes));
        EXPECT_EQ(f.value("1850L3  "), cs.value);
    }

    eval_test::Run few;  // c = 2n + k - 1: -1 at every position 1..250
    few.load(eval_test::day_rows(wave(40)));
    EXPECT_EQ(few.value("1851L20 "), -1);
    EXPECT_EQ(at(few.st, 1).line1, -1);
    EXPECT_EQ(at(few.st, 0).line1, 0);
    few.load(eval_test::day_rows(wave(41)));
    EXPECT_NE(few.value("1851L20 "), -1);
}

TEST(Cci, ValuesLandAtTheirOwnBars) {
    eval_test::Run r;
    r.load(eval_test::day_rows(wave(250)));
    const float cci = r.value("0890L  9");
    // a = 18: the first window ends at 26.
    const ind::CciSeries lib = ind::cci(day_columns(r.bars), 26, 250, ind::CciParams{9, 0});
    ASSERT_EQ(lib.first, 26);
    EXPECT_EQ(cci, lib.cci.back());
    EXPECT_EQ(at(r.st, 25).line1, 0);
    EXPECT_EQ(at(r.st, 26).line1, lib.cci.front());
    EXPECT_EQ(r.value("0893L  9"), lib.cci[lib.cci.size() - 4]);

    // By hand at the newest bar: typical price = close (high and low one apart).
    const std::vector<float> c = wave(250);
    double mean = 0, md = 0;
    for (std::size_t i = 241; i < 250; ++i) mean += c[i];
    mean /= 9;
    for (std::size_t i = 241; i < 250; ++i) md += std::fabs(c[i] - mean);
    md /= 9;
    EXPECT_NEAR(cci, (c[249] - mean) / (md * 0.015), 1e-2);

    // Equal typical prices repeat the previous value: 0 from position 0 on a
    // flat series, the last value over the stock's first bar on a short one.
    eval_test::Run f;
    f.load(flat_bars(std::vector<float>(250, 20)));
    EXPECT_EQ(f.value("0890L  9"), 0);
    f.load(flat_bars(std::vector<float>(60, 20)));  // bars from position 191
    f.st.custom.assign("n", 9);
    const float repeated = f.value("0890L  #[n");
    EXPECT_NE(repeated, 0);
    EXPECT_EQ(repeated, at(f.st, 198).line1);  // the last window holding position 190
    EXPECT_NE(at(f.st, 197).line1, repeated);

    eval_test::Run few;
    few.load(eval_test::day_rows(wave(17)));
    EXPECT_EQ(few.value("0890L  9"), 999);
    EXPECT_EQ(few.value("0890L  0"), 999);
    few.load(eval_test::day_rows(wave(18)));
    EXPECT_NE(few.value("0890L  9"), 999);
}

TEST(Dmi, RowsFromTheListStartWithAdxFromZero) {
    eval_test::Run r;
    r.load(eval_test::day_rows(wave(250)));
    const float pdi = r.value("0840L15 ");
    // L = 100: the first row belongs to bar 113, ADXR from 128.
    const ind::DmiSeries lib = ind::dmi(day_columns(r.bars), 100, 250, ind::DmiParams{15, 0.0f});
    ASSERT_EQ(lib.first, 113);
    EXPECT_EQ(pdi, lib.plus_di.back());
    EXPECT_EQ(r.value("0850L15 "), lib.minus_di.back());
    EXPECT_EQ(r.value("0860L15 "), lib.adx.back());
    EXPECT_EQ(at(r.st, 112).line1, 0);
    EXPECT_FLOAT_EQ(at(r.st, 113).line3, lib.dx.front() / 15);
    EXPECT_EQ(at(r.st, 127).line4, 0);
    EXPECT_FLOAT_EQ(at(r.st, 128).line4, (at(r.st, 113).line3 + at(r.st, 128).line3) / 2);
    EXPECT_FLOAT_EQ(r.value("2620L15 "), (at(r.st, 235).line3 + at(r.st, 250).line3) / 2);

    // One bar rising as far as the bar before fell counts both moves; a gap
    // makes the true range reach the previous close.
    StockRows rows = eval_test::day_rows(std::vector<float>(3, 10));
    rows.day.high = {10, 12, 30};
    rows.day.low = {8, 6, 25};
    rows.day.close = {9, 7, 28};
    const ind::BarColumns cols{rows.day.open, rows.day.high, rows.day.low, rows.day.close, rows.day.change,
                               rows.day.volume};
    const ind::DirectionalMove both = ind::directional_move(cols, 1);
    EXPECT_EQ(both.plus, 2);
    EXPECT_EQ(both.minus, 2);
    EXPECT_EQ(ind::directional_move(cols, 2).tr, 23);

    eval_test::Run few;
    few.load(eval_test::day_rows(wave(99)));
    for (const char* token : {"0840L15 ", "0850L15 ", "0860L15 ", "2620L15 "}) EXPECT_EQ(few.value(token), 999) << token;
    EXPECT_EQ(few.value("0840L0  "), 999);
    few.load(eval_test::day_rows(wave(100)));
    EXPECT_NE(few.value("0840L15 "), 999);
}

TEST(OscillatorRanks, RankOfOneLineOverTheWindow) {
    eval_test::Run r;
    r.load(eval_test::day_rows(wave(250)));
    struct Case {
        const char* token;
        float IndRec::*line;
    };
    const Case cases[] = {{"0870L 15 80", &IndRec::line1},
                          {"0880L 15 80", &IndRec::line2},
                          {"0900L  9 80", &IndRec::line1},
                          {"0950L  9 80", &IndRec::line1}};
    for (const Case& c : cases) {
        r.st.rank_hi_date = "x";
        const float rank = r.value(c.token);
        float hi = -1e9f, lo = 1e9f;
        for (int i = 171; i <= 250; ++i) hi = std::max(hi, at(r.st, i).*c.line), lo = std::min(lo, at(r.st, i).*c.line);
        EXPECT_FLOAT_EQ(rank, (at(r.st, 250).*c.line - lo) / (hi - lo) * 100) << c.token;
        EXPECT_EQ(r.st.rank_hi_date, "0");
        EXPECT_EQ(r.st.rank_lo_date, "0");
    }
    // The routine ran with the window added to the offset.
    const ind::BiasSeries lib = ind::bias(day_columns(r.bars), 97, 250, ind::BiasParams{9});
    EXPECT_EQ(at(r.st, 97).line1, lib.bias.front());
    EXPECT_EQ(at(r.st, 96).line1, 0);

    EXPECT_EQ(r.value("0950L  9  1"), -1);
    EXPECT_EQ(r.value("0950L  9  0"), -1);

    // The tested value at the window's top gives 100, at its bottom 0.
    struct Window {
        std::vector<float> line;
        float rank;
    };
    const Window windows[] = {{{1, 2, 3}, 100}, {{3, 2, 1}, 0}, {{4, 0, 8, 6}, 75}, {{5, 5, 5}, -1}};
    for (const Window& w : windows) {
        EvalState st;
        const int n = static_cast<int>(w.line.size());
        for (int i = 0; i < n; ++i) st.ind_buf[static_cast<std::size_t>(251 - n + i)].line2 = w.line[static_cast<std::size_t>(i)];
        EXPECT_EQ(oscillator_rank(st, 250, n, &IndRec::line2, 999), w.rank);
    }

    eval_test::Run few;  // BIAS rank n 9, w 80 needs 98 bars
    few.load(eval_test::day_rows(wave(97)));
    EXPECT_EQ(few.value("0950L  9 80"), -1);
    few.load(eval_test::day_rows(wave(98)));
    EXPECT_NE(few.value("0950L  9 80"), -1);
    few.st.ind_buf[250].line1 = 0;
    EXPECT_EQ(oscillator_rank(few.st, 250, 3, &IndRec::line1, 0), -1);  // the marker itself
    EXPECT_THROW(oscillator_rank(few.st, 10, 12, &IndRec::line1, 999), EvalError);
}

}  // namespace
