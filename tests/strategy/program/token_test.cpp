#include "strategy/program/token.h"

#include <gtest/gtest.h>

#include "strategy/program/program.h"

using namespace strategy;
using Parts = std::vector<std::string>;

TEST(TokenSplitters, EverySeparatorClosesAPartAlsoAnEmptyOne) {
    EXPECT_EQ(split_line_tokens("001|025100|002"), (Parts{"001", "025100", "002"}));
    EXPECT_EQ(split_line_tokens(""), Parts{});
    EXPECT_EQ(split_line_tokens("a||b"), (Parts{"a", "", "b"}));
    EXPECT_EQ(split_slash_params("12/Va/x#"), (Parts{"12", "Va", "x#"}));
    EXPECT_EQ(split_slash_params(""), Parts{""});
    EXPECT_EQ(split_slash_params("1/2/"), (Parts{"1", "2", ""}));
    EXPECT_EQ(split_hash_params("ab#cd"), (Parts{"ab#", "cd#"}));
    EXPECT_EQ(split_bracket_params("ab[cd"), (Parts{"ab", "cd"}));
    EXPECT_EQ(join_line_tokens({"001", "", "002"}), "001||002");
    EXPECT_EQ(join_line_tokens({}), "");
}

TEST(TokenFields, CodeFieldsAndNameListCountCharacters) {
    EXPECT_EQ(token_code("0340L"), 34);
    EXPECT_EQ(token_code("327"), 327);
    EXPECT_EQ(token_code("02"), -1);
    EXPECT_EQ(token_code("a12"), -1);
    EXPECT_EQ(code_text(24), "024");
    EXPECT_EQ(fixed_part("076#L#  010[up[k"), "076#L#  010");
    EXPECT_EQ(name_list("076#L#  010[up[k"), "up[k");
    EXPECT_EQ(name_list("0340L"), "");
}

TEST(PeriodsAndBars, LettersNamesAndTheBarAndPeriodPart) {
    EXPECT_EQ(get_period_letter("135分"), "K");
    EXPECT_EQ(get_period_letter("週"), "M");
    EXPECT_EQ(get_period_letter("5分"), "D");
    EXPECT_EQ(get_period_letter("2分"), "");
    EXPECT_EQ(get_period_name("A"), "日");
    EXPECT_EQ(get_period_name("L"), "日");
    EXPECT_EQ(get_period_name("C"), "月");
    EXPECT_EQ(get_period_name("Z"), "");

    EXPECT_EQ(get_bars_ago_text("0"), " ");
    EXPECT_EQ(get_bars_ago_text("5"), "前5");
    EXPECT_EQ(get_bars_ago_text("c"), "前Vc");
    EXPECT_EQ(get_bars_ago_text("#"), "前V#");
    EXPECT_EQ(get_bar_pos_char("前12"), "2");
    EXPECT_EQ(get_bar_pos_char(" "), "0");
    EXPECT_EQ(get_bar_pos_char("前#"), "#");
    EXPECT_EQ(get_bar_pos_char("前Va"), "a");

    EXPECT_EQ(make_period_suffix(" ", "60分"), "60分_");
    EXPECT_EQ(make_period_suffix("前2", "日"), "前2_日_");
    EXPECT_EQ(make_period_suffix("Vb", "月"), "前Vb_月_");
}

TEST(LineLabels, RightAlignedInFourCharactersFiveFromLineThousand) {
    EXPECT_EQ(line_label(1), "  10");
    EXPECT_EQ(line_label(10), " 100");
    EXPECT_EQ(line_label(100), "1000");
    EXPECT_EQ(line_label(1000), "10000");
    EXPECT_EQ(pad_left("ab", 5), "   ab");
    EXPECT_EQ(pad_left("abcdef", 5), "abcdef");
    EXPECT_EQ(pad_left("ab", 0), "ab");
    EXPECT_EQ(pad_left("均線", 4), "  均線");
}

TEST(EntryTexts, SeparatorsAndFileMarksAreRefusedAtEntry) {
    struct Case {
        const char* text;
        EntryKind kind;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {"c:\\tovek\\a.txt", EntryKind::text, std::nullopt},
        {"a/b[c#d", EntryKind::text, std::nullopt},
        {"a|b", EntryKind::text, "文字請勿使用 [|] 字元"},
        {"say \"hi\"", EntryKind::text, "文字請勿使用 [\"] 字元"},
        {"a~b", EntryKind::text, "文字請勿使用 [~] 字元"},
        {"完～", EntryKind::text, "文字請勿使用 [～] 字元"},
        {"c:\\tovek\\a.txt [買]#", EntryKind::field, std::nullopt},
        {"a/b", EntryKind::field, "文字請勿使用 [/] 字元"},
        {"a|b/c", EntryKind::field, "文字請勿使用 [|] 字元"},
        {"均線abc", EntryKind::name, std::nullopt},
        {"", EntryKind::name, "變數名稱不可空白"},
        {"a/b", EntryKind::name, "變數名稱請勿使用 [/] 字元"},
        {"a[b", EntryKind::name, "變數名稱請勿使用 [[] 字元"},
        {"a#", EntryKind::name, "變數名稱請勿使用 [#] 字元"},
        {"a|b", EntryKind::name, "變數名稱請勿使用 [|] 字元"},
        {"abcdefghijklmnopqrst", EntryKind::name, std::nullopt},
        {"abcdefghijklmnopqrstu", EntryKind::name, "變數名稱不可超過20個字元"},
    };
    for (const Case& c : cases) EXPECT_EQ(check_entry_text(c.text, c.kind), c.message) << c.text;
}

TEST(ProgramLines, LimitsRefuseInsteadOfCuttingOrGrowing) {
    Program p;
    EXPECT_EQ(p.line_count(), 1);
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(p.set_line(1, {"100", "008", "0251"}), std::nullopt);
    EXPECT_EQ(p.line(1), "100|008|0251");
    EXPECT_FALSE(p.empty());

    std::vector<std::string> full(kMaxLineTokens, "000");
    EXPECT_EQ(p.set_line(1, full), std::nullopt);
    full.push_back("000");
    EXPECT_EQ(p.set_line(1, full), too_many_tokens_message());
    EXPECT_EQ(p.line_tokens(1).size(), std::size_t(kMaxLineTokens));
    EXPECT_EQ(p.set_line(1, {"223^a~b"}), "指令中不可有 [~] 字元");

    while (p.line_count() < kMaxLines) ASSERT_EQ(p.insert_line(p.line_count() + 1), std::nullopt);
    EXPECT_EQ(p.insert_line(1), too_many_lines_message());
    EXPECT_EQ(p.line_count(), kMaxLines);

    Program one;
    one.set_line(1, {"019"});
    one.delete_line(1);
    EXPECT_EQ(one.line_count(), 1);
    EXPECT_EQ(one.line(1), "");
    EXPECT_THROW(Program(std::vector<std::string>{}), std::invalid_argument);
}
