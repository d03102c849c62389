#include "strategy/eval/expr.h"

#include <gtest/gtest.h>

#include "strategy/eval/eval_error.h"
#include "strategy/eval/eval_fixture.h"

using strategy::eval::EvalError;

namespace {

// Token shorthands.
std::string num(const std::string& v) { return "025" + v; }
std::string str(const std::string& v) { return "223^" + v; }
const std::string plus = "000", minus = "001", times = "002", divide = "003", idiv = "004", mod = "005";
const std::string lp = "006", rp = "007", eq = "008", gt = "009", lt = "011";
const std::string and_ = "014", or_ = "015", not_ = "016", power = "120", xor_ = "121";

TEST(Expressions, OperatorsApplyByLevelLeftmostFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> toks;
        float value;
    };
    const Case cases[] = {
        {"literal", {num("3.5")}, 3.5f},
        {"times before plus", {num("2"), plus, num("3"), times, num("4")}, 14},
        {"group first", {lp, num("2"), plus, num("3"), rp, times, num("4")}, 20},
        {"power left to right", {num("2"), power, num("3"), power, num("2")}, 64},
        {"power floors the exponent", {num("2"), power, num("2.7")}, 4},
        {"negative exponent floors down", {num("2"), power, num("-0.5")}, 0.5f},
        {"integer division truncates", {num("7"), idiv, num("2")}, 3},
        {"integer division rounds halves to even", {num("2.5"), idiv, num("1")}, 2},
        {"Mod keeps the dividend's sign", {num("-7"), mod, num("3")}, -1},
        {"comparison is 1", {num("3"), gt, num("2")}, 1},
        {"And binds after comparisons", {num("3"), gt, num("2"), and_, num("1"), gt, num("2")}, 0},
        {"Not 0", {not_, num("0")}, 1},
        {"Not 5", {not_, num("5")}, 0},
        {"Not -1: only above 0 is true", {not_, num("-1")}, 1},
        {"Or", {num("-1"), or_, num("2")}, 1},
        {"1 Xor 0", {num("1"), xor_, num("0")}, 1},
        {"1 Xor 1", {num("1"), xor_, num("1")}, 0},
        {"0 Xor 0", {num("0"), xor_, num("0")}, 0},
        {"-1 Xor -1", {num("-1"), xor_, num("-1")}, 1},
        {"three deep",
         {lp, lp, num("1"), plus, num("2"), rp, times, lp, num("3"), plus, lp, num("4"), minus, num("1"), rp, rp, rp},
         18},
        {"group divided by zero is 54321.99", {num("10"), divide, num("0")}, 54321.99f},
        {"group keeps 54321.99 in the enclosing run", {lp, num("10"), divide, num("0"), rp, plus, num("1")}, 54322.99f},
        {"an array name stops the run at 0", {num("5"), plus, "140"}, 0},
        {"a custom variable never assigned", {"270abc", plus, num("1")}, 1},
        {"value codes without a handler yet give 0", {"201", plus, num("1")}, 1},
    };
    for (const Case& c : cases) {
        eval_test::Run r;
        EXPECT_FLOAT_EQ(r.expr(c.toks), c.value) << c.name;
        EXPECT_EQ(r.text(), "") << c.name;
    }
}

TEST(Expressions, DivisionByZeroIsKeptAndLogged) {
    eval_test::Run r;
    r.st.eval_line = 3;
    EXPECT_EQ(r.expr({num("10"), divide, num("0"), gt, num("1")}), 54321.99f);
    ASSERT_EQ(r.log.lines.size(), 1u);
    EXPECT_NE(r.log.lines[0].find("第 3 行"), std::string::npos);
}

TEST(Expressions, TextRunsJoinAndStayText) {
    struct Case {
        const char* name;
        std::vector<std::string> toks;
        std::string text;
    };
    const Case cases[] = {
        {"two literals", {str("ab"), plus, str("cd")}, "abcd"},
        {"a text replaces the earlier sum", {num("1"), plus, num("2"), plus, str("ab")}, "abab"},
        {"a text group re-enters as text", {lp, str("ab"), rp, plus, num("1")}, "ab1"},
        {"a large Single joins in exponent form", {str("x"), plus, num("12345678")}, "x1.234568E+07"},
        {"a small Single joins in exponent form", {str("x"), plus, num("0.00001")}, "x1E-05"},
        {"a group's number re-enters as a Single",
         {str("x"), plus, lp, num("12345678"), plus, num("1"), rp},
         "x1.234568E+07"},
        {"the stock code", {"274", plus, str("!")}, "2330!"},
    };
    for (const Case& c : cases) {
        eval_test::Run r;
        r.st.scan_stk_no = "2330";
        EXPECT_EQ(r.expr(c.toks), 0.0f) << c.name;
        EXPECT_EQ(r.text(), c.text) << c.name;
    }
}

TEST(Expressions, FailuresNameTheirCause) {
    struct Case {
        const char* name;
        std::vector<std::string> toks;
        EvalError::Kind kind;
    };
    const Case cases[] = {
        {"comparing a text", {"274", eq, str("2330")}, EvalError::type_mismatch},
        {"integer division by 0", {num("7"), idiv, num("0.4")}, EvalError::division_by_zero},
        {"Mod by 0", {num("7"), mod, num("0")}, EvalError::division_by_zero},
        {"an operator at the end", {num("7"), plus}, EvalError::type_mismatch},
        {"an operator at the start", {times, num("7")}, EvalError::type_mismatch},
        {"empty parentheses", {lp, rp}, EvalError::type_mismatch},
        {"a literal that is no number", {num("abc")}, EvalError::type_mismatch},
        {"0 to a negative power", {num("0"), power, num("-1")}, EvalError::overflow},
        {"a product beyond the Single range", {num("1E+30"), times, num("1E+30"), gt, num("5")}, EvalError::overflow},
        {"an empty text variable alone", {"300"}, EvalError::type_mismatch},
        {"too many tokens", std::vector<std::string>(201, num("1")), EvalError::too_many_tokens},
    };
    for (const Case& c : cases) {
        eval_test::Run r;
        try {
            r.expr(c.toks);
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const EvalError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.name << ": " << e.what();
        }
    }
}

struct Markets : strategy::eval::Fundamentals {
    std::optional<int> market_of(std::string_view code) override {
        if (code == "2330") return 1;
        return std::nullopt;
    }
};

TEST(Expressions, MarketComesFromTheFundamentalsAndIsZeroWithoutARow) {
    eval_test::Run r;
    Markets m;
    r.svc.fundamentals = &m;
    r.st.scan_stk_no = "2330";
    EXPECT_EQ(r.expr({"276", eq, num("1")}), 1.0f);
    r.st.scan_stk_no = "9999";
    EXPECT_EQ(r.expr({"276"}), 0.0f);
}

TEST(Expressions, VariablesReadTheirSlots) {
    eval_test::Run r;
    r.st.scalar_vals[2] = 4;   // Vc, token 102
    r.st.scalar_vals[12] = 6;  // Vm, token 312
    ASSERT_TRUE(r.st.custom.assign("量比", 1.5f));
    EXPECT_EQ(r.expr({"102", times, "312", plus, "270量比"}), 25.5f);
}

}  // namespace
