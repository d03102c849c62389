#include "radar/editor/token_display.h"

#include <gtest/gtest.h>

#include "radar/editor/editor_fixture.h"

using namespace radar;

TEST(PeriodLetters, NamesAndLettersMapBothWaysAndOthersGiveNothing) {
    const std::vector<std::pair<std::string, std::string>> table{
        {"日", "A"},   {"週", "B"},   {"月", "C"},   {"5分", "D"},  {"10分", "E"}, {"15分", "F"},
        {"20分", "G"}, {"30分", "H"}, {"60分", "I"}, {"90分", "J"}, {"120分", "K"}};
    for (const auto& [name, letter] : table) {
        EXPECT_EQ(get_period_letter(name), letter);
        EXPECT_EQ(get_period_name(letter), name);
    }
    EXPECT_EQ(get_period_letter("180分"), "");  // no 180-minute series
    EXPECT_EQ(get_period_name("L"), "");
    EXPECT_EQ(get_period_name(""), "");
    EXPECT_EQ(get_period_name("a"), "");
}

TEST(PeriodSuffix, PrefixesFollowTheOrderOfTests) {
    EXPECT_EQ(make_period_suffix(" ", "日"), "");
    EXPECT_EQ(make_period_suffix(" ", "週"), "週_");
    EXPECT_EQ(make_period_suffix("前3", "日"), "前3_日_");
    EXPECT_EQ(make_period_suffix("Va", "60分"), "前Va_60分_");
    EXPECT_EQ(get_bars_ago_text("0"), " ");
    EXPECT_EQ(get_bars_ago_text("9"), "前9");
    EXPECT_EQ(get_bars_ago_text("l"), "前Vl");
    EXPECT_EQ(get_bar_pos_char("前3"), "3");
    EXPECT_EQ(get_bar_pos_char("Va"), "a");
    EXPECT_EQ(get_bar_pos_char(" "), "0");
}

TEST(ScalarNames, DefaultsListAndNameChecks) {
    ScalarNames n;
    EXPECT_EQ(n.list(), "Va|Vb|Vc|Vd|Ve|Vf|Vg|Vh|Vi|Vj|Vk|Vl");
    n.set_name(0, "Price1");
    EXPECT_EQ(n.caption_of_code(100), "Price1");
    EXPECT_EQ(n.caption_of_code(111), "Vl");
    EXPECT_EQ(n.caption_of_code(99), "股票代號");
    EXPECT_EQ(n.caption_of_code(112), std::nullopt);
    n.reset();
    EXPECT_EQ(n.name(0), "Va");

    EXPECT_EQ(check_scalar_name("Abc9"), std::nullopt);
    EXPECT_EQ(check_scalar_name(""), "變數名稱不可空白");
    EXPECT_EQ(check_scalar_name("a b"), "變數名稱請勿使用 [ ] 字元");
    EXPECT_EQ(check_scalar_name("x價格"), "變數名稱請勿使用 [價] 字元");
    EXPECT_EQ(check_scalar_name("a_b"), "變數名稱請勿使用 [_] 字元");
}

TEST(RenderToken, DataTokensShowTheirPrefixAndUnknownCodesShowNothing) {
    test::install_test_catalogue();
    ScalarNames names;
    const std::vector<std::pair<std::string, std::string>> cases{{"0310A", "開盤價"},
                                                                 {"0310B", "週_開盤價"},
                                                                 {"0313A", "前3_日_開盤價"},
                                                                 {"031aI", "前Va_60分_開盤價"},
                                                                 {"0310", "_開盤價"},
                                                                 {"0310L", "_開盤價"},
                                                                 {"999", ""},
                                                                 {"", ""},
                                                                 {"x12", ""}};
    for (auto [token, text] : cases) EXPECT_EQ(render_token(token, names), text) << token;
}

TEST(RenderToken, AShortShowIsRepairedInPlaceAndVariablesShowTheirCurrentName) {
    test::install_test_catalogue();
    ScalarNames names;
    std::string show = "024";
    EXPECT_EQ(render_token(show, names), "Show [ K線上方 , ◎ ]");
    EXPECT_EQ(show, "024U◎0");

    std::string var = "100";
    EXPECT_EQ(render_token(var, names), "Va");
    names.set_name(0, "Gap");
    EXPECT_EQ(render_token(var, names), "Gap");
}
