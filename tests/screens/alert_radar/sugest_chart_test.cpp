// The alert history chart's content: which bars and alerts it reads, its
// scales, grid steps and read-outs.

#include <gtest/gtest.h>

#include "data/db/databases.h"
#include "screens/alert_radar/sugest_chart.h"
#include "support/data_folder.h"

namespace {

using namespace screens::alert_radar;

TEST(SugestChart, GridStepsFollowTheSpanAndTheVolumeSpread) {
    const std::pair<float, float> price_steps[] = {{1.9f, 0.1f}, {4.9f, 0.5f}, {5.0f, 1},   {24.9f, 3},
                                                   {49, 5},      {2999, 200},  {3000, 500}, {9000, 500}};
    for (const auto& [span, step] : price_steps) EXPECT_EQ(price_grid_step(span), step) << span;

    struct Case {
        float max, min;
        long step;
    };
    const Case volume_steps[] = {
        {8000, 500, 3000},  // half the spread 3,750 cut to its first digit
        {520, 500, 10},    {1500, 500, 500}, {120000, 99999, 10000}, {501, 500, 0},  // a spread below 2 has no step
        {500, 500, 0},
    };
    for (const Case& c : volume_steps) EXPECT_EQ(volume_grid_step(c.max, c.min), c.step) << c.max << " " << c.min;
}

TEST(SugestChart, PriceLevelsStartOnAWholeNumberAndEndAtTheTop) {
    SugestScale s;
    s.range = 10;
    s.price_floor = 49.25f;  // top 60.25, span 11.5: step 1
    const std::vector<float> levels = price_grid_levels(s);
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), 49);
    EXPECT_EQ(levels.back(), 60);
    EXPECT_EQ(levels.size(), 12u);
    // A price a float cannot step by 0.1 ends the walk instead of looping.
    s.range = 1;
    s.price_floor = 3e8f;
    EXPECT_LE(price_grid_levels(s).size(), 1u);
}

TEST(SugestChart, SlotsAndReadOuts) {
    EXPECT_EQ(slot_at(300, 235.75f), 2);
    EXPECT_EQ(slot_at(10, 235.75f), 1);
    EXPECT_EQ(slot_at(20000, 235.75f), 60);
    EXPECT_EQ(change_readout(31.5f, 1.5f), "漲跌: 1.5   5.00%");
    EXPECT_EQ(change_readout(28.5f, -1.5f), "漲跌: -1.5   -5.00%");
    EXPECT_EQ(change_readout(0, 0), "漲跌:  0   0%");
    EXPECT_EQ(change_readout(2, 2), "漲跌:  0   0%");
    EXPECT_EQ(advice_chars("量增.A"), (std::vector<std::string>{"量", "增", "．", "A"}));
    EXPECT_EQ(date_number_of_key("A70625"), 1070625);
    EXPECT_EQ(date_number_of_key("930527"), 930527);
    EXPECT_EQ(date_number_of_key(""), 0);
    EXPECT_EQ(sugest_code("2330 台積電"), "2330");
    EXPECT_EQ(sugest_code("000 加權指數"), "000");
    for (const char* bad : {"", "23;3 x", "ab12"}) EXPECT_FALSE(sugest_code(bad)) << bad;
}

class SugestLoad : public ::testing::Test {
protected:
    test_support::DataFolder folder;
    std::vector<std::string> keys = test_support::weekday_keys({2018, 1, 2}, 100);

    void SetUp() override {
        std::vector<test_support::day_bar> bars;
        for (int i = 0; i < 100; ++i) bars.push_back({keys[i], 50, 52, 48, 51, 1000.0 + i});
        folder.add_day_bars("2330", bars);
        folder.add_stock("2330", "台積電");
        for (int i : {10, 19, 20, 50, 79, 80})
            folder.insert(db::Database::comb, "sugest",
                          {{"stk_no", "2330"}, {"stk_date", keys[i]}, {"star", 2}, {"msg", "m" + std::to_string(i)}});
        folder.insert(db::Database::comb, "sugest", {{"stk_no", "1101"}, {"stk_date", keys[50]}, {"star", 1}});
    }
    SugestData load(const std::string& focus) {
        auto user = db::open_db(db::Database::user);
        auto comb = db::open_db(db::Database::comb);
        return load_sugest_data(user, comb, "2330", focus);
    }
    long number(int i) const { return date_number_of_key(keys[i]); }
};

TEST_F(SugestLoad, TheFocusDaySitsInTheMiddleWhenTheDataAllows) {
    struct Case {
        const char* name;
        std::string focus;
        int first, focus_slot;  // first: the key index in slot 1
    };
    const Case cases[] = {
        {"30 days each side", keys[50], 20, 31},         {"the latest day", keys[99], 40, 60},
        {"after the last bar", "A80101", 40, 0},         {"before the first bar", "A60101", 0, 0},
        {"a holiday between two bars", "A70304", 14, 0},
    };
    for (const Case& c : cases) {
        const SugestData d = load(c.focus);
        EXPECT_EQ(d.bar_count, 60) << c.name;
        EXPECT_EQ(long(d.bar_data[1][col_date]), number(c.first)) << c.name;
        EXPECT_EQ(long(d.bar_data[60][col_date]), number(c.first + 59)) << c.name;
        if (c.focus_slot) {
            EXPECT_EQ(long(d.bar_data[c.focus_slot][col_date]), number(c.focus_slot - 1 + c.first));
        }
    }
    const SugestData d = load(keys[50]);
    EXPECT_EQ(d.bar_data[1][col_volume], 1020);
    EXPECT_EQ(d.vol_min, 1020);
    EXPECT_EQ(d.vol_max, 1079);
    EXPECT_EQ(d.high, 52);
    EXPECT_EQ(d.low, 48);
    // Alerts of the drawn days only, of this stock, in date order.
    ASSERT_EQ(d.alert_rows.size(), 3u);
    EXPECT_EQ(d.alert_rows[0].date_number, number(20));
    EXPECT_EQ(d.alert_rows[1].msg, "m50");
    EXPECT_EQ(d.alert_rows[2].date_number, number(79));
    EXPECT_EQ(d.alert_rows[2].star, 2);
}

TEST_F(SugestLoad, AShortHistoryLeavesTheLaterSlotsEmptyAndAFlatOneHasNoScale) {
    folder.add_day_bars("1101", {{"A70104", 10, 10, 10, 10, 100}, {"A70105", 10, 10, 10, 10, 100}});
    auto user = db::open_db(db::Database::user);
    auto comb = db::open_db(db::Database::comb);
    const SugestData d = load_sugest_data(user, comb, "1101", "A70105");
    EXPECT_EQ(d.bar_count, 2);
    EXPECT_EQ(d.bar_data[3], SugestBar{});
    EXPECT_FALSE(sugest_scale(d, 14295, 4215, 5355));
    EXPECT_FALSE(sugest_scale(SugestData{}, 14295, 4215, 5355));

    const auto s = sugest_scale(load(keys[50]), 14295, 4215, 5355);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->bar_pitch, 235.75f);
    EXPECT_EQ(s->range, 4);
    EXPECT_FLOAT_EQ(s->price_floor, 47.7f);
    // The highest high 0.075 R below the top edge.
    EXPECT_NEAR(s->price_y(52, 4215), 4215 * 0.075 / 1.15, 0.01);
}

TEST_F(SugestLoad, OnlyListedCodesOfThreeOrFourDigitsAreFound) {
    auto user = db::open_db(db::Database::user);
    EXPECT_EQ(listed_stock(user, "2330"), "2330 台積電");
    for (const char* bad : {"", "9999", "2330;", "233", "%", "2330 "}) EXPECT_FALSE(listed_stock(user, bad)) << bad;
}

}  // namespace
