#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "radar/array_terms.h"
#include "radar/terms.h"

namespace {

using radar::eval_term;

// A value field of ten characters.
std::string val10(const std::string& v) { return std::string(10 - v.size(), ' ') + v; }

struct Arrays : ::testing::Test {
    radar::RunState s;
    Arrays() {
        for (int p = 0; p <= 251; ++p) s.array_cell(p, 1) = static_cast<float>(p);
        std::fill(s.arr_result.begin(), s.arr_result.end(), -7.0f);
    }
    float res(int p) const { return s.arr_result[static_cast<std::size_t>(p)]; }
};

TEST_F(Arrays, ValuesSumsAndCopies) {
    s.scalar_vals[0] = 248.5f;  // A, rounds to 248
    EXPECT_EQ(eval_term(s, "19101250"), 250);
    EXPECT_EQ(eval_term(s, "19101901"), 248);
    EXPECT_EQ(eval_term(s, "19401901250"), 248 + 249 + 250);
    EXPECT_EQ(eval_term(s, "19401250240"), 0);  // empty range

    EXPECT_EQ(eval_term(s, "19301240250-N" + val10("0")), 0);
    for (int p = 1; p <= 250; ++p) ASSERT_EQ(res(p), p);
    EXPECT_EQ(res(251), -7);

    s.array_cell(245, 3) = 5;  // array 3 holds 0 elsewhere: "/" by 0 gives 0
    eval_term(s, "19301245246/A03");
    EXPECT_EQ(res(244), 244);
    EXPECT_EQ(res(245), 49);
    EXPECT_EQ(res(246), 0);
    EXPECT_EQ(res(247), 247);

    eval_term(s, "19701240250" + val10("1"));
    EXPECT_EQ(res(239), 239);
    for (int p = 240; p <= 250; ++p) EXPECT_EQ(res(p), 1);
    s.scalar_vals[1] = 2.25f;  // B, unrounded
    eval_term(s, "19701240250" + val10("9999902"));
    EXPECT_EQ(res(250), 2.25f);
}

TEST_F(Arrays, ShiftAndRank) {
    eval_term(s, "19501R005" + val10("0"));
    EXPECT_EQ(res(250), 245);
    EXPECT_EQ(res(6), 1);
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(res(p), 0);
    eval_term(s, "19501L002" + val10("-1"));
    EXPECT_EQ(res(1), 3);
    EXPECT_EQ(res(248), 250);
    EXPECT_EQ(res(249), -1);

    std::fill(s.arr_result.begin(), s.arr_result.end(), -7.0f);
    s.array_cell(200, 2) = 10;
    s.array_cell(201, 2) = 13;
    s.array_cell(202, 2) = 40;
    eval_term(s, "19602200202");
    EXPECT_EQ(res(199), -7);
    EXPECT_EQ(res(200), 0);
    EXPECT_FLOAT_EQ(res(201), 10);
    EXPECT_EQ(res(202), 100);
}

TEST_F(Arrays, SortCarriesBarsAgo) {
    for (int p = 1; p <= 250; ++p) s.array_cell(p, 4) = static_cast<float>(p % 3);
    eval_term(s,
              "192201250"
              "04"
              "D"
              "02");
    // The values 2 stand at 203, 206, ...: the lowest place first, no swap on ties.
    EXPECT_EQ(res(1), 2);
    EXPECT_EQ(s.array_cell(1, 2), 250 - 203);
    EXPECT_EQ(s.array_cell(2, 2), 250 - 206);
    EXPECT_EQ(res(50), 0);
    EXPECT_EQ(res(51), -7);  // between the run and the range: earlier content
    EXPECT_EQ(res(200), -7);
    EXPECT_EQ(s.arr_pos[201], 203);

    eval_term(s,
              "192001003"
              "01"
              "A"
              "  ");
    EXPECT_EQ(res(1), 1);
    EXPECT_EQ(res(3), 3);
    EXPECT_EQ(s.array_cell(1, 2), 250 - 203);  // no position array: untouched
}

// Strict comparisons: a place where the arrays are equal is not written, and
// rising from equality is "above", not a golden cross.
TEST_F(Arrays, CrossCodes) {
    const float a[] = {1, 3, 3, 4, 2, 2, 5}, b[] = {2, 2, 3, 3, 3, 2, 2};
    for (int p = 0; p <= 251; ++p) s.array_cell(p, 5) = s.array_cell(p, 6) = 0;
    for (int k = 0; k < 7; ++k) {
        s.array_cell(100 + k, 5) = a[k];
        s.array_cell(100 + k, 6) = b[k];
    }
    s.scalar_vals[2] = 7;  // C names the golden code
    eval_term(s,
              "198"
              "05"
              "06"
              " 903"
              "  -1"
              "   2"
              "  -2");
    const float want[] = {-7, -2, 7, -7, 2, -1, -7, 2, -7};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(res(99 + k), want[k]) << 99 + k;
}

TEST_F(Arrays, DivergenceAtAPeakAndATrough) {
    for (int p = 0; p <= 251; ++p) s.array_cell(p, 5) = s.array_cell(p, 6) = 0;
    const struct {
        int place;
        float a, b;
    } points[] = {{200, 10, 50}, {210, 11, 40}, {150, -10, 5}, {160, -11, 8}};
    for (const auto& pt : points) {
        s.array_cell(pt.place, 5) = pt.a;
        s.array_cell(pt.place, 6) = pt.b;
    }
    eval_term(s,
              "199"
              "05"
              "06"
              "   5"
              "  20"
              "   1"
              "  -1"
              "   0");
    EXPECT_EQ(res(210), 1);   // higher than the peak at 200, B lower
    EXPECT_EQ(res(160), -1);  // lower than the flat trough at 155, B higher
    EXPECT_EQ(res(215), 0);
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(res(p), 0);
    EXPECT_EQ(res(251), -7);
}

TEST_F(Arrays, HighsAndLows) {
    // Width 0: every place is both; troughs 250..151, peaks 250..1 from 101.
    eval_term(s,
              "200"
              "01"
              "00"
              "001"
              "251"
              "000");
    EXPECT_EQ(res(1), 250);
    EXPECT_EQ(res(100), 151);
    EXPECT_EQ(res(101), 250);
    EXPECT_EQ(res(350), 1);
    EXPECT_EQ(s.arr_pos[1], 250);

    for (int p = 0; p <= 251; ++p) s.array_cell(p, 3) = static_cast<float>(std::abs(p - 240) % 20);
    eval_term(s,
              "200"
              "03"
              "04"
              "200"
              "251"
              "005");
    EXPECT_EQ(res(1), 0);  // the trough at 240, then 220
    EXPECT_EQ(s.array_cell(1, 4), 240);
    EXPECT_EQ(s.array_cell(2, 4), 220);
    EXPECT_EQ(s.array_cell(3, 4), -1);
    // The peaks: 250 (its neighbourhood cut at 250) and 221.
    EXPECT_EQ(res(101), 10);
    EXPECT_EQ(res(102), 19);
    EXPECT_EQ(s.array_cell(101, 4), 250);
    EXPECT_EQ(s.array_cell(102, 4), 221);
    EXPECT_EQ(s.array_cell(103, 4), -1);
}

TEST_F(Arrays, FieldsOutsideTheArraysDoNothing) {
    s.scalar_vals[0] = 999;
    s.scalar_vals[1] = std::numeric_limits<float>::quiet_NaN();
    const char* tokens[] = {
        "19111250",     // array 11
        "19101901",     // place 999 from A
        "19401901250",  // range from A
        "19401xx 250",  // not a number
        "19501R901         0",
        "198"
        "05"
        "06"
        "   1"
        "  -1"
        "   2"
        "  xx",
        "191019e9",  // places beyond any whole number, and a NaN variable
        "194019e9250",
        "19401902250",
        "19301240250-N"
        "   9.9e+37",  // a huge value field is no variable
    };
    for (const char* t : tokens) {
        EXPECT_EQ(eval_term(s, t), 0) << t;
        for (int p = 0; p < 352; ++p) ASSERT_EQ(res(p), -7) << t;
    }
}

}  // namespace

namespace {

// 載入陣列 of a period letter, a source field and the target fields.
// The source field is 20 characters (not bytes).
std::string load_token(char period, const std::string& source, const std::string& targets) {
    const auto chars = static_cast<std::size_t>(std::count_if(
        source.begin(), source.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    return "1900" + std::string(1, period) + source + std::string(20 - chars, ' ') + targets;
}

// A daily series of n bars: close 10 + i, volume 100 + i (i = 0 oldest),
// f_diff 1, t_diff 2, s_diff 4.
struct LoadArrays : ::testing::Test {
    static constexpr int n = 60;
    radar::RunState s;
    std::vector<float> days = std::vector<float>(static_cast<std::size_t>(radar::kDayColumns * n));
    std::vector<float> minutes = std::vector<float>(static_cast<std::size_t>(radar::kMinColumns * n));

    void set(int col, int i, float v) { days[static_cast<std::size_t>(col * n + i)] = v; }
    LoadArrays() {
        for (int i = 0; i < n; ++i) {
            for (int c = 1; c <= 4; ++c) set(c, i, 10.0f + static_cast<float>(i) + (c == 2 ? 1 : c == 3 ? -1 : 0));
            set(5, i, 100.0f + static_cast<float>(i));
            set(7, i, 1);
            set(8, i, 2);
            set(9, i, 4);
            minutes[static_cast<std::size_t>(i)] = 1000.0f + static_cast<float>(i);  // minute volume
        }
        s.day_bars = radar::SeriesView(days.data(), radar::kDayColumns, n, n - 1 - radar::kNewest, n);
        s.min_bars[0] = radar::SeriesView(minutes.data(), radar::kMinColumns, n, n - 1 - radar::kNewest, n);
        for (int a = 1; a <= 10; ++a)
            for (int p = 0; p <= 251; ++p) s.array_cell(p, a) = -7;
    }
};

TEST_F(LoadArrays, PlainSeries) {
    EXPECT_EQ(eval_term(s, load_token('A', "03收盤價", "01    ")), 0);
    EXPECT_EQ(s.array_cell(250, 1), 69);
    EXPECT_EQ(s.array_cell(249, 1), 68);
    EXPECT_EQ(s.array_cell(191, 1), 10);
    EXPECT_EQ(s.array_cell(190, 1), 0);  // before the loaded bars
    EXPECT_EQ(s.array_cell(0, 1), -7);

    eval_term(s, load_token('A', "13三大法人買賣超", "02    "));
    EXPECT_EQ(s.array_cell(250, 2), 7);
    eval_term(s, load_token('D', "04成交量", "03    "));
    EXPECT_EQ(s.array_cell(250, 3), 1059);
    // Daily-only sources with a week, and a first target of 00, load nothing.
    for (const auto& t : {load_token('B', "07融資餘額", "04    "), load_token('A', "03收盤價", "00  05"),
                          load_token('D', "10外資買賣超", "04    ")})
        eval_term(s, t);
    EXPECT_EQ(s.array_cell(250, 4), -7);
    EXPECT_EQ(s.array_cell(250, 5), -7);
}

TEST_F(LoadArrays, Averages) {
    for (int i = 0; i < n; ++i) set(5, i, 100.5f);
    eval_term(s, load_token('A', "20005均量", "01    "));
    EXPECT_EQ(s.array_cell(4, 1), -7);
    EXPECT_EQ(s.array_cell(5, 1), 0);  // places 1-5 hold no bar
    // The running sum is whole after each step: 100.5 rounds to 100, 200.5 to
    // 200 and so on, so the mean is 100, not 100.5.
    EXPECT_FLOAT_EQ(s.array_cell(250, 1), 100);
    eval_term(s, load_token('A', "21005均價", "02    "));
    EXPECT_FLOAT_EQ(s.array_cell(250, 2), 67);
    eval_term(s, load_token('A', "21000均價", "03    "));
    eval_term(s, load_token('A', "21251均價", "03    "));
    EXPECT_EQ(s.array_cell(250, 3), -7);
}

TEST_F(LoadArrays, IndicatorLines) {
    eval_term(s, load_token('A', "22004KD", "01  02"));
    EXPECT_EQ(s.array_cell(250, 1), -7);  // a period below 5
    eval_term(s, load_token('A', "22009KD", "01    "));
    EXPECT_EQ(s.array_cell(250, 1), s.series_rows[250].first);
    EXPECT_EQ(s.array_cell(250, 2), -7);
    EXPECT_NE(s.array_cell(250, 1), -7);
    eval_term(s, load_token('A', "29014DMI", "020304"));
    for (int a = 2; a <= 4; ++a) EXPECT_NE(s.array_cell(250, a), -7) << a;
    EXPECT_EQ(s.array_cell(250, 4), s.series_rows[250].third);
    eval_term(s, load_token('C', "31進出貨指標", "05    "));  // always the daily flow
    EXPECT_EQ(s.array_cell(250, 5), s.series_rows[250].second);
    EXPECT_NE(s.array_cell(250, 5), -7);
}

// Bars far above the band, then `inside` bars at the newest places in a
// band of 99.5 to 100.5 with the extremes given.
struct Blocks : LoadArrays {
    void band(int inside) {
        for (int p = 191; p <= 250; ++p) {
            const bool in = p > 250 - inside;
            set(2, p - 191, in ? 100.5f : 150);
            set(3, p - 191, in ? 99.5f : 140);
        }
    }
    void at(int place, float high, float low) {
        set(2, place - 191, high);
        set(3, place - 191, low);
    }
    float res(int p) const { return s.arr_result[static_cast<std::size_t>(p)]; }
};

TEST_F(Blocks, BoxReachingTheEvaluatedDay) {
    band(21);
    at(240, 101, 99.5f);
    at(235, 100.9f, 99.1f);
    at(232, 100.8f, 99.2f);
    at(241, 100.5f, 99.0f);
    eval_term(s, "2020A005010");
    const float want[] = {0, 21, 100.8f, 99.2f, -1};
    for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(res(k + 1), want[k]) << k + 1;
    EXPECT_EQ(res(250), -1);
}

TEST_F(Blocks, EightInsideBarsAndTheWidth) {
    band(7);
    eval_term(s, "2020A005001");
    EXPECT_EQ(res(1), -1);  // 7 bars are no block
    band(8);
    s.scalar_vals[0] = 9;  // A: a width of 9 counts the bar added by the test
    eval_term(s, "2020A005901");
    EXPECT_EQ(res(2), 8);
    eval_term(s, "2020A005010");
    EXPECT_EQ(res(1), -1);
}

// 120 daily bars (t = 1 at place 151): a straight decline to t = 70, then a
// rising zigzag channel with its lows on 49.5 + 0.2 t at t = 71, 81, 91 and
// its highs on 55.5 + 0.2 t at t = 76, 86, 96; the newest close is 71.
struct Channel : ::testing::Test {
    static constexpr int n = 120;
    radar::RunState s;
    std::vector<float> days = std::vector<float>(static_cast<std::size_t>(radar::kDayColumns * n));
    Channel() {
        for (int i = 0; i < n; ++i) {
            const int t = i - (n - 100) + 1;
            const int phase = ((t - 1) % 10 + 10) % 10;
            const float mid =
                t < 70 ? 65 + 0.2f * static_cast<float>(70 - t)
                       : 50 + 0.2f * static_cast<float>(t) + static_cast<float>(phase < 5 ? phase : 10 - phase);
            days[static_cast<std::size_t>(2 * n + i)] = mid + 0.5f;
            days[static_cast<std::size_t>(3 * n + i)] = mid - 0.5f;
            days[static_cast<std::size_t>(4 * n + i)] = mid;
        }
        s.day_bars = radar::SeriesView(days.data(), radar::kDayColumns, n, n - 1 - radar::kNewest, n);
        std::fill(s.arr_result.begin(), s.arr_result.end(), -7.0f);
    }
    float res(int p) const { return s.arr_result[static_cast<std::size_t>(p)]; }
};

TEST_F(Channel, SupportAndResistanceAtTheNewestBar) {
    eval_term(s, "2010A100");  // short lines only
    EXPECT_NEAR(res(1), 69.5f, 0.02f);
    EXPECT_EQ(res(2), 0);
    EXPECT_NEAR(res(101), 75.5f, 0.02f);
    EXPECT_EQ(res(102), 0);
    EXPECT_EQ(res(251), -7);

    eval_term(s, "2010A011");  // no medium or long lines
    EXPECT_EQ(res(1), 0);
    EXPECT_EQ(res(101), 0);

    eval_term(s, "2010A000");
    EXPECT_EQ(res(1), 0);
    EXPECT_EQ(res(101), 0);
}

TEST_F(Channel, FlatBarsAndLinesFarFromTheCloseGiveNothing) {
    days[static_cast<std::size_t>(4 * n + n - 1)] = 100;  // a close far above both lines
    eval_term(s, "2010A111");
    EXPECT_EQ(res(1), 0);
    EXPECT_EQ(res(101), 0);

    std::fill(days.begin(), days.end(), 10.0f);
    eval_term(s, "2010A111");
    for (int p = 1; p <= 250; ++p) ASSERT_EQ(res(p), 0);
}

}  // namespace
