#include "radar/terms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "radar/day_series.h"
#include "radar/radar_test_util.h"
#include "radar/screening_program.h"
#include "script/code_table.h"

namespace {

TEST(RadarTerms, SimpleTermsAndVariableFunctions) {
    radar::RunState s;
    s.scalar_vals = {-2.5f, 2.5f, 1.234f, 3, 7, 7, 150, -1};
    struct Case {
        const char* token;
        float want;
    };
    const Case cases[] = {
        {"02512.5", 12.5f}, {"026", 1},       {"027", 0},          {"030", 0},         {"099", 0},
        {"028100", -3},     {"098100", 2.5f}, {"0291010", 3},      {"0291000", -3},    {"0291022", 1.23f},
        {"096030405", 7},   {"097030405", 3}, {"096", -100000000}, {"097", 100000000},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(radar::eval_term(s, c.token), c.want) << c.token;
    for (const char* bad : {"025abc", "028112", "09603x", "09612"})
        EXPECT_TRUE(radar::is_error(radar::eval_term(s, bad))) << bad;
}

TEST(RadarTerms, BarOffsetsAndParameters) {
    radar::RunState s;
    s.scalar_vals = {2.5f, 3.5f, 150, -1, 7};
    EXPECT_EQ(radar::parse_bar_offset(s, '7'), 7);
    EXPECT_EQ(radar::parse_bar_offset(s, 'a'), 2) << "halves to even";
    EXPECT_EQ(radar::parse_bar_offset(s, 'b'), 4);
    EXPECT_EQ(radar::parse_bar_offset(s, 'c'), radar::kNoBar) << "beyond 100: no bar";
    EXPECT_EQ(radar::parse_bar_offset(s, 'd'), radar::kNoBar) << "below 0: no bar";
    EXPECT_EQ(radar::parse_bar_offset(s, 'A'), 0);
    EXPECT_EQ(radar::parse_bar_offset(s, 'm'), 0);
    EXPECT_EQ(radar::v_form_param(s, "  20", 1), 20);
    EXPECT_EQ(radar::v_form_param(s, "V e", 1), 7);
    EXPECT_EQ(radar::v_form_param(s, "xx", 5), 5);
    EXPECT_EQ(radar::letter_form_param(s, " 12"), 12);
    EXPECT_EQ(radar::letter_form_param(s, " Va"), 2);
    EXPECT_EQ(radar::letter_form_param(s, " Vz"), std::nullopt);
}

TEST(RadarTerms, DataItemsReadTheirPeriodAndNothingBeyondTheLoadedBars) {
    radar::RunState s;
    // Three daily bars: closes 50, 55, 0 at places 248..250 are not what we
    // want for 036; use 0, 50, 55 instead (place 248 is the oldest).
    std::vector<float> day(radar::kDayColumns * 3, 0);
    auto set = [&](int column, std::initializer_list<float> v) {
        int i = 0;
        for (float x : v) day[column * 3 + i++] = x;
    };
    set(4, {0, 50, 55});
    set(5, {10, 20, 30});
    set(16, {1, 2, 3});
    set(22, {4, 5, 2});
    s.day_bars = radar::SeriesView(day.data(), radar::kDayColumns, 3, 2 - radar::kNewest, 3);
    const struct {
        const char* token;
        float want;
    } cases[] = {
        {"0340A", 55}, {"0341A", 50}, {"0343A", 0}, {"0350A", 5},      {"0360A", 10}, {"0361A", -1},
        {"0370A", 30}, {"0370D", 0},  {"0420B", 3}, {"0460E", 0},      {"0552A", 1},  {"0551A", 0},
        {"0560A", 0},  {"0580A", 1},  {"0340L", 0}, {"054外資180", 0},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(radar::eval_term(s, c.token), c.want) << c.token;
}

// Every term that reads a bar offset, with an offset that names no bar: the
// term reads nothing before the oldest place (no read outside a series) and
// answers the same whichever variable named no bar.
TEST(RadarTerms, AnOffsetNamingNoBarReadsNothing) {
    const radar_test::Days days = radar_test::wavy(120);
    radar::RunState s;
    days.bind(s);
    int terms = 0;
    for (int c = 0; c <= script::code::last_code; ++c) {
        // Load array writes the arrays; 156 and 203 read the databases whatever the offset.
        if (!script::code_row(c).radar_term || c == script::code::load_array || c == 156 || c == 203) continue;
        bool reads_offset = false;
        for (const script::FieldSpec& f : script::fields_of(c, script::Language::radar))
            reads_offset = reads_offset || std::string_view(f.name) == script::field::bars_ago.name;
        if (!reads_offset) continue;
        const std::string code = std::to_string(1000 + c).substr(1);
        const std::string token = code + "aA  5  3  2  1";
        s.scalar_vals[0] = 150;
        const float beyond = radar::eval_term(s, token);
        s.scalar_vals[0] = -3;
        const float below = radar::eval_term(s, token);
        EXPECT_TRUE(beyond == below || (std::isnan(beyond) && std::isnan(below))) << token;
        ++terms;
    }
    EXPECT_GT(terms, 100);
    s.scalar_vals[0] = 150;
    EXPECT_EQ(radar::eval_term(s, "060aA   5"), 0) << "an average of no bars";
    EXPECT_EQ(radar::eval_term(s, "151aA  5"), -1) << "a range high of no bars";
}

}  // namespace

// What a program can read of the daily series, from its tokens: the bars
// back and the columns of its daily terms; other periods and plain values
// read none; an indicator of the prices and volume reads those as deep as a
// series holds (and its work rows are cleared for each stock); a length or
// offset held in a variable, or an indicator of other day columns, leaves the
// reach unbounded.
TEST(RadarTerms, TheDailyReachOfAProgram) {
    const auto bit = [](int c) { return std::uint32_t{1} << c; };
    const struct {
        std::vector<std::string> tokens;
        std::optional<radar::DayReach> reach;
    } cases[] = {
        {{"100", "008", "0340A"}, radar::DayReach{0, bit(4)}},
        {{"100", "008", "0353A", "000", "0367A"}, radar::DayReach{8, bit(4)}},
        {{"100", "008", "054外資20", "000", "054投信 5"}, radar::DayReach{19, bit(7) | bit(8)}},
        {{"100", "008", "054外資300"}, radar::DayReach{radar::kMaxBars, bit(7)}},
        {{"100", "008", "034aA", "000", "0450A", "000", "0550A"}, radar::DayReach{100, bit(4) | bit(19) | bit(22)}},
        {{"100", "008", "0349B", "000", "0371C", "000", "0340D", "000", "02512", "000", "0370A"},
         radar::DayReach{0, bit(5)}},
        {{"017", "0383A", "009", "0512A", "021"}, radar::DayReach{3, bit(6) | bit(10)}},
        {{"100", "008", "054外資Va"}, std::nullopt},
        {{"100", "008", "0690A  9", "000", "0720A  6 12 26", "000", "0340A"},
         radar::DayReach{radar::kMaxBars, bit(0) | bit(1) | bit(2) | bit(3) | bit(4) | bit(5), true}},
        {{"100", "008", "086aA 14", "000", "0341A"}, radar::DayReach{radar::kMaxBars, 0x3f, true}},
        {{"100", "008", "0690B  9", "000", "0370A"}, radar::DayReach{0, bit(5), true}},
        {{"100", "008", "0920A", "000", "0340A"}, std::nullopt},
        {{"100", "008", "0680A 20"}, std::nullopt},
        {{"100", "008", "1560A  1"}, std::nullopt},
    };
    for (const auto& c : cases) {
        radar::RunState s;
        const radar::ProgramNeeds needs = radar::build_tok_matrix(s, {radar_test::join(c.tokens)});
        ASSERT_EQ(needs.day_reach.has_value(), c.reach.has_value()) << c.tokens[2];
        if (!c.reach) continue;
        EXPECT_EQ(needs.day_reach->bars, c.reach->bars) << c.tokens[2];
        EXPECT_EQ(needs.day_reach->columns, c.reach->columns) << c.tokens[2];
        EXPECT_EQ(needs.day_reach->work_rows, c.reach->work_rows) << c.tokens[2];
    }
}
