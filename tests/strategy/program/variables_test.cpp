#include "strategy/program/variables.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "strategy/program/token.h"

using namespace strategy;

TEST(ScalarNames, RenameAppliesRefusesOrRestores) {
    VarNames names;
    EXPECT_EQ(rename_scalar(names, 2, "Price1").kind, RenameOutcome::applied);
    EXPECT_EQ(names.caption(102), "Price1");
    EXPECT_EQ(rename_scalar(names, 16, "Lot").kind, RenameOutcome::applied);
    EXPECT_EQ(names.caption(316), "Lot");
    EXPECT_EQ(names.caption(116), std::nullopt);

    const RenameOutcome bad = rename_scalar(names, 16, "MA-5");
    EXPECT_EQ(bad.kind, RenameOutcome::refused);
    EXPECT_EQ(bad.message, "變數名稱請勿使用 [-] 字元");
    EXPECT_EQ(names.scalar[16], "Lot");
    EXPECT_EQ(rename_scalar(names, 16, "均線").message, "變數名稱請勿使用 [均] 字元");

    rename_scalar(names, 25, "Top");
    const RenameOutcome empty = rename_scalar(names, 25, "");
    EXPECT_EQ(empty.kind, RenameOutcome::emptied);
    EXPECT_EQ(empty.message, "變數名稱不可空白");
    EXPECT_EQ(names.caption(325), "Vz");

    names.reset_scalar_names();
    EXPECT_EQ(names.caption(102), "Vc");
    EXPECT_EQ(names.caption(309), "S10$");
}

TEST(ScalarNames, NamesThatReadAsNumbersOrBuiltInNamesAreRefused) {
    // "9" would show like KD's parameter 9, "Vb" like variable b.
    VarNames names;
    for (const char* typed : {"9", "0", "007", "1e5", "2D3", "Vb", "Vz"}) {
        const RenameOutcome r = rename_scalar(names, 0, typed);
        EXPECT_EQ(r.kind, RenameOutcome::refused) << typed;
        EXPECT_EQ(r.message, taken_name_message(typed)) << typed;
        EXPECT_EQ(names.scalar[0], "Va") << typed;
    }
    EXPECT_EQ(taken_name_message("9"),
              "變數名稱 [9] 不可使用：不可空白、不可為數字，也不可與內建的變數、K線位置或週期同名!!");
    // Its own default name, names holding digits, and another variable's
    // name given by the user stay allowed.
    for (const char* typed : {"V1", "Ma5", "e5", "Va", "Price1"})
        EXPECT_EQ(rename_scalar(names, 0, typed).kind, RenameOutcome::applied) << typed;
    EXPECT_EQ(rename_scalar(names, 1, "Price1").kind, RenameOutcome::applied);
}

TEST(NameLists, JoinedForTheDialogs) {
    VarNames names;
    const std::string scalars = list_scalar_names(names);
    EXPECT_TRUE(scalars.starts_with("Va|Vb|"));
    EXPECT_TRUE(scalars.ends_with("|Vy|Vz"));
    EXPECT_EQ(std::count(scalars.begin(), scalars.end(), '|'), 25);
    EXPECT_EQ(list_str_names(), "S1$|S2$|S3$|S4$|S5$|S6$|S7$|S8$|S9$|S10$");
    EXPECT_EQ(list_all_names(names), scalars + "|" + list_str_names());

    Program p({"270abc|008|0255", "270xyz|008|0251", "270abc|008|0250", ""});
    EXPECT_EQ(list_custom_names(p), "abc/xyz");
    EXPECT_EQ(list_custom_names(Program()), "");
}

TEST(CustomSlots, LookupByNameAndBracketListAndTheLimit) {
    CustomSlots slots;
    ASSERT_TRUE(slots.assign("abc", 5));
    EXPECT_EQ(slots.find_custom_slot("abc#"), 5);
    EXPECT_EQ(slots.find_custom_slot("abd#"), 0);
    EXPECT_EQ(slots.map_bracket_names("abc[zz"), (std::vector<float>{5, 0}));
    ASSERT_TRUE(slots.assign("abc", 7));
    EXPECT_EQ(slots.count(), 1);

    for (int i = 1; i < kMaxNames; ++i) ASSERT_TRUE(slots.assign("n" + std::to_string(i), float(i)));
    EXPECT_FALSE(slots.assign("one_more", 1));
    EXPECT_TRUE(slots.assign("abc", 9));
    EXPECT_EQ(slots.find_custom_slot("abc#"), 9);
    slots.clear();
    EXPECT_EQ(slots.find_custom_slot("abc#"), 0);
}

TEST(CustomNames, EntryRefusesSeparatorsAndA256thName) {
    std::vector<std::string> lines;
    for (int i = 1; i <= kMaxNames; ++i) lines.push_back("270n" + std::to_string(i) + "|008|0251");
    const Program full(lines);
    EXPECT_EQ(check_custom_name_entry(full, "n7"), std::nullopt);
    EXPECT_EQ(check_custom_name_entry(full, "new"), too_many_custom_names_message());
    EXPECT_EQ(check_custom_name_entry(Program(), "new"), std::nullopt);
    EXPECT_EQ(check_custom_name_entry(Program(), "a#b"), "變數名稱請勿使用 [#] 字元");
}
