// The statement texts the remote client sends, checked for what SQL Server
// (through the FreeTDS driver) accepts as well as PostgreSQL: no server has
// to be at hand for this.

#include <gtest/gtest.h>

#include <regex>

#include "common/strings.h"
#include "data/remote/online_tables.h"

namespace {

using remote::PickTable;

std::vector<std::string> all_statements() {
    std::vector<std::string> out = {std::string(remote::slot_select), std::string(remote::dayclass_select)};
    for (PickTable t : {PickTable::daily, PickTable::weekly}) {
        for (int side : {1, -1})
            for (bool with_date : {false, true}) out.push_back(remote::open_picks_select(t, side, with_date));
        out.push_back(remote::pick_update(t));
        out.push_back(remote::pick_insert(t));
        out.push_back(remote::pick_lookup(t));
    }
    return out;
}

TEST(RemoteStatements, TheFixedReadsAreTheSystemsOwnTexts) {
    EXPECT_EQ(remote::dayclass_select, "select * from dbo.dayclass order by stk_date desc , stk_rate desc");
    EXPECT_EQ(remote::open_picks_select(PickTable::daily, 1, false),
              "select * from dbo.ai where trd = 1 and closed = 'N' order by stk_date desc , trd , stk_no");
    EXPECT_EQ(remote::open_picks_select(PickTable::daily, -1, false),
              "select * from dbo.ai where trd = -1 and closed = 'N' order by stk_date desc , trd , stk_no");
    EXPECT_EQ(remote::open_picks_select(PickTable::weekly, -1, false),
              "select * from dbo.ai2 where trd = -1 and closed = 'N' order by stk_date desc , trd , stk_no");
    EXPECT_EQ(remote::open_picks_select(PickTable::weekly, 1, true),
              "select * from dbo.ai2 where trd = 1 and closed = 'N' and stk_date = ? "
              "order by stk_date desc , trd , stk_no");
    EXPECT_EQ(remote::slot_key("0627", remote::Market::listed, 1), "0627sd01");
    EXPECT_EQ(remote::slot_key("1231", remote::Market::otc, 54), "1231td54");
}

TEST(RemoteStatements, EveryTextKeepsToSqlThatSqlServerAndPostgresqlBothAccept) {
    // Each pattern is something one of the two servers refuses or reads
    // differently.
    struct Rule {
        const char* what;
        std::regex pattern;
    };
    const std::regex::flag_type ci = std::regex::icase | std::regex::ECMAScript;
    const Rule rules[] = {
        {"TOP (SQL Server only)", std::regex(R"(\btop\b)", ci)},
        {"LIMIT or OFFSET (PostgreSQL only)", std::regex(R"(\b(limit|offset|fetch)\b)", ci)},
        {"MERGE", std::regex(R"(\bmerge\b)", ci)},
        {"ON CONFLICT / RETURNING / OUTPUT", std::regex(R"(\b(conflict|returning|output)\b)", ci)},
        {"ILIKE", std::regex(R"(\bilike\b)", ci)},
        {"'::' casts", std::regex(R"(::)")},
        {"'||' or '+' joining text", std::regex(R"(\|\||'\s*\+|\+\s*')")},
        {"double-quoted or bracketed names", std::regex(R"(["\[\]`])")},
        {"numbered parameters", std::regex(R"(\$\d|@\w|:\w)")},
        {"boolean literals", std::regex(R"(\b(true|false)\b)", ci)},
        {"more than one statement", std::regex(R"(;)")},
        {"ODBC escapes", std::regex(R"(\{)")},
        {"server clock functions", std::regex(R"(\b(now|getdate|current_timestamp)\b)", ci)},
        {"NULL comparisons with '='", std::regex(R"([=<>]\s*null\b)", ci)},
    };
    for (const std::string& sql : all_statements()) {
        for (const Rule& r : rules) EXPECT_FALSE(std::regex_search(sql, r.pattern)) << r.what << " in: " << sql;
        // Every table named is one of the four remote tables, with its schema.
        std::smatch m;
        const std::regex table(R"(\b(from|into|update)\s+(\S+))", ci);
        for (auto it = std::sregex_iterator(sql.begin(), sql.end(), table); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[2];
            EXPECT_TRUE(name == "dbo.stock" || name == "dbo.dayclass" || name == "dbo.ai" || name == "dbo.ai2")
                << name << " in: " << sql;
        }
        // Literals are plain single-quoted text of letters and digits.
        const std::regex literal(R"('([^']*)')");
        for (auto it = std::sregex_iterator(sql.begin(), sql.end(), literal); it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(std::regex_match((*it)[1].str(), std::regex("[A-Za-z0-9]*"))) << sql;
    }
}

TEST(RemoteStatements, TheUpsertBindsTheSevenColumnsOnceEach) {
    const auto marks = [](const std::string& sql) { return std::count(sql.begin(), sql.end(), '?'); };
    for (PickTable t : {PickTable::daily, PickTable::weekly}) {
        EXPECT_EQ(marks(remote::pick_update(t)), 7);
        EXPECT_EQ(marks(remote::pick_insert(t)), 5);
        const std::string insert = remote::pick_insert(t);
        for (const char* column : {"stk_date", "stk_no", "trd", "in_prc", "out_prc", "ps", "closed"})
            EXPECT_NE(insert.find(column), std::string::npos) << column;
    }
}

}  // namespace
