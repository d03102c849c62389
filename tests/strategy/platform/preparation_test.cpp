#include "strategy/platform/preparation.h"

#include <gtest/gtest.h>

#include "strategy/program/token.h"

namespace {

using strategy::Program;
using strategy::platform::prepare_program;

Program program(const std::vector<std::vector<std::string>>& lines) {
    std::vector<std::string> joined;
    for (const auto& l : lines) joined.push_back(strategy::join_line_tokens(l));
    return Program(joined);
}

TEST(Preparation, PeriodsOfTheTokens) {
    struct Case {
        std::vector<std::vector<std::string>> lines;
        const char* mask;
        const char* flags;
    };
    const std::vector<Case> cases = {
        {{{"034 D"}, {"034 L", "009", "0255"}}, "   ", "10000000100"},              // 5 minutes and days
        {{{"034 D"}, {"034 M"}}, "   ", "10000000110"},                             // and weeks
        {{{"054 X"}}, "d  ", "00000000100"},                                        // 054 counts as A
        {{{"034 B"}, {"034 C"}, {"256 xN"}}, " wm", "00000000101"},                 // 256's letter at 6
        {{{"100", "008", "0255"}, {"017", "025 N", "021"}}, "   ", "00000000100"},  // no period token
    };
    for (const Case& c : cases) {
        const auto p = prepare_program(program(c.lines));
        EXPECT_EQ(p.period_mask, c.mask) << c.lines[0][0];
        EXPECT_EQ(p.period_flags, c.flags) << c.lines[0][0];
    }
}

TEST(Preparation, TokenMatrixAndTheLineCheck) {
    std::vector<int> checked;
    const auto p = prepare_program(program({{"100", "008", "0255"}, {}, {"023"}}),
                                   [&](const std::vector<std::string>&, int line) { checked.push_back(line); });
    EXPECT_EQ(checked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p.max_tokens, 3);
    EXPECT_EQ(p.tok_counts, (std::vector<int>{0, 3, 0, 1}));
    EXPECT_EQ(p.token(1, 3), "0255");
    EXPECT_EQ(p.first_token(2), "");
    EXPECT_EQ(p.token(1, 4), "");  // past the line
    EXPECT_EQ(prepare_program(program({{}, {}})).max_tokens, 0);
}

}  // namespace
