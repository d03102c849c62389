#include "radar/editor/syntax_check.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace radar;

namespace {

// Tokens written by their codes, blank-separated ("017 100 009 0251 021").
std::vector<std::string> line(const std::string& codes) {
    std::istringstream in(codes);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

}  // namespace

TEST(TokenClasses, CodesFallIntoTheirClassesAndTheTableReadsAsTheRules) {
    const std::vector<std::pair<int, int>> cases{
        {0, 0},    {5, 0},   {120, 0},  {6, 1},    {7, 2},   {8, 3},   {15, 3},   {121, 3},  {16, 4},
        {17, 5},   {18, 5},  {19, 6},   {20, 6},   {21, 7},  {22, 8},  {30, 8},   {190, 8},  {25, 9},
        {98, 9},   {130, 9}, {188, 9},  {210, 9},  {252, 9}, {327, 9}, {100, 10}, {111, 10}, {140, 12},
        {149, 12}, {99, 11}, {112, 11}, {189, 11}, {-1, 11}, {999, 11}};
    for (const auto& [code, cls] : cases) EXPECT_EQ(class_of_code(code), cls) << code;

    // A, =, number: 11->10, 10->3, 3->9, 9->11 allowed; a line may not begin with an operator.
    EXPECT_EQ(class_table[11][10] + class_table[10][3] + class_table[3][9] + class_table[9][11], 0);
    EXPECT_EQ(class_table[11][0], 1);
}

TEST(LineCheck, ReportsTheFirstFaultOfEachKindAndPassesSoundLines) {
    const std::string paren = "行號30 左括弧數不等於右括弧數!!", fault = "行號30 程式錯誤!!";
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"", std::nullopt},                                       // empty line
        {"100 008 0251", std::nullopt},                           // A = 1
        {"019", std::nullopt},                                    // Else alone
        {"020", std::nullopt},                                    // End If alone
        {"024U◎255", std::nullopt},                               // Show alone
        {"019 100", fault},                                       // Else followed by a token
        {"100", std::nullopt},                                    // a variable alone
        {"112", std::nullopt},                                    // include list alone
        {"017 006 100 009 0251 021", paren},                      // If ( A > 1 Then
        {"100 008 0251 008 0252", fault},                         // two "=" outside If
        {"017 100 008 0251 014 101 008 0252 021", std::nullopt},  // If A = 1 And B = 2 Then
        {"100 008 101 009 0251", fault},                          // comparison outside If
        {"017 100 009 0251 009 0252 021", fault},                 // two comparisons in a row
        {"017 100 009 0251 014 016 006 101 009 0252 007 021", std::nullopt},
        {"017 016 100 009 0251 021", fault},  // Not without "("
        {"017 100 009 0251", fault},          // If without Then
        {"140 100", fault},                   // an array followed by no "="
        {"140 008 0251", std::nullopt},
        {"100 008 001 0251", fault},  // "= -1": comparison then operator
        {"001 0251", fault},          // a line beginning with an operator
        {"100 009 0251", fault},      // assignment without "="
    };
    for (const auto& [codes, message] : cases) EXPECT_EQ(check_line_tokens(line(codes), 3), message) << codes;
}

TEST(LineCheck, LongLinesAreCheckedWholeWithoutLimits) {
    // 200 tokens (If, 98 pairs "A >"/"And", Then) and more than 100 operators.
    std::vector<std::string> toks{"017"};
    for (int i = 0; i < 66; ++i) {
        if (i) toks.push_back(i % 2 ? "014" : "015");
        toks.insert(toks.end(), {"100", "009", "0251"});
    }
    toks.push_back("021");
    ASSERT_GT(toks.size(), 200u);
    EXPECT_EQ(check_line_tokens(toks, 500), std::nullopt);
    toks.insert(toks.end() - 1, {"009", "0252"});
    EXPECT_EQ(check_line_tokens(toks, 500), "行號5000 程式錯誤!!");
}
