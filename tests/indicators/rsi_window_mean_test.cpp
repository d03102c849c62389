// RSI of the plain window means against its definition.

#include <gtest/gtest.h>

#include <vector>

#include "indicators/rsi_window_mean.h"

namespace {

using namespace ind;

Bars closes(const std::vector<float>& c) {
    Bars b;
    for (float v : c) b.append(Bar{.open = v, .high = v, .low = v, .close = v});
    return b;
}

TEST(RsiWindowMean, EachBarUsesOnlyItsOwnWindowOfChanges) {
    struct Case {
        const char* name;
        std::vector<float> close;
        int n, first;
        std::vector<float> rsi;
    };
    const Case cases[] = {
        // Gains 2 and 1 against a loss of 1 at bar 3; then the oldest change leaves each window.
        {"sliding window", {10, 12, 13, 12, 13, 12}, 3, 3, {75, 200.0f / 3, 100.0f / 3}},
        {"no change keeps the seed", {10, 10, 10, 10}, 2, 2, {50, 50}},
        {"a later flat window keeps the value before it", {10, 11, 11, 11}, 1, 1, {100, 100, 100}},
        {"first raised to the lookback", {10, 11, 12}, 2, 0, {100}},
        {"no period", {10, 11, 12}, 0, 1, {}},
    };
    for (const Case& c : cases) {
        const Bars b = closes(c.close);
        const RsiSeries r = rsi_window_mean(columns_of(b), c.first, b.size() - 1, {.n = c.n, .seed = 50});
        ASSERT_EQ(r.size(), static_cast<int>(c.rsi.size())) << c.name;
        for (int i = 0; i < r.size(); ++i) EXPECT_FLOAT_EQ(r.rsi[std::size_t(i)], c.rsi[std::size_t(i)]) << c.name;
    }
}

}  // namespace
