// Terms both languages offer answer the same value on the same stock: a
// length the palette of either language takes gives the value its bars
// hold, in the strategy's evaluator (eval_value) as in the radar's
// (eval_term).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "radar/day_series.h"
#include "radar/terms.h"
#include "strategy/eval/eval_fixture.h"

namespace {

// Three characters, right-aligned: the fixed-field form of a length.
std::string field3(int n) {
    std::string s = std::to_string(n);
    return std::string(3 - s.size(), ' ') + s;
}

// 250 wavy closes; highs one above, lows one below, as eval_test::day_rows
// makes them.
std::vector<float> wavy_closes() {
    std::vector<float> c;
    for (int i = 0; i < 250; ++i)
        c.push_back(static_cast<float>(std::round((60 + 12 * std::sin(i / 9.0) + 0.08 * i) * 100) / 100));
    return c;
}

}  // namespace

// Every CCI length from 2 (one bar has no deviation) that 250 day bars give
// (2n bars, up to 125) is the same CCI in both languages; 126 is both
// languages' no-data marker.
TEST(TermConformance, TheCciOfEveryLengthTheDaysGiveIsTheSameInBothLanguages) {
    const std::vector<float> closes = wavy_closes();
    eval_test::Run strategy_run;
    strategy_run.load(eval_test::day_rows(closes));

    radar_test::Days days(250);
    std::vector<float> highs, lows;
    for (const float c : closes) {
        highs.push_back(c + 1);
        lows.push_back(c - 1);
    }
    days.set(1, closes);
    days.set(2, highs);
    days.set(3, lows);
    days.set(4, closes);
    days.fill(5, 100);
    radar::RunState radar_run;
    days.bind(radar_run);

    for (int n = 2; n <= 126; ++n) {
        SCOPED_TRACE(n);
        const float strategy = strategy_run.value("0890L" + field3(n));
        const float radar = radar::eval_term(radar_run, "0890A" + field3(n));
        EXPECT_EQ(strategy, radar);
        if (n < 126) {
            EXPECT_NE(strategy, 0);
        }
    }
    EXPECT_EQ(strategy_run.value("0890L126"), 999);
}
