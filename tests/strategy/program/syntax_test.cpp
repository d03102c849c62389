#include "strategy/program/syntax.h"

#include <gtest/gtest.h>

using namespace strategy;

namespace {
// Token codes of the cases.
const char *If = "017", *ElseIf = "018", *Then = "021", *Eq = "008", *Gt = "009", *Lt = "011", *And = "014",
           *Not = "016", *Open = "006", *Close = "007", *Va = "100", *Vb = "101", *One = "0251", *Two = "0252",
           *Goto = "0220010", *Arr = "140", *Plus = "000";
}  // namespace

TEST(SyntaxCheck, EachRuleFailsOnItsLineAndPassesItsNearMiss) {
    struct Case {
        const char* name;
        std::vector<std::string> tokens;
        int rule;
    };
    const Case cases[] = {
        {"empty line", {}, 0},
        {"assignment", {Va, Eq, One}, 0},
        {"arithmetic", {Va, Eq, Vb, Plus, One}, 0},
        {"double assignment", {Va, Eq, Vb, Eq, One}, 3},
        {"condition with two =", {If, Va, Eq, One, And, Vb, Eq, Two, Then}, 0},
        {"variable then >", {Va, Gt, One}, 4},
        {"If without Then", {If, Va, Gt, One}, 5},
        {"If alone", {If}, 2},
        {"comparison outside a condition", {Va, Eq, Vb, Gt, One}, 6},
        {"two comparisons in a row", {If, Va, Gt, Vb, Gt, One, Then}, 7},
        {"Not with brackets", {If, Not, Open, Va, Gt, One, Close, And, Vb, Lt, Two, Then}, 0},
        {"ElseIf", {ElseIf, Va, Gt, One, Then}, 0},
        {"unbalanced bracket wins over neighbours", {Open, Va}, 1},
        {"statement followed by a token", {Goto, Va}, 2},
        {"array assignment", {Arr, Eq, One}, 0},
        {"unlisted code followed by a comparison", {"099", Gt, One}, 2},
        {"unlisted code followed by what starts a line", {"099", Va, Eq, One}, 0},
        {"unlisted code alone", {"326"}, 0},
        {"damaged token counts as unlisted", {"x1"}, 0},
    };
    for (const Case& c : cases) {
        const auto err = check_line(c.tokens, 1);
        EXPECT_EQ(err ? err->rule : 0, c.rule) << c.name;
        if (err) {
            EXPECT_EQ(err->blocks_run(), c.rule <= 2) << c.name;
        }
    }
}

TEST(SyntaxCheck, MessagesNameTheLineNumberTimesTen) {
    EXPECT_EQ(check_line({Va, Gt, One}, 3)->message, "行號30 程式錯誤!!");
    EXPECT_EQ(check_line({Open, Va}, 12)->message, "行號120 左括弧數不等於右括弧數!!");
}

TEST(SyntaxCheck, ClassesOfTheOddCodes) {
    EXPECT_EQ(tok_class(120), 0);   // ^ is arithmetic
    EXPECT_EQ(tok_class(121), 3);   // Xor links like And
    EXPECT_EQ(tok_class(223), 10);  // text constant
    EXPECT_EQ(tok_class(238), 10);  // bar counter
    EXPECT_EQ(tok_class(270), 10);  // custom variable
    EXPECT_EQ(tok_class(99), 11);
    EXPECT_EQ(tok_class(310), 11);
    EXPECT_EQ(tok_class(145), 12);
    // Xor takes part in neither rule 6 nor rule 7.
    EXPECT_FALSE(check_line({Va, Eq, Vb, "121", One}, 1));
}
