#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/schema.h"
#include "support/data_folder.h"

namespace {

using db::CodeTable;
using db::Database;

std::vector<std::string> columns_in_file(db::Connection& c, const std::string& table) {
    std::vector<std::string> out;
    auto r = c.query("select name from pragma_table_info(?) order by cid", {table});
    while (r.next()) out.push_back(r.text(0));
    return out;
}

std::vector<std::string> defined_columns(const db::TableDef& t) {
    std::vector<std::string> out;
    for (const auto& c : t.columns) out.push_back(c.name);
    return out;
}

std::set<std::string> column_set(Database d, const std::string& table) {
    std::set<std::string> s;
    for (const auto& c : db::find_table(d, table)->columns) s.insert(c.name);
    return s;
}

TEST(Schema, EveryDatabaseIsCreatedWithAllItsTables) {
    test_support::DataFolder f;
    for (Database d : db::all_databases) {
        SCOPED_TRACE(std::string(db::file_name(d)));
        ASSERT_TRUE(std::filesystem::exists(f.file(db::file_name(d))));
        auto c = db::open_db(d);
        EXPECT_EQ(c.scalar("pragma journal_mode")->as_text(), "wal");
        for (const auto& t : db::tables_of(d)) {
            SCOPED_TRACE(t.name);
            EXPECT_EQ(columns_in_file(c, t.name), defined_columns(t));
        }
    }
    // A few tables each reader depends on, in the database it opens.
    EXPECT_NE(db::find_table(Database::comb, "alldata"), nullptr);
    EXPECT_NE(db::find_table(Database::comb, "wisescan"), nullptr);
    EXPECT_NE(db::find_table(Database::comb, "dload"), nullptr);
    EXPECT_NE(db::find_table(Database::comb, "trade_detail"), nullptr);
    EXPECT_NE(db::find_table(Database::user, "concept"), nullptr);
    EXPECT_NE(db::find_table(Database::mio, "mname"), nullptr);
    EXPECT_NE(db::find_table(Database::temp, "ans"), nullptr);
    EXPECT_TRUE(db::tables_of(Database::minuate).empty());
}

TEST(Schema, CreatingAgainKeepsTablesAndRows) {
    test_support::DataFolder f;
    f.add_stock("2330", "台積電");
    f.add_day_bars("2330", {{"A00104", 10, 11, 9, 10.5, 1200}});
    db::create_databases(f.data());
    auto c = db::open_db(Database::user);
    EXPECT_EQ(c.scalar("select count(*) from \"2330\"")->as_integer(), 1);
    EXPECT_EQ(c.scalar("select stk_name from stkname where stk_no = ?", {"2330"})->as_text(), "台積電");
}

TEST(Schema, PerCodeTablesFollowTheirTemplate) {
    test_support::DataFolder f;
    struct Case {
        CodeTable kind;
        std::string name;
        Database db;
        std::vector<std::string> some_columns;
    };
    const std::vector<Case> cases = {
        {CodeTable::day, "2330", Database::user, {"stk_date", "stk_c", "f_baln", "in_qty"}},
        {CodeTable::day, "000", Database::user, {"stk_date", "h1_u", "h1_d", "sugest"}},
        {CodeTable::minute, "2330", Database::minuate, {"stk_date", "stk_hhmm", "qty"}},
        {CodeTable::tick, "222", Database::detail, {"stk_time", "ok_price", "bs", "con_sale"}},
        {CodeTable::price_volume, db::prc_table_name("2330"), Database::byprice, {"stk_no", "price", "total_qty"}},
        {CodeTable::broker_day, db::broker_table_name(2), Database::mio, {"stk_date", "stk_no", "m_diff"}},
        {CodeTable::stk_broker, "2330", Database::mio, {"stk_date", "m_no", "m_buy"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(db::database_of(k.kind), k.db);
        f.create_code_table(k.kind, k.name);
        auto c = db::open_db(k.db);
        const auto cols = columns_in_file(c, k.name);
        for (const auto& col : k.some_columns) {
            EXPECT_NE(std::find(cols.begin(), cols.end(), col), cols.end()) << col;
        }
    }
    EXPECT_EQ(db::prc_table_name("2330"), "prc23");
    EXPECT_EQ(db::broker_table_name(2), "sn2");
    // Only the market index carries the commentary columns.
    auto day = db::code_table_def(CodeTable::day, "2330");
    EXPECT_EQ(day.find("h1_u"), nullptr);
    EXPECT_THROW(db::code_table_def(CodeTable::day, "23 0"), db::Error);
}

// Today's bar written in online mode sets only some columns of a new row;
// the others must read as numbers.
TEST(Schema, NewDayRowReadsZeroInTheColumnsNotSet) {
    test_support::DataFolder f;
    f.create_code_table(CodeTable::day, "2330");
    auto c = db::open_db(Database::user);
    EXPECT_TRUE(db::upsert_day_row(c, "2330", "A00104", {{"stk_c", 10.5}, {"stk_qty", 900}}));
    c.exec("update \"2330\" set f_diff = 7");
    EXPECT_FALSE(db::upsert_day_row(c, "2330", "A00104", {{"stk_c", 11.0}}));
    auto r = c.query("select * from \"2330\"");
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.real("stk_c"), 11.0);
    EXPECT_EQ(r.real("stk_qty"), 900);
    EXPECT_EQ(r.real("f_diff"), 7);  // an existing row keeps what it has
    EXPECT_FALSE(r.is_null("stk_num"));
    EXPECT_FALSE(r.is_null("out_qty"));
    EXPECT_TRUE(r.is_null("stk_mark"));
    EXPECT_FALSE(r.next());

    f.create_code_table(CodeTable::day, "000");
    db::upsert_day_row(c, "000", "A00104", {{"stk_c", 8000.0}});
    EXPECT_EQ(c.scalar("select h1_u from \"000\"")->as_integer(), 0);
}

// The event tags and the compound screen join wise / wisescan with alldata and
// read columns by bare name, so only the key may appear in both.
TEST(Schema, MarkTablesShareOnlyTheKeyWithAlldata) {
    const auto all = column_set(Database::comb, "alldata");
    for (const char* t : {"wise", "wisescan"}) {
        std::set<std::string> common;
        for (const auto& c : column_set(Database::comb, t)) {
            if (all.count(c)) common.insert(c);
        }
        EXPECT_EQ(common, (std::set<std::string>{"stk_no", "stk_date"})) << t;
    }
    // A bare-name read through the join works in the database itself.
    test_support::DataFolder f;
    f.add_alldata("2330", {{"A00104", 10, 11, 9, 10.5, 1200}});
    f.insert(Database::comb, "wisescan", {{"stk_no", "2330"}, {"stk_date", "A00104"}, {"k", 81.5}, {"ma10", 900}});
    auto c = db::open_db(Database::comb);
    auto r = c.query(
        "select * from wisescan a left join alldata b on a.stk_no = b.stk_no and a.stk_date = b.stk_date "
        "where a.stk_date = ? and k > ? and stk_qty > ma10",
        {"A00104", 80});
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.real("stk_c"), 10.5);
}

TEST(Schema, KeysRefuseDuplicatesWhereTheTableHasOne) {
    test_support::DataFolder f;
    f.add_alldata("2330", {{"A00104", 10, 11, 9, 10.5, 1200}});
    EXPECT_THROW(f.insert(Database::comb, "alldata", {{"stk_no", "2330"}, {"stk_date", "A00104"}}), db::Error);
    // A concept group may hold a member twice; the table has no key.
    f.insert(Database::user, "concept", {{"cept_name", "AI"}, {"stk_no", "2330"}});
    f.insert(Database::user, "concept", {{"cept_name", "AI"}, {"stk_no", "2330"}});
    auto c = db::open_db(Database::user);
    EXPECT_EQ(c.scalar("select count(*) from concept")->as_integer(), 2);
}

// The maintenance row of the download log has no p_ok: the download neither
// counts it as pending nor deletes it with the unfinished rows.
TEST(Schema, DownloadLogRowWithoutMarkIsNotPending) {
    test_support::DataFolder f;
    f.insert_rows(Database::comb, "dload", {"p_date", "p_seq", "p_ok"},
                  {{"991230", 400, "N"}, {"991230", 1000, "Y"}, {"991230", 9999, nullptr}});
    auto c = db::open_db(Database::comb);
    auto pending = c.query("select * from dload where p_ok = 'N' order by p_date, p_seq");
    ASSERT_TRUE(pending.next());
    EXPECT_EQ(pending.integer("p_seq"), 400);
    EXPECT_FALSE(pending.next());

    c.exec("delete from dload where p_date >= ? and p_ok <> 'Y'", {"991201"});
    auto left = c.query("select p_seq from dload order by p_seq");
    std::vector<std::int64_t> seqs;
    while (left.next()) seqs.push_back(left.integer(0));
    EXPECT_EQ(seqs, (std::vector<std::int64_t>{1000, 9999}));
}

}  // namespace
