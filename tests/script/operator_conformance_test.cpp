// One table of operator and precedence cases run against both expression
// evaluators, the strategy's (eval_expr) and the radar's (reduce_parens).
// Every case states what each language gives; a case whose answers differ
// names the difference, so no difference between the languages is left
// unstated.

#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "radar/expressions.h"
#include "radar/day_series.h"
#include "radar/radar_test_util.h"
#include "radar/terms.h"
#include "script/code_table.h"
#include "strategy/eval/eval_fixture.h"

namespace {

// What an evaluator makes of an expression: a value, or a failure (the
// strategy throws, the radar gives its error value).
struct Outcome {
    bool fails = false;
    float value = 0;
};
Outcome is(float v) { return {false, v}; }
const Outcome fails{true, 0};

std::string text_of(const Outcome& o) {
    if (o.fails) return "fails";
    std::ostringstream s;
    s << o.value;
    return s.str();
}

Outcome strategy_outcome(const std::vector<std::string>& toks) {
    eval_test::Run r;
    try {
        return is(r.expr(toks));
    } catch (const std::exception&) {
        return fails;
    }
}

Outcome radar_outcome(const std::vector<std::string>& toks) {
    radar::RunState s;
    const float v = radar_test::value_of(s, toks);
    return radar::is_error(v) ? fails : is(v);
}

std::string num(const std::string& v) { return "025" + v; }
std::string op(int c) { return script::code_text(c); }

namespace c = script::code;
const std::string Plus = op(c::plus), Minus = op(c::minus), Times = op(c::times), Div = op(c::divide),
                  IntDiv = op(c::int_divide), Mod = op(c::mod), Open = op(c::open_paren), Close = op(c::close_paren),
                  Eq = op(c::eq), Gt = op(c::gt), Lt = op(c::lt), And = op(c::and_), Or = op(c::or_), Not = op(c::not_),
                  Pow = op(c::power), Xor = op(c::xor_);

TEST(OperatorConformance, BothLanguagesApplyTheSameLevelsAndEveryDifferenceIsNamed) {
    struct Case {
        const char* rule;
        std::vector<std::string> toks;
        Outcome strategy;
        Outcome radar;
        const char* difference;  // nullptr: both languages agree
    };
    const Case cases[] = {
        // Levels and order.
        {"* before +", {num("2"), Plus, num("3"), Times, num("4")}, is(14), is(14), nullptr},
        {"a group first", {Open, num("2"), Plus, num("3"), Close, Times, num("4")}, is(20), is(20), nullptr},
        {"- left to right", {num("8"), Minus, num("3"), Minus, num("2")}, is(3), is(3), nullptr},
        {"^ left to right", {num("2"), Pow, num("3"), Pow, num("2")}, is(64), is(64), nullptr},
        {"^ before *", {num("2"), Plus, num("3"), Times, num("4"), Pow, num("2")}, is(50), is(50), nullptr},
        {"^ floors its exponent", {num("2"), Pow, num("2.7")}, is(4), is(4), nullptr},
        {"^ floors a negative exponent down", {num("2"), Pow, num("-0.5")}, is(0.5f), is(0.5f), nullptr},
        {"\\ after *", {num("7"), IntDiv, num("2"), Times, num("2")}, is(1), is(1), nullptr},
        {"\\ rounds halves to even", {num("2.5"), IntDiv, num("1")}, is(2), is(2), nullptr},
        {"\\ rounds 3.5 up", {num("3.5"), IntDiv, num("1")}, is(4), is(4), nullptr},
        {"Mod keeps the dividend's sign", {num("-7"), Mod, num("3")}, is(-1), is(-1), nullptr},
        {"Mod by a negative", {num("7"), Mod, num("-3")}, is(1), is(1), nullptr},
        {"comparisons left to right", {num("1"), Lt, num("2"), Eq, num("1")}, is(1), is(1), nullptr},
        {"comparisons after +", {num("1"), Plus, num("1"), Gt, num("1")}, is(1), is(1), nullptr},
        {"Not after comparisons", {Not, num("1"), Gt, num("2")}, is(1), is(1), nullptr},
        {"Not before And", {Not, num("0"), And, num("1")}, is(1), is(1), nullptr},
        {"And after comparisons", {num("3"), Gt, num("2"), And, num("1"), Gt, num("2")}, is(0), is(0), nullptr},
        {"And before Or", {num("1"), Or, num("1"), And, num("0")}, is(1), is(1), nullptr},
        {"Or before Xor", {num("1"), Xor, num("1"), Or, num("0")}, is(0), is(0), nullptr},
        // Truth: only a value above 0 is true.
        {"Not -1", {Not, num("-1")}, is(1), is(1), nullptr},
        {"-1 And 1", {num("-1"), And, num("1")}, is(0), is(0), nullptr},
        {"-1 Or 0", {num("-1"), Or, num("0")}, is(0), is(0), nullptr},
        {"-1 Xor -1", {num("-1"), Xor, num("-1")}, is(1), is(1), nullptr},
        {"0 Xor 0", {num("0"), Xor, num("0")}, is(0), is(0), nullptr},
        {"1 Xor 1", {num("1"), Xor, num("1")}, is(0), is(0), nullptr},
        // Precision: single-precision operands.
        {"0.1 + 0.2 = 0.3 in single precision", {num("0.1"), Plus, num("0.2"), Eq, num("0.3")}, is(1), is(1), nullptr},
        {"a sum beyond 2^24 reads back as a Single",
         {num("16777216"), Plus, num("1")},
         is(16777216),
         is(16777216),
         nullptr},
        {"nested groups",
         {Open, Open, num("1"), Plus, num("1"), Close, Times, Open, num("2"), Close, Close, Pow, num("2")},
         is(16),
         is(16),
         nullptr},
        // Failures.
        {"\\ by a divisor that rounds to 0", {num("7"), IntDiv, num("0.4")}, fails, fails, nullptr},
        {"Mod by 0", {num("7"), Mod, num("0")}, fails, fails, nullptr},
        {"an operator at the end", {num("1"), Plus}, fails, fails, nullptr},
        {"an operator at the start", {Times, num("7")}, fails, fails, nullptr},
        {"empty parentheses", {Open, Close}, fails, fails, nullptr},
        {"a closing parenthesis alone", {num("2"), Close}, fails, fails, nullptr},
        {"0 to a negative power", {num("0"), Pow, num("-1")}, fails, fails, nullptr},
        {"a product beyond the Single range", {num("1E+30"), Times, num("1E+30")}, fails, fails, nullptr},
        {"a comparison with a product beyond the Single range",
         {num("1E+30"), Times, num("1E+30"), Gt, num("5")},
         fails,
         fails,
         nullptr},
        {"a group beyond the Single range",
         {Open, num("1E+20"), Times, num("1E+20"), Close, Minus, num("1")},
         fails,
         fails,
         nullptr},
        {"a literal beyond the Single range", {num("1E+39"), Lt, num("0")}, fails, fails, nullptr},
        {"a product within the Single range", {num("1E+19"), Times, num("1E+19")}, is(1e38f), is(1e38f), nullptr},
        {"/ by 0",
         {num("10"), Div, num("0")},
         is(54321.99f),
         fails,
         "the strategy values a run with / by 0 as 54321.99 and logs it; the radar fails the expression"},
        {"/ by 0 inside a group",
         {Open, num("10"), Div, num("0"), Close, Plus, num("1")},
         is(54322.99f),
         fails,
         "the strategy's group re-enters as 54321.99 and the run goes on; the radar fails the whole expression"},
        {"two operands without an operator",
         {num("1"), num("2")},
         is(1),
         fails,
         "the strategy takes the first operand; the radar fails"},
        {"an opening parenthesis alone",
         {Open, num("2")},
         is(0),
         fails,
         "the strategy stops the run at 0 on the bracket it cannot value; the radar fails"},
        {"an array name as an operand",
         {num("5"), Plus, op(c::first_array)},
         is(0),
         fails,
         "the strategy stops the run at 0 on a code it cannot value; the radar fails"},
        {"a text literal",
         {op(c::text_literal) + "^ab", Plus, op(c::text_literal) + "^cd"},
         is(0),
         fails,
         "only the strategy has texts (the run's value is 0, its text \"abcd\"); the radar has no code 223"},
    };
    for (const Case& k : cases) {
        const Outcome s = strategy_outcome(k.toks), r = radar_outcome(k.toks);
        EXPECT_EQ(text_of(s), text_of(k.strategy)) << "strategy: " << k.rule;
        EXPECT_EQ(text_of(r), text_of(k.radar)) << "radar: " << k.rule;
        const bool differ = text_of(k.strategy) != text_of(k.radar);
        EXPECT_EQ(differ, k.difference != nullptr) << k.rule << ": a difference must be named, and only a difference";
    }
}

// A bar offset taken from a variable: within 0..100 it names that bar; outside
// it names no bar, and the item answers no data in both languages rather than
// the newest bar.
TEST(OperatorConformance, ABarOffsetFromAVariableOutsideItsRangeReadsNoBar) {
    const std::vector<float> closes = {10, 20, 30, 40, 50};
    eval_test::Run strategy_run;
    strategy_run.load(eval_test::day_rows(closes));
    // The same bars for the radar: high = close + 1, low = close - 1.
    radar_test::Days days(static_cast<int>(closes.size()));
    std::vector<float> highs, lows;
    for (float c : closes) {
        highs.push_back(c + 1);
        lows.push_back(c - 1);
    }
    days.set(2, highs);
    days.set(3, lows);
    days.set(4, closes);
    radar::RunState radar_state;
    days.bind(radar_state);
    struct Case {
        float va;
        const char* code;
        const char* rest;  // after the offset and the letter (the strategy's day "L", the radar's "A")
        float want;
    };
    const Case cases[] = {
        {2, "034", "", 30},         {2.5f, "034", "", 30},  // halves to even
        {100, "034", "", 0},                                // before the first bar
        {150, "034", "", 0},        {-1, "034", "", 0},      {40000, "034", "", 0},
        {1, "036", "", 33.333336f}, {150, "036", "", -1},     // no previous close
        {1, "151", "  3", 41},      {150, "151", "  3", -1},  // a range of no bars
    };
    for (const Case& k : cases) {
        strategy_run.st.scalar_vals[0] = k.va;
        radar_state.scalar_vals[0] = k.va;
        const std::string code = k.code;
        EXPECT_FLOAT_EQ(strategy_run.value(code + "aL" + k.rest), k.want) << "strategy: " << code << " Va = " << k.va;
        EXPECT_FLOAT_EQ(radar::eval_term(radar_state, code + "aA" + k.rest), k.want)
            << "radar: " << code << " Va = " << k.va;
    }
}

// 均線糾結% (327) answers -1 when an average it names is missing (too few
// bars) or it names none: in both languages, as 0 is the tightest tangle.
TEST(OperatorConformance, ATangleWithAMissingAverageIsMinusOneInBothLanguages) {
    const std::vector<float> closes = {10, 20, 30, 40, 50};
    eval_test::Run strategy_run;
    strategy_run.load(eval_test::day_rows(closes));
    radar_test::Days days(static_cast<int>(closes.size()));
    days.set(2, closes);
    days.set(3, closes);
    days.set(4, closes);
    radar::RunState radar_state;
    days.bind(radar_state);
    struct Case {
        const char* lengths;  // four fields of three characters
        bool ema;
        float want;
    };
    const Case cases[] = {
        {"002003000000", false, 12.5f},  // averages 45 and 40
        {"002000000000", false, 0},      // one average
        {"002010000000", false, -1},     // 10 bars of 5
        {"000000000000", false, -1},     // no average
        {"002003000000", true, -1},      // an EMA needs 20 bars more
    };
    for (const Case& k : cases) {
        const std::string lengths = k.lengths;
        EXPECT_FLOAT_EQ(strategy_run.value("3270L" + lengths + (k.ema ? "E" : "")), k.want)
            << "strategy: " << lengths << (k.ema ? " EMA" : "");
        EXPECT_FLOAT_EQ(radar::eval_term(radar_state, "3270A000" + std::string(k.ema ? "1" : "0") + lengths), k.want)
            << "radar: " << lengths << (k.ema ? " EMA" : "");
    }
}

TEST(OperatorConformance, OperatorLevelsComeFromTheCodeTable) {
    // The levels both evaluators apply, first to last.
    const std::vector<std::vector<int>> levels = {
        {c::power},
        {c::times, c::divide},
        {c::int_divide},
        {c::mod},
        {c::plus, c::minus},
        {c::eq, c::gt, c::ge, c::lt, c::le, c::ne},
        {c::not_},
        {c::and_},
        {c::or_},
        {c::xor_},
    };
    int operators = 0;
    for (std::size_t l = 0; l < levels.size(); ++l)
        for (int code : levels[l]) {
            EXPECT_EQ(script::operator_level(code), static_cast<int>(l) + 1) << code;
            ++operators;
        }
    int with_level = 0;
    for (const script::CodeRow& row : script::code_rows())
        if (row.level > 0) with_level += row.last - row.first + 1;
    EXPECT_EQ(with_level, operators) << "no other code carries an operator level";
}

}  // namespace
