#include "strategy/platform/preparation.h"

#include <gtest/gtest.h>

#include "strategy/eval/evaluator.h"
#include "strategy/program/token.h"
#include "support/scoped_platform.h"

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

// One trading day a month: every week bar and every month bar is one day bar.
strategy::eval::StockRows monthly_days() {
    strategy::eval::StockRows rows;
    for (int i = 0; i < 30; ++i) {
        ind::Bar b;
        b.date = 1100115 + (i / 12) * 10000 + (i % 12) * 100;
        b.open = b.high = b.low = b.close = 50.0f + static_cast<float>(i);
        b.high += 1;
        b.volume = 1000;
        rows.day.append(b);
    }
    return rows;
}

struct Figures : strategy::eval::Fundamentals {
    std::optional<int> market_of(std::string_view) override { return 1; }
    std::optional<double> capital_of(std::string_view) override { return 12345; }
    std::vector<RevenueReport> revenue_reports(std::string_view, int, int rows) override {
        std::vector<RevenueReport> r(static_cast<std::size_t>(rows));
        for (auto& x : r) x.incm_this = 500000;
        return r;
    }
};

// "Va = token" prepared and run over `rows` with the periods the preparation
// asks for (or `flags` when given).
float run_one_token(const std::string& token, const strategy::eval::StockRows& rows, std::string flags = "") {
    const Program prg = program({{"100", "008", token}});
    const auto prepared = prepare_program(prg);
    Figures figures;
    strategy::eval::Evaluator ev(prg, {&figures});
    ev.load_stock("2330", "台積電", rows, flags.empty() ? prepared.period_flags : flags);
    return ev.eval_expr(1, 3, 3).value;
}

// The codes whose layouts hold a period letter that neither the run's period
// loading nor the period shift takes read no bar series: in the week and the
// month period they give what they give in the day period.
TEST(Preparation, CodesOutsideThePeriodListsReadNoBarSeries) {
    test_support::ScopedPlatform platform;  // Rnd seeds from the clock
    const auto rows = monthly_days();
    struct Case {
        const char* code;
        const char* rest;  // after the offset and the letter
        float want;
    };
    const Case cases[] = {
        {"162", "", 1120615},  // the screening date: the newest day's
        {"163", "", 0},        // the side results of a range or rank scan not run
        {"165", "", 0},       {"166", "", 0}, {"167", "", 0}, {"168", "", 0}, {"177", "", 0},  // no crossing tested
        {"203", "", 12345},                                                                    // the capital
        {"204", "月營收", 5},  // the newest revenue report, in 100,000s
        {"201", "111", 0},     // no strategy value: loaded, not shifted
        {"034", "", 79},       // a bar value, loaded in its period: the newest close
    };
    for (const Case& c : cases) {
        const std::string offset = c.code == std::string("204") ? "1" : "0";
        for (const char letter : {'L', 'M', 'N'}) {
            const std::string token = c.code + offset + letter + c.rest;
            EXPECT_FLOAT_EQ(run_one_token(token, rows), c.want) << token;
        }
    }
    const float rnd = run_one_token("1890L", rows);
    EXPECT_EQ(run_one_token("1890M", rows), rnd);
    EXPECT_EQ(run_one_token("1890N", rows), rnd);
    // What a period not built would give: a bar value reads nothing.
    EXPECT_FLOAT_EQ(run_one_token("0340M", rows, "00000000100"), 0);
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
