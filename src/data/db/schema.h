#pragma once
// The table definitions of the seven databases: every table and column with
// its type, key and indexes, in one place (schema.cpp). The databases of a
// data folder and the per-code tables are created from these definitions.
//
//   create_database(database::comb, folder)      all fixed tables of comb.fan
//   create_code_table(conn, code_table::day, "2330")   one per-code table

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/db/databases.h"

namespace db {

enum class ColType { text, real, integer };

struct ColumnDef {
    std::string name;
    ColType type = ColType::real;
    bool default_zero = false;  // a row added without this column reads 0
};

struct TableDef {
    std::string name;
    std::vector<ColumnDef> columns;
    std::vector<std::string> primary_key;  // empty: the table has no key
    std::vector<std::vector<std::string>> indexes;

    const ColumnDef* find(std::string_view column) const;
};

// The fixed tables of a database (the per-code tables are not among them).
const std::vector<TableDef>& tables_of(Database d);
// The definition of one fixed table; nullptr when the database has none.
const TableDef* find_table(Database d, std::string_view table);

// Per-code tables: one table per instrument, named by a code.
enum class CodeTable {
    day,           // user.fan: one row per trading day ("2330", "000", "011", "222", "901")
    minute,        // minuate.fan: five-minute slots
    tick,          // detail.fan: intraday trades
    price_volume,  // byprice.fan: volume by price of the codes with one two-character prefix ("prc23")
    broker_day,    // mio.fan: what one broker traded of each share ("sn2")
    stk_broker,    // mio.fan: what each broker traded of one share ("2330")
};

Database database_of(CodeTable kind);
// The definition of the per-code table `name` of a kind (table "000" of the
// day kind carries the index's extra columns).
TableDef code_table_def(CodeTable kind, std::string_view name);

// "prc" followed by the first two characters of a share code ("2330" -> "prc23").
std::string prc_table_name(std::string_view stk_no);
// "sn" followed by the broker number (2 -> "sn2").
std::string broker_table_name(int m_no);

// The statements that create a table and its indexes (when missing).
std::vector<std::string> create_table_sql(const TableDef& t);

// Creates the file of a database in `folder` when missing and every fixed
// table of it that is missing. Existing tables and rows are left alone.
void create_database(Database d, const std::filesystem::path& folder);
// All seven databases in `folder`.
void create_databases(const std::filesystem::path& folder);
// Creates the fixed tables of `d` on an open connection.
void create_tables(Connection& c, Database d);
// Creates one per-code table (and its index) when missing. The name goes
// through quote_name(); an unfit name throws db::Error.
void create_code_table(Connection& c, CodeTable kind, std::string_view name);

// The upsert of one day row of a code's day table in user.fan (today's bar
// written in online mode): the row of `date` gets `values`; a row that has to
// be added gets 0 in every numeric column not among them, so that its readers
// find numbers there. Returns true when the row was added.
bool upsert_day_row(Connection& c, std::string_view code, std::string_view date, const Fields& values);

}  // namespace db
