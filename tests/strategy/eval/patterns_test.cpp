// Heaven-earth signal, previous waves and the divergences.

#include <gtest/gtest.h>

#include <cmath>

#include "strategy/eval/chip_rows.h"
#include "strategy/eval/patterns.h"

using namespace strategy::eval;

namespace {

struct Bar {
    float high, low, close, volume = 100;
};

StockRows bars_of(const std::vector<Bar>& bars) {
    std::vector<float> closes;
    for (const Bar& b : bars) closes.push_back(b.close);
    StockRows rows = eval_test::with_chips(closes);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        rows.day.high[i] = bars[i].high;
        rows.day.low[i] = bars[i].low;
        rows.day.volume[i] = bars[i].volume;
    }
    return rows;
}

std::vector<float> wave(int n) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(std::round((50 + 10 * std::sin(i / 7.0)) * 100) / 100);
    return v;
}

TEST(HeavenEarth, TopAndBottomOfTheCciRange) {
    eval_test::Run r;
    std::vector<float> c = wave(250);
    c.back() += 30;
    r.load(eval_test::day_rows(c));
    EXPECT_EQ(r.value("1840L"), 1);
    c.back() -= 60;
    r.load(eval_test::day_rows(c));
    EXPECT_EQ(r.value("1840L"), -1);
    EXPECT_EQ(r.value("1841L"), 0);  // the bar before, within the range
    r.load(bars_of(std::vector<Bar>(250, Bar{20, 20, 20})));
    EXPECT_EQ(r.value("1840L"), 0);  // flat: every value 0
}

// 250 bars with a high at position 240 and the deepest close after it at 243.
StockRows peak_rows(float close_at_243) {
    std::vector<Bar> b(250, Bar{99, 98.5f, 98.8f});
    b[239] = {100, 99, 99.5f};
    b[242] = {98, 96.9f, close_at_243};
    return bars_of(b);
}

TEST(PreviousWave, WaveHighNeedsItsThreshold) {
    eval_test::Run r;
    const StockRows rows = peak_rows(97);  // 3 % below the high
    r.load(rows);
    EXPECT_EQ(r.value("1600L"), 100);
    EXPECT_EQ(r.st.range_top_date, eval_test::date_of(rows, 239));
    EXPECT_EQ(r.value("1600A"), 100);  // the day chip store
    EXPECT_EQ(r.value("1600D"), 0);    // minute periods have no threshold
    EXPECT_EQ(r.st.range_top_date, "0");
    r.load(peak_rows(97.1f));  // 2.9 %
    EXPECT_EQ(r.value("1600L"), 0);
    EXPECT_EQ(r.st.range_top_date, "0");

    // The low: a trough at 240 with a close 3 % above it at 243.
    std::vector<Bar> b(250, Bar{101.5f, 101, 101.2f});
    b[239] = {101, 100, 100.5f};
    b[242] = {103.5f, 101, 103};
    r.load(bars_of(b));
    EXPECT_EQ(r.value("1610L"), 100);
    EXPECT_EQ(r.value("1610N"), 0) << "a month needs 12 %";
}

TEST(VolumePriceDivergence, SingleAndDoubleAtHighs) {
    struct Case {
        const char* name;
        float ref_high, second_high;
        float value;
    };
    const Case cases[] = {
        {"double divergence", 60, 55, 2},
        {"second peak exists, reference high below it", 54, 55, 0},
        {"second peak discarded, single divergence", 60, 48, 1},
    };
    for (const Case& c : cases) {
        std::vector<Bar> b(20, Bar{45, 35, 40, 100});
        b[9] = {50, 35, 40, 500};              // e - 10
        b[15] = {c.second_high, 35, 40, 300};  // e - 4
        b[19] = {c.ref_high, 35, 40, 200};
        eval_test::Run r;
        r.load(bars_of(b));
        EXPECT_EQ(r.value("1700L"), c.value) << c.name;
        EXPECT_EQ(r.value("1700A"), 0) << "chip stores";
    }
    std::vector<Bar> b(20, Bar{45, 35, 40, 100});
    b[18] = {50, 35, 40, 900};  // the largest volume the bar before
    b[19] = {60, 35, 40, 200};
    eval_test::Run r;
    r.load(bars_of(b));
    EXPECT_EQ(r.value("1700L"), 0);
}

TEST(VolumePriceDivergence, SingleAndDoubleAtLows) {
    for (const float second_low : {38.0f, 40.0f}) {
        std::vector<Bar> b(20, Bar{50, 45, 47, 1000});
        b[7] = {50, 40, 47, 200};           // e - 12
        b[14] = {50, second_low, 47, 300};  // e - 5
        b[19] = {50, 37, 47, 500};
        eval_test::Run r;
        r.load(bars_of(b));
        EXPECT_EQ(r.value("1710L"), second_low == 38 ? 2 : 1) << second_low;
    }
}

// Closes rising by 1 each bar (high and low 1 around), then a last bar whose
// high still rises while its typical price falls.
StockRows turning_rows(int count) {
    std::vector<float> c;
    for (int i = 0; i < count; ++i) c.push_back(20.0f + i);
    StockRows rows = eval_test::day_rows(c);
    const float prev = c[c.size() - 2];
    rows.day.high.back() = prev + 2;
    rows.day.low.back() = prev - 10;
    rows.day.close.back() = prev - 5;
    return rows;
}

TEST(AveragePriceDivergence, CciTurnsAgainstTheHigh) {
    eval_test::Run r;
    r.load(turning_rows(40));
    EXPECT_EQ(r.value("1750L  9"), 1);
    EXPECT_EQ(r.value("1760L  9"), 0);
    EXPECT_EQ(r.value("1750L 84"), 0);  // the typical prices would start before position 0
    r.load(turning_rows(18));           // c = 2n
    EXPECT_EQ(r.value("1750L  9"), 0);
    r.load(turning_rows(19));
    EXPECT_EQ(r.value("1750L  9"), 1);
    r.load(bars_of(std::vector<Bar>(40, Bar{20, 20, 20})));
    EXPECT_EQ(r.value("1750L  9"), 0);
    EXPECT_EQ(r.value("1760L  9"), 0);
}

// A 1 % rise for 70 bars to a peak, a fall of about 4.5 %, a recovery and a
// last bar whose high passes the peak by `above` with a close move of `rise`.
std::vector<Bar> divergence_bars(float rise, bool close_at_high) {
    std::vector<Bar> b;
    float c = 50;
    for (int i = 0; i < 70; ++i, c *= 1.01f) b.push_back({c * 1.005f, c * 0.995f, c});
    const float peak = b.back().close;
    for (const float f : {0.985f, 0.97f, 0.96f, 0.955f, 0.965f, 0.975f, 0.985f, 0.995f, 1.0f})
        b.push_back({peak * f * 1.005f, peak * f * 0.995f, peak * f});
    const float prev = b.back().close;
    const float close = prev * (1 + rise);
    b.push_back({close_at_high ? close : std::max(close, peak) * 1.01f, close * 0.99f, close});
    return b;
}

// The same bars upside down: highs become lows.
std::vector<Bar> mirrored(std::vector<Bar> b) {
    for (Bar& x : b) x = {200 - x.low, 200 - x.high, 200 - x.close};
    return b;
}

TEST(IndicatorDivergence, NewHighAgainstTheMacdDifference) {
    eval_test::Run r;
    r.load(bars_of(divergence_bars(0.01f, false)));
    r.st.range_second_val = 77;
    EXPECT_EQ(r.value("1720L  6  6  9"), 1);
    EXPECT_EQ(std::fabs(r.st.range_second_val), 10);  // the peak 10 bars back
    for (const char* token : {"1720L  0  6  9", "1720L251  6  9", "1720L  6  0  9", "1730L  6  6  9"}) {
        r.st.range_second_val = 77;
        EXPECT_EQ(r.value(token), 0) << token;
        EXPECT_EQ(r.st.range_second_val, 77) << token;
    }
    // A strong last bar is no divergence.
    r.load(bars_of(divergence_bars(0.025f, true)));
    EXPECT_EQ(r.value("1720L  6  6  9"), 0);
    r.load(bars_of(divergence_bars(0.025f, false)));
    EXPECT_EQ(r.value("1720L  6  6  9"), 1);
    r.load(bars_of(divergence_bars(0.03f, false)));
    EXPECT_EQ(r.value("1720L  6  6  9"), 0);

    r.load(bars_of(mirrored(divergence_bars(0.01f, false))));
    EXPECT_EQ(r.value("1730L  6  6  9"), 1);
    EXPECT_EQ(std::fabs(r.st.range_second_val), 10);

    std::vector<Bar> short_history = divergence_bars(0.01f, false);
    short_history.erase(short_history.begin(), short_history.end() - 39);
    r.load(bars_of(short_history));
    EXPECT_EQ(r.value("1720L  6  6  9"), 0);  // fewer than 40 bars
}

}  // namespace
