#include "radar/expressions.h"

#include <gtest/gtest.h>

#include "radar_test_util.h"

namespace {

using namespace radar_test;

TEST(RadarExpressions, PrecedenceClassesApplyLeftToRight) {
    struct Case {
        std::vector<std::string> toks;
        float want;
    };
    const Case cases[] = {
        {{num("2"), Plus, num("3"), Times, num("4")}, 14},
        {{Open, num("2"), Plus, num("3"), Close, Times, num("4")}, 20},
        {{Open, Open, num("1"), Plus, num("1"), Close, Times, Open, num("2"), Close, Close, Pow, num("2")}, 16},
        {{num("8"), Minus, num("3"), Minus, num("2")}, 3},
        {{num("2"), Pow, num("3"), Pow, num("2")}, 64},
        {{num("2"), Pow, num("0.5")}, 1},
        {{num("2"), Pow, num("-0.5")}, 0.5},
        {{num("7"), IntDiv, num("2"), Times, num("2")}, 1},
        {{num("2.5"), IntDiv, num("1")}, 2},
        {{num("3.5"), IntDiv, num("1")}, 4},
        {{num("7"), Mod, num("-3")}, 1},
        {{num("-7"), Mod, num("3")}, -1},
        {{Not, num("1"), Gt, num("2")}, 1},
        {{Not, num("0"), And, num("1")}, 1},
        {{num("-1"), And, num("1")}, 0},
        {{num("-1"), Or, num("0")}, 0},
        {{num("-1"), Xor, num("-1")}, 1},
        {{num("0"), Xor, num("0")}, 0},
        {{num("1"), Xor, num("1")}, 0},
        {{num("1.5E+07")}, 15000000},
        {{num("0.1"), Plus, num("0.2"), Eq, num("0.3")}, 1},  // single precision: 0.3 either way
    };
    for (const Case& c : cases) {
        radar::RunState s;
        EXPECT_FLOAT_EQ(value_of(s, c.toks), c.want) << join(c.toks);
    }
}

TEST(RadarExpressions, FailuresGiveTheErrorValueThatNoComparisonHolds) {
    const std::vector<std::vector<std::string>> faults = {
        {A, Div, num("0")},
        {Open, A, Div, num("0"), Close, Plus, num("1")},
        {Open, A, Div, num("0"), Close, Lt, num("1")},
        {num("7"), IntDiv, num("0.4")},  // rounds to 0
        {num("7"), Mod, num("0")},
        {num("1"), Plus, "030"},  // no operand
        {num("1"), Plus},
        {num("1"), num("2")},
        {Open, num("2")},
        {num("2"), Close},
        {num("1E+30"), Times, num("1E+30")},
    };
    for (const auto& toks : faults) {
        radar::RunState s;
        EXPECT_TRUE(radar::is_error(value_of(s, toks))) << join(toks);
    }
    radar::RunState s;
    s.scalar_vals[0] = radar::kErrorValue;
    EXPECT_TRUE(radar::is_error(value_of(s, {A, "013", num("5")}))) << "<> with an error is no hit";
    EXPECT_TRUE(radar::is_error(value_of(s, {Not, A})));
}

TEST(RadarExpressions, TermsEnterWithSevenDigitsAndVariablesAsStored) {
    radar::RunState s;
    s.scalar_vals[0] = 1.0f / 3.0f;
    EXPECT_EQ(value_of(s, {A}), 1.0f / 3.0f);
    EXPECT_EQ(value_of(s, {num("0.3333333")}), 0.3333333f);
    EXPECT_EQ(value_of(s, {A, Eq, num("0.3333333")}), 0) << "the variable keeps all its digits";
}

}  // namespace
