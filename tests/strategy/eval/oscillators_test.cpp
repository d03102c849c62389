// KD, MACD, momentum, Williams %R, CCI and DMI lines, their crosses, states
// and ranks, and the gap type.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "indicators/bias.h"
#include "indicators/cci.h"
#include "indicators/dmi.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/mtm.h"
#include "indicators/rsi.h"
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

ind::BarColumns day_columns(const BarStore& bars) {
    const PeriodSeries s = bars.series(kDay);
    return ind::BarColumns{s.open, s.high, s.low, s.close, s.change, s.volume};
}

const IndRec& at(const EvalState& st, int pos) { return st.ind_buf[static_cast<std::size_t>(pos)]; }

TEST(OscillatorLines, KdStartsAtItsWindowAndMatchesTheLibrary) {
    eval_test::Run r;
    r.load(eval_test::day_rows(wave(251)));
    r.st.ind_buf[5].line1 = 7;  // left over from another routine
    const float k = r.value("0690L9  ");
    EXPECT_EQ(at(r.st, 5).line1, 0);
    EXPECT_EQ(at(r.st, 30).line1, 0);
    EXPECT_EQ(at(r.st, 31).line1, 50);  // seed at 3n + 5 - 1
    EXPECT_EQ(at(r.st, 31).line2, 50);
    const ind::KdSeries lib = ind::kd(day_columns(r.bars), 32, 250, ind::KdParams{9, 3, 3, 50});
    ASSERT_EQ(lib.first, 32);
    EXPECT_EQ(k, lib.k.back());
    EXPECT_EQ(r.value("0700L9  "), lib.d.back());
    EXPECT_EQ(r.value("2520L9  "), ind::kd_j(lib.k.back(), lib.d.back()));
    // Two bars back reads position 248 of a window starting at 34.
    const ind::KdSeries back = ind::kd(day_columns(r.bars), 34, 250, ind::KdParams{9, 3, 3, 50});
    EXPECT_EQ(r.value("0692L9  "), back.k[back.k.size() - 3]);
}

TEST(OscillatorLines, MacdSeedsFromWrittenFastLineValues) {
    eval_test::Run r;
    r.load(eval_test::day_rows(wave(251)));
    const float fast = r.value("0720L  6  6  9");
    // a = 6r + q + 6 = 51: both averages seeded with the closes ending at 59.
    const ind::MacdSeries lib = ind::macd(day_columns(r.bars), 59, 250, ind::MacdParams{6, 6, 9});
    EXPECT_EQ(fast, lib.dif.back());
    EXPECT_EQ(r.value("0730L  6  6  9"), lib.macd.back());
    EXPECT_EQ(at(r.st, 58).line1, 0);
    EXPECT_NE(at(r.st, 59).line1, 0);
    EXPECT_EQ(at(r.st, 63).line2, 0);
    float sum = 0;
    for (int i = 59; i <= 64; ++i) sum += at(r.st, i).line1;
    EXPECT_NEAR(at(r.st, 64).line2, sum / 6, 1e-4);
    EXPECT_FLOAT_EQ(r.value("2530L  6  6  9"), lib.dif.back() - lib.macd.back());
}

TEST(OscillatorLines, MomentumAndItsAverage) {
    eval_test::Run r;
    r.load(eval_test::day_rows(wave(30)));  // c = 2n exactly: computed
    const std::vector<float> c = wave(30);
    EXPECT_FLOAT_EQ(r.value("0760L 15 10"), c[29] - c[14]);
    EXPECT_EQ(at(r.st, 29).line1, 50);
    EXPECT_EQ(at(r.st, 38).line2, 0);  // j = m - 1
    float sum = 0;
    for (int i = 30; i <= 39; ++i) sum += at(r.st, i).line1;
    EXPECT_FLOAT_EQ(at(r.st, 39).line2, sum / 10);
    const ind::MtmSeries lib = ind::mtm(day_columns(r.bars), 30, 250, ind::MtmParams{15, 10});
    EXPECT_EQ(r.value("0770L 15 10"), lib.ma.back());
}

TEST(OscillatorLines, BiasFromOneBarBeforeItsStart) {
    eval_test::Run r;
    r.load(eval_test::day_rows(wave(251)));
    const float bias = r.value("0820L9  ");
    const ind::BiasSeries lib = ind::bias(day_columns(r.bars), 17, 250, ind::BiasParams{9});
    EXPECT_EQ(bias, lib.bias.back());
    EXPECT_EQ(at(r.st, 16).line1, 0);
    EXPECT_EQ(at(r.st, 17).line1, lib.bias.front());
    EXPECT_EQ(r.value("0823L9  "), lib.bias[lib.bias.size() - 4]);
}

TEST(OscillatorLines, PsyAndWeightedRsiCountRisesCloseToClose) {
    std::vector<float> c = wave(100);
    StockRows rows = eval_test::day_rows(c);
    // A change column that disagrees with the closes must not be read.
    for (float& x : rows.day.change) x = -x;
    eval_test::Run r;
    r.load(rows);
    const float psy = r.value("0830L9  ");
    int rises = 0;
    for (int i = 91; i <= 99; ++i) rises += c[static_cast<std::size_t>(i)] > c[static_cast<std::size_t>(i) - 1];
    EXPECT_FLOAT_EQ(psy, rises / 9.0f * 100);

    // RSI: the first window close to close, the later bars by their change.
    const float rsi = r.value("0800L9  ");
    EXPECT_EQ(at(r.st, 17).line1, 50);
    const ind::RsiSeries by_change = ind::rsi(day_columns(r.bars), 18, 250, ind::RsiParams{9, 50, true});
    const ind::RsiSeries by_close = ind::rsi(day_columns(r.bars), 18, 250, ind::RsiParams{9, 50, false});
    EXPECT_EQ(rsi, by_change.rsi.back());
    EXPECT_NE(rsi, by_close.rsi.back());

    // f = 2n + 70 = 88 would start the line at position 96, but positions
    // 0..150 are older than the stock's first bar (151): the line starts at
    // the bar after it, whose close it compares with the first's, the seed
    // n bars before it, positions between not written.
    const float wrsi = r.value("0810L9  ");
    EXPECT_EQ(at(r.st, 143).line1, 50);
    EXPECT_EQ(at(r.st, 151).line1, 0);
    EXPECT_EQ(at(r.st, 96).line1, 0);
    double u = 0.5, d = 0.5;
    for (int pos = 152; pos <= 250; ++pos) {
        const double g = float(double(c[static_cast<std::size_t>(pos - 151)]) - c[static_cast<std::size_t>(pos - 152)]);
        if (g >= 0) u = float((8 * u + g) / 9), d = float(8 * d / 9);
        else u = float(8 * u / 9), d = float((8 * d - g) / 9);
    }
    EXPECT_NEAR(wrsi, 100 - 100 / (1 + u / d), 1e-3);
}

TEST(OscillatorLines, TooFewBarsWriteTheMarkers) {
    struct Case {
        const char* token;
        int bars;
        float value;
    };
    const Case cases[] = {
        {"0690L9  ", 17, -1},  // c = 2n - 1
        {"0700L9  ", 17, -1},          {"2520L9  ", 17, -1},           {"0710L9  ", 17, 0},
        {"0720L 60  6  9", 100, 100},  // a = c = 100 > 250 - 3r
        {"0730L 60  6  9", 100, -100}, {"2530L 60  6  9", 100, 200},   {"0740L 60  6  9", 100, 0},
        {"2480L 60  6  9", 100, 0},    {"0750L 60  6  9  5", 100, -1}, {"0760L  0 10", 100, 100},
        {"0770L 15  0", 100, -100},    {"0760L 15 10", 29, 100},       {"0790L 15 10  1", 30, -1},
        {"0820L9  ", 17, 100},         {"0830L9  ", 17, -1},           {"0830L0  ", 100, -1},
        {"0810L9  ", 87, -1},          {"0800L9  ", 17, -1},   // the rank window needs 2n + w bars
        {"1851L20 ", 40, -1},                                  // c = 2n + k - 1
        {"0890L  9", 17, 999},                                 // c = 2n - 1
        {"0890L  0", 100, 999},        {"0840L15 ", 99, 999},  // c = 2n + 69
        {"0850L15 ", 99, 999},         {"0860L15 ", 99, 999},          {"2620L15 ", 99, 999},
        {"0840L0  ", 100, 999},        {"0950L  9 80", 97, -1},  // 2n + w - 1
    };
    for (const Case& c : cases) {
        eval_test::Run r;
        r.load(eval_test::day_rows(wave(c.bars)));
        EXPECT_EQ(r.value(c.token), c.value) << c.token;
    }
    // One bar more computes.
    const Case enough[] = {{"0690L9  ", 18, -1},
                           {"1851L20 ", 41, -1},
                           {"0890L  9", 18, 999},
                           {"0840L15 ", 100, 999},
                           {"0950L  9 80", 98, -1}};
    for (const Case& c : enough) {
        eval_test::Run r;
        r.load(eval_test::day_rows(wave(c.bars)));
        EXPECT_NE(r.value(c.token), c.value) << c.token;
    }
    eval_test::Run r;
    r.load(eval_test::day_rows(wave(40)));
    r.value("1851L20 ");
    EXPECT_EQ(at(r.st, 1).line1, -1);  // Williams %R marks every position
    EXPECT_EQ(at(r.st, 0).line1, 0);
    EXPECT_THROW(r.value("0720L  6  0  9"), EvalError);
}

TEST(LineCrosses, CrossesAndStatesAtTheTestedBar) {
    struct Case {
        const char* name;
        LinePair pair;
        float l1_before, l2_before, l1, l2;
        bool crossed;
        int dir, state;
    };
    const Case cases[] = {
        {"equal then above", LinePair::macd, 5, 5, 6, 5, true, 1, 1},
        {"equal then below", LinePair::mtm, 5, 5, 4, 5, true, -1, -1},
        {"above then equal", LinePair::macd, 6, 5, 5, 5, false, 0, 0},
        {"below then above", LinePair::kd, 20, 30, 40, 35, true, 1, 1},
        {"K of 0 never crosses", LinePair::kd, 5, 1, 0, 1, false, 0, -1},
        {"KD marker", LinePair::kd, -1, -1, -1, -1, false, 0, 0},
        {"a line at 100 is the marker", LinePair::macd, 90, 95, 100, 95, false, 0, 0},
        {"the marker below its pair", LinePair::mtm, 100, -100, 100, 101, false, 0, 0},
        {"apart, no cross", LinePair::macd, 1, 2, 1, 3, false, 0, -1},
    };
    for (const Case& c : cases) {
        EvalState st;
        st.ind_buf[199] = IndRec{c.l1_before, c.l2_before};
        st.ind_buf[200] = IndRec{c.l1, c.l2};
        st.cross_dir = 9;
        EXPECT_EQ(line_cross(st, c.pair, 200), c.crossed) << c.name;
        EXPECT_EQ(st.cross_dir, c.dir) << c.name;
        EXPECT_EQ(line_cross_state(st, c.pair, 200), c.state) << c.name;
    }
    EvalState st;
    EXPECT_THROW(line_cross(st, LinePair::kd, 0), EvalError);
}

TEST(LineCrosses, TokensTestTheLinesJustComputed) {
    eval_test::Run r;
    r.load(eval_test::day_rows(wave(251)));
    for (int k = 0; k < 40; ++k) {
        const std::string off = std::to_string(k % 10);
        const std::string token = "071" + off + "L9  ";
        r.st.cross_dir = 9;
        const float crossed = r.value(token);
        const int b = 250 - k % 10;
        const IndRec now = at(r.st, b), before = at(r.st, b - 1);
        const bool up = before.line1 <= before.line2 && now.line1 > now.line2;
        const bool down = before.line1 >= before.line2 && now.line1 < now.line2;
        EXPECT_EQ(crossed, up || down ? 1 : 0) << token;
        EXPECT_EQ(r.st.cross_dir, up ? 1 : down ? -1 : 0) << token;
        EXPECT_EQ(r.value("247" + off + "L9  "), now.line1 > now.line2 ? 1 : now.line1 < now.line2 ? -1 : 0);
    }
}

TEST(LineRanks, RankWithinBothLines) {
    struct Case {
        const char* name;
        std::vector<IndRec> lines;  // positions 251 - size .. 250
        float rank;
    };
    const Case cases[] = {
        {"w 1, above", {{3, 2}}, 100},
        {"w 1, below", {{2, 3}}, 0},
        {"w 1, equal", {{2, 2}}, -1},
        {"one constant value", {{4, 4}, {4, 4}, {4, 4}}, -1},
        {"two constant lines, first above", {{5, 4}, {5, 4}}, 100},
        {"middle of the range", {{0, 10}, {10, 0}, {5, 7}}, 50},
        {"prices above 9999", {{20000, 10000}, {15000, 12000}}, 50},
        {"negative lines", {{-20000, -10000}, {-15000, -12000}}, 50},
        {"marker", {{100, -100}, {100, -100}}, -1},
    };
    for (const Case& c : cases) {
        EvalState st;
        const int w = static_cast<int>(c.lines.size());
        for (int i = 0; i < w; ++i)
            st.ind_buf[static_cast<std::size_t>(251 - w + i)] = c.lines[static_cast<std::size_t>(i)];
        st.rank_hi_date = "x";
        EXPECT_FLOAT_EQ(line_rank(st, 250, w), c.rank) << c.name;
        EXPECT_EQ(st.rank_hi_date, "0");
    }
    EvalState st;
    EXPECT_THROW(line_rank(st, 10, 12), EvalError);
}

TEST(LineRanks, TokensRunTheLinesWithTheWindowAdded) {
    eval_test::Run r;
    r.load(eval_test::day_rows(wave(251)));
    const float rank = r.value("0750L  6  6  9 20");
    // The lines are computed as for bar offset 20.
    const ind::MacdSeries lib = ind::macd(day_columns(r.bars), 79, 250, ind::MacdParams{6, 6, 9});
    EXPECT_EQ(at(r.st, 250).line1, lib.dif.back());
    float hi = -1e9f, lo = 1e9f;
    for (int i = 231; i <= 250; ++i)
        for (const float v : {at(r.st, i).line1, at(r.st, i).line2}) hi = std::max(hi, v), lo = std::min(lo, v);
    EXPECT_FLOAT_EQ(rank, (at(r.st, 250).line1 - lo) / (hi - lo) * 100);
    EXPECT_GE(r.value("0790L 15 10 80"), 0);
}

// A negative rank window or bar offset from the program text fails the
// evaluation before the routine writes outside its buffer.
TEST(LineRanks, NegativeWindowsAndOffsetsFailTheEvaluation) {
    eval_test::Run r;
    r.load(eval_test::day_rows(wave(251)));
    for (const char* token :
         {"0790L 15230-7209", "0790L 15 10-72", "0750L  6  6  9-40", "0950L  9-80", "0870L15 -99", "0900L  9-20"}) {
        r.st.ind_buf.back().line1 = 123;  // the record after the window stays
        EXPECT_EQ(r.failure(token), EvalError::subscript) << token;
        EXPECT_EQ(r.st.ind_buf.back().line1, 123) << token;
    }
    ASSERT_TRUE(r.st.custom.assign("back", -30));
    for (const char* token : {"069#L9  [back", "079#L 15 10  5[back", "080#L9  [back"})
        EXPECT_EQ(r.failure(token), EvalError::subscript) << token;
    EXPECT_GE(r.value("0790L 15 10  5"), 0);  // the evaluation after a failure runs as ever
}

TEST(GapType, GapsAgainstTheBarBefore) {
    struct Case {
        float before, now;
        float gap;
    };
    // High is close + 1, low close - 1.
    const Case cases[] = {{10, 13, 1}, {10, 12, 0}, {10, 8, 0}, {10, 7, -1}};
    for (const Case& c : cases) {
        eval_test::Run r;
        r.load(eval_test::day_rows({c.before, c.now, c.now}));
        EXPECT_EQ(r.value("1781L"), c.gap) << c.before << " " << c.now;
        ASSERT_TRUE(r.st.custom.assign("back", 1));
        EXPECT_EQ(r.value("178#Lback"), c.gap);
    }
    eval_test::Run empty;
    empty.load(eval_test::day_rows({}));
    EXPECT_EQ(empty.value("1780L"), 0);
}

// Bars whose high and low equal the close.
StockRows flat_bars(const std::vector<float>& closes) {
    StockRows rows = eval_test::day_rows(closes);
    rows.day.high = rows.day.close;
    rows.day.low = rows.day.close;
    return rows;
}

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
    const ind::BarColumns cols{rows.day.open,  rows.day.high,   rows.day.low,
                               rows.day.close, rows.day.change, rows.day.volume};
    const ind::DirectionalMove both = ind::directional_move(cols, 1);
    EXPECT_EQ(both.plus, 2);
    EXPECT_EQ(both.minus, 2);
    EXPECT_EQ(ind::directional_move(cols, 2).tr, 23);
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
        for (int i = 0; i < n; ++i)
            st.ind_buf[static_cast<std::size_t>(251 - n + i)].line2 = w.line[static_cast<std::size_t>(i)];
        EXPECT_EQ(oscillator_rank(st, 250, n, &IndRec::line2, 999), w.rank);
    }

    EvalState st;
    st.ind_buf[248].line1 = 5;
    EXPECT_EQ(oscillator_rank(st, 250, 3, &IndRec::line1, 0), -1);  // the marker itself
    EXPECT_THROW(oscillator_rank(st, 10, 12, &IndRec::line1, 999), EvalError);
}

}  // namespace
