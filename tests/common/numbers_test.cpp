#include "common/errors.h"
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using namespace common;

TEST(Numbers, ValReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"", 0},         {"abc", 0},         {"12a", 12},   {"  -3.5xyz", -3.5}, {"+7", 7},          {".5", 0.5},
        {"-.25", -0.25}, {"1.2.3", 1.2},     {"1e3", 1000}, {"2.5E-2", 0.025},   {"1D2", 100},       {"1e", 1},
        {"3e+", 3},      {"1 2 3", 123},     {"- 5", -5},   {"\t4\n2", 42},      {"--5", 0},         {"-", 0},
        {".", 0},        {"1,000", 1},       {"&HFF", 255}, {"&hffff", -1},      {"&H10000", 65536}, {"&O17", 15},
        {"0905", 905},   {"1800\r\n", 1800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(val(c.text), c.value);
    }
    EXPECT_TRUE(std::isinf(val("1e400")));
}

TEST(Numbers, IsNumericIsTheNumberBoxTest) {
    struct Case {
        const char* text;
        bool numeric;
    };
    const Case cases[] = {
        {"", false},      {" ", false},    {" 12 ", true},   {"1e3", true},    {"-", false},
        {"12a", false},   {".", false},    {".5", true},     {"-5", true},     {"+5.", true},
        {"1e", false},    {"1e+", false},  {"1.5E-3", true}, {"1.2.3", false}, {"1 2", false},
        {"1,000", false}, {"&HFF", false}, {"- 5", false},   {"0905", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(is_numeric(c.text), c.numeric);
    }
}

TEST(Numbers, RoundingTruncationAndFloorStayApart) {
    struct Case {
        double x, even, fixed, floored;
    };
    const Case cases[] = {
        {2.5, 2, 2, 2},     {3.5, 4, 3, 3},    {-2.5, -2, -2, -3}, {-3.5, -4, -3, -4},
        {2.4999, 2, 2, 2},  {2.5001, 3, 2, 2}, {-2.7, -3, -2, -3}, {0.5, 0, 0, 0},
        {-0.5, -0, -0, -1}, {1.5, 2, 1, 1},    {7, 7, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(round_even(c.x), c.even);
        EXPECT_EQ(fix(c.x), c.fixed);
        EXPECT_EQ(int_floor(c.x), c.floored);
    }
}

// The rounding by 2^52 against the rule by floor and parity, bit for bit
// (the sign of a zero too): halves and their neighbours, the edges around
// 2^52 and 2^53, the smallest values, zeros, infinities, NaN, and values of
// every size.
TEST(Numbers, RoundEvenIsTheFloorAndParityRuleBitForBit) {
    const auto by_floor = [](double x) {
        if (!std::isfinite(x)) return x;
        const double f = std::floor(x);
        const double diff = x - f;
        if (diff > 0.5) return f + 1.0;
        if (diff < 0.5) return f;
        return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
    };
    std::vector<double> xs = {0.0,
                              -0.0,
                              0.5,
                              -0.5,
                              0.49999999999999994,
                              -0.49999999999999994,
                              std::numeric_limits<double>::denorm_min(),
                              -std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::min(),
                              0x1p52,
                              -0x1p52,
                              0x1p52 - 0.5,
                              -0x1p52 + 0.5,
                              0x1p52 - 1.5,
                              0x1p52 + 1,
                              0x1p53,
                              0x1p53 + 2,
                              -0x1p53,
                              std::numeric_limits<double>::max(),
                              -std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    for (int k = -2000; k <= 2000; ++k) {
        const double half = k + 0.5;
        xs.insert(xs.end(), {half, std::nextafter(half, 1e300), std::nextafter(half, -1e300), k / 3.0, k * 1e-3});
    }
    std::mt19937_64 random(20261230);
    for (int i = 0; i < 20000; ++i) {
        const double mantissa = std::uniform_real_distribution<double>(-1, 1)(random);
        xs.push_back(std::ldexp(mantissa, std::uniform_int_distribution<int>(-60, 60)(random)));
    }
    for (const double x : xs) {
        SCOPED_TRACE(x);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(round_even(x)), std::bit_cast<std::uint64_t>(by_floor(x)));
    }
}

TEST(Numbers, IntegerStoresDetectOverflow) {
    EXPECT_EQ(to_int16(32767.4), 32767);
    EXPECT_EQ(to_int16(32766.5), 32766);
    EXPECT_EQ(to_int16(-32768.5), -32768);  // halves to even stay in range
    EXPECT_EQ(to_int16(32767.5), std::nullopt);
    EXPECT_EQ(to_int16(-32769), std::nullopt);
    EXPECT_EQ(to_int16(546 * 60.0), 32760);
    EXPECT_EQ(to_int16(547 * 60.0), std::nullopt);
    EXPECT_EQ(to_int16(NAN), std::nullopt);
    EXPECT_EQ(to_int32(2147483647.4), 2147483647);
    EXPECT_EQ(to_int32(2147483647.5), std::nullopt);
    EXPECT_EQ(to_int32(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(to_int32(INFINITY), std::nullopt);
    EXPECT_EQ(cint(2.5), 2);
    EXPECT_EQ(clng(-3.5), -4);
    EXPECT_THROW(cint(40000), OverflowError);
    EXPECT_THROW(clng(3e9), OverflowError);
}

TEST(Numbers, SingleRoundsThroughFloat) {
    EXPECT_EQ(single(0.1), static_cast<double>(0.1f));
    EXPECT_NE(single(0.1), 0.1);
    EXPECT_EQ(single(1070625), 1070625.0);  // date numbers are exact
    EXPECT_EQ(single(16777217), 16777216.0);
    EXPECT_TRUE(std::isinf(single(1e39)));
    EXPECT_TRUE(std::isinf(single(-1e39)));
}
