// The holdings chart's arithmetic: the price step from the lowest level, the
// colour bands, the scale with the close and the guards on the twips per step.

#include <gtest/gtest.h>

#include "reports/chip/chip_chart.h"

namespace reports::chip {
namespace {

constexpr double kHeight = 7815;

TEST(ChipChart, PriceStepFollowsTheLowestLevel) {
    const std::pair<float, float> cases[] = {{9.8f, 0.01f},  {10, 0.05f}, {50, 0.1f}, {100, 0.5f},
                                             {499.5f, 0.5f}, {500, 1},    {9999, 1}};
    for (const auto& [low, tick] : cases) EXPECT_FLOAT_EQ(price_tick(low), tick) << low;
}

TEST(ChipChart, BarColoursGradeTheAmount) {
    const std::pair<double, ui::Color> cases[] = {{500, ui::RGB(255, 255, 255)},   {1000, ui::RGB(255, 255, 255)},
                                                  {1000.5, ui::RGB(255, 255, 0)},  {2000.5, ui::RGB(255, 192, 128)},
                                                  {3001, ui::RGB(255, 0, 255)},    {5001, ui::RGB(0, 255, 0)},
                                                  {10000, ui::RGB(128, 255, 255)}, {10000.5, ui::RGB(128, 0, 255)}};
    for (const auto& [value, colour] : cases) EXPECT_EQ(bar_color(value), colour) << value;
}

TEST(ChipChart, TheScaleTakesTheCloseAfterTheStepIsChosen) {
    const std::vector<Level> levels = {{12, {}}, {9.8f, {}}};
    const ChartScale s = chart_scale(levels, 10.5f, kHeight);
    EXPECT_FLOAT_EQ(s.tick, 0.01f) << "the close of 10.5 does not change the step";
    EXPECT_EQ(s.row_step, 34);  // 7415 / 220 steps
    EXPECT_DOUBLE_EQ(s.y(12), 200);

    const ChartScale above = chart_scale(levels, 15, kHeight);
    EXPECT_FLOAT_EQ(above.max_prc, 15);
    EXPECT_DOUBLE_EQ(above.y(15), 200) << "the close line on the top grid line";

    const ChartScale none = chart_scale({}, 56.5f, kHeight);
    EXPECT_FLOAT_EQ(none.tick, 1);
    EXPECT_EQ(none.row_step, 7415);
}

TEST(ChipChart, ScaleLabelsThinOutUntilTheyNoLongerOverlap) {
    // Lines k with k % every == 0 get a price; a label stands ~200 twips high.
    const std::pair<int, int> cases[] = {{371, 1}, {150, 1}, {149, 2}, {100, 2}, {99, 3},
                                         {67, 3},  {66, 4},  {34, 6},  {1, 200}};
    for (const auto& [row_step, every] : cases) {
        EXPECT_EQ(label_every(row_step), every) << row_step;
        if (every > 2) {
            EXPECT_GE(every * row_step, 200) << row_step;
            EXPECT_LT((every - 1) * row_step, 200) << "no sparser than needed at " << row_step;
        }
    }
}

TEST(ChipChart, TwipsPerStepStayBetweenOneAndTheSixteenBitBound) {
    // A range of a million steps would round to 0 and never advance the grid.
    const ChartScale wide = chart_scale({{0.01f, {}}, {9000, {}}}, 0, kHeight);
    EXPECT_EQ(wide.row_step, 1);
    // A range far below one step would not fit 16 bits.
    const ChartScale narrow = chart_scale({{100, {}}, {100.001f, {}}}, 100, kHeight);
    EXPECT_EQ(narrow.row_step, 32767);
}

}  // namespace
}  // namespace reports::chip
