#include "script/code_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using script::code_row;
using script::Language;
using script::Token;
namespace field = script::field;

TEST(CodeTable, ColumnsSayWhereTheLanguagesDiffer) {
    struct Case {
        const char* name;
        int code;
        int strategy_class, radar_class;
        bool strategy_value, radar_term;
    };
    const Case cases[] = {
        {"a data item is a value in both", 34, script::value, script::value, true, true},
        {"a strategy statement is no radar code", 118, script::statement, script::line_end, false, false},
        {"a text literal is strategy only", 223, script::variable, script::line_end, false, false},
        {"load array is a statement the radar evaluator values", 190, script::statement, script::statement, true, true},
        {"the straight line draws in the strategy and is a radar term", 210, script::statement, script::value, false,
         true},
        {"189: the radar's check refuses what its evaluator would value", 189, script::value, script::line_end, true,
         true},
        {"Vm..Vz are strategy variables only", 312, script::variable, script::line_end, false, false},
        {"a damaged token", -1, script::line_end, script::line_end, false, false},
        {"beyond the table", 400, script::line_end, script::line_end, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(script::syntax_class(c.code, Language::strategy), c.strategy_class) << c.name;
        EXPECT_EQ(script::syntax_class(c.code, Language::radar), c.radar_class) << c.name;
        EXPECT_EQ(code_row(c.code).strategy_value, c.strategy_value) << c.name;
        EXPECT_EQ(code_row(c.code).radar_term, c.radar_term) << c.name;
    }
    EXPECT_EQ(code_row(39).radar_period, script::RadarPeriod::day_only);
    EXPECT_EQ(code_row(31).radar_period, script::RadarPeriod::own);
    EXPECT_EQ(code_row(162).radar_period, script::RadarPeriod::none);
}

TEST(CodeTable, ATokenIsDecodedOnceAndReadByFieldName) {
    const Token go("022120");
    EXPECT_EQ(go.code(), script::code::goto_);
    EXPECT_STREQ(go.row().name, "goto");
    EXPECT_TRUE(go.has(field::goto_target, Language::radar));
    EXPECT_FALSE(go.has(field::period, Language::strategy));
    EXPECT_EQ(go[field::goto_target], "120");

    const Token term("0342A009");
    EXPECT_EQ(term.char_of(field::bars_ago), '2');
    EXPECT_EQ(term.char_of(field::period), 'A');
    EXPECT_EQ(term[field::term_params], "009");

    const Token divergence("1990102000100200001000200000000005");
    EXPECT_TRUE(divergence.has(field::swing_width, Language::strategy));
    EXPECT_FALSE(divergence.has(field::swing_width, Language::radar)) << "199 differs between the languages";
    EXPECT_TRUE(divergence.has(field::gap_near, Language::radar));
    EXPECT_EQ(divergence[field::second_array], "02");

    const Token custom("270量比");
    EXPECT_EQ(custom[field::custom_name], "量比") << "fields count characters, not bytes";
    EXPECT_EQ(Token("03").code(), -1);
    EXPECT_EQ(Token("03").char_of(field::period), '\0');
}

TEST(CodeTable, RadarTermsNameTheirParameters) {
    const Token sar("0940AVa 0.020.2");
    EXPECT_EQ(sar[field::length], "Va ");
    EXPECT_EQ(sar[field::sar_step], "0.02");
    EXPECT_EQ(sar[field::sar_max], "0.2") << "shorter at the token's end";

    const Token institution("054外資20");
    EXPECT_EQ(institution[field::investor], "外資");
    EXPECT_EQ(institution[field::investor_days], "20") << "positions count characters";

    const Token ranking("1870A成交量   Va    5100   01200   15");
    EXPECT_EQ(ranking[field::rank_first], "成交量   ");
    EXPECT_EQ(ranking[field::rank_compare], "5");
    EXPECT_EQ(ranking[field::second_rank_bound], "200   ");
    EXPECT_EQ(ranking[field::rank_count], "5");

    // The layouts hold the fields, and fields_of shows where the radar's
    // tokens differ from the strategy's.
    struct Case {
        const char* token;
        const script::FieldSpec& f;
        bool strategy, radar;
    };
    const Case cases[] = {
        {"0720A 12 26  9", field::third_length, true, true},
        {"0930A 10 0.02 0.2", field::sar_max, true, true},
        {"2010A101", field::long_lines, true, true},
        {"0600A-20", field::average_length, false, true},
        {"2070A-20", field::average_length, false, true},
        {"3270A0001010020030000", field::tangle_first, false, true},
        {"0610A 10 20E", field::ema_cross_flag, true, false},
        {"2100A 14", field::length, false, true},
        {"024D*255", field::radar_show_colour, false, true},
        {"0340A", field::length, false, false},
    };
    for (const Case& c : cases) {
        const Token t(c.token);
        EXPECT_EQ(t.has(c.f, Language::strategy), c.strategy) << c.token << " " << c.f.name;
        EXPECT_EQ(t.has(c.f, Language::radar), c.radar) << c.token << " " << c.f.name;
    }
}

TEST(CodeTable, StrategyLayoutsNameTheFieldsTheirReadersRead) {
    struct Case {
        const char* token;
        const script::FieldSpec& field;
        const char* value;
    };
    const Case cases[] = {
        {"024U◎255", field::show_mark, "U◎"},
        {"024U◎255", field::show_colour, "255"},
        {"029###2[ab#", field::round_name, "ab#"},
        {"054外資00005", field::investor, "外資"},
        {"054外資00005", field::investor_days, "00005"},
        {"0600A0101", field::ema_flag, "1"},
        {"0610A0050201", field::ema_cross_flag, "1"},
        {"0930A0100.020.20", field::sar_step, "0.02"},
        {"0930A0100.020.20", field::sar_max, "0.20"},
        {"13803星期", field::clock_caption, "星期"},
        {"1640Lab", field::second_bar_variable, "b"},
        {"3270A005010020060E", field::fourth_length, "060"},
    };
    for (const Case& c : cases) {
        const Token t(c.token);
        EXPECT_TRUE(t.has(c.field, Language::strategy)) << c.token << " " << c.field.name;
        EXPECT_EQ(t[c.field], c.value) << c.token << " " << c.field.name;
    }
    EXPECT_FALSE(Token("0590A010").has(field::ema_flag, Language::strategy)) << "only 060 has the EMA flag at 9";
}

}  // namespace
