#include <gtest/gtest.h>

#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "support/data_folder.h"

namespace {

TEST(Names, OnlyLettersDigitsAndUnderscoreMakeATableName) {
    for (const char* ok : {"2330", "000", "prc23", "sn2", "alldata", "re_cucl_1"}) {
        EXPECT_EQ(db::quote_name(ok), std::string("\"") + ok + "\"");
    }
    for (const char* bad : {"", "23\"30", "23'30", "2330;drop", "a.b", "../comb", "a/b", "a\\b", "000 ", " 000", "a-b",
                            "台積電", "x\ny"}) {
        EXPECT_THROW(db::quote_name(bad), db::Error) << bad;
        EXPECT_FALSE(db::is_valid_name(bad)) << bad;
    }
    EXPECT_FALSE(db::is_valid_name(std::string(65, 'a')));
}

TEST(Names, AnUnfitTableNameChangesNothing) {
    test_support::DataFolder f;
    f.add_alldata("2330", {{"A00104", 10, 11, 9, 10.5, 1200}});
    auto c = db::open_db(db::Database::comb);
    EXPECT_THROW(db::upsert(c, "alldata\" where 1=1; --", {{"stk_no", "2330"}}, {{"stk_c", 0}}), db::Error);
    EXPECT_THROW(db::upsert(c, "alldata", {{"stk_no\" = stk_no or \"x", "2330"}}, {{"stk_c", 0}}), db::Error);
    EXPECT_EQ(c.scalar("select stk_c from alldata")->as_real(), 10.5);
}

TEST(Names, LikePatternsMatchTheUsersCharactersLiterally) {
    test_support::DataFolder f;
    f.add_stock("0050", "台灣50%");
    f.add_stock("0056", "高股息500");
    f.add_stock("1101", "台泥");
    f.add_stock("2330", "5050指數");
    f.add_stock("2303", "A_B");
    f.add_stock("2317", "AxB");
    auto c = db::open_db(db::Database::comb);
    auto codes = [&](const std::string& pattern) {
        std::vector<std::string> out;
        auto r = c.query("select stk_no from stkname where stk_name like ? " + std::string(db::like_escape_clause) +
                             " order by stk_no",
                         {pattern});
        while (r.next()) out.push_back(r.text(0));
        return out;
    };
    EXPECT_EQ(codes(db::like_contains("50%")), (std::vector<std::string>{"0050"}));
    EXPECT_EQ(codes(db::like_contains("A_B")), (std::vector<std::string>{"2303"}));
    EXPECT_EQ(codes(db::like_contains("台")), (std::vector<std::string>{"0050", "1101"}));
    EXPECT_EQ(codes(db::like_prefix("50")), (std::vector<std::string>{"2330"}));
    EXPECT_EQ(codes(db::like_contains("\\")), (std::vector<std::string>{}));
    EXPECT_EQ(db::like_contains("a%b_c\\"), "%a\\%b\\_c\\\\%");
    EXPECT_EQ(db::like_prefix("TX"), "TX%");
}

}  // namespace
