#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/db/connection.h"
#include "data/db/databases.h"
#include "support/data_folder.h"

namespace {

using db::Database;

// One row as a reader sees it: the head cells' texts, the number cells'
// bits, the first null among them and which are null.
struct Row {
    std::vector<std::string> head;
    std::vector<std::uint64_t> bits;
    int null_at = -1;
    std::vector<bool> nulls;
    bool operator==(const Row&) const = default;
};

std::uint64_t bits_of(double d) {
    std::uint64_t b = 0;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// The query written out, each number cell read by Rows::real().
std::vector<Row> read_plain(db::Connection& c, int heads, const std::string& head, const std::string& numbers,
                            const std::string& rest, const db::Params& p) {
    std::vector<Row> out;
    auto r = c.query("select " + head + ", " + numbers + " " + rest, p);
    while (r.next()) {
        Row row;
        for (int i = 0; i < heads; ++i) row.head.push_back(r.text(i));
        for (int i = heads; i < r.column_count(); ++i) {
            row.bits.push_back(bits_of(r.real(i)));
            if (row.null_at < 0 && r.is_null(i)) row.null_at = i - heads;
            row.nulls.push_back(r.is_null(i));
        }
        out.push_back(row);
    }
    return out;
}

// A reader's rows to its end, each head cell read by head_text(i).
template <class HeadText>
std::vector<Row> rows_of(db::NumberRows& r, int heads, HeadText head_text) {
    std::vector<Row> out;
    while (r.next()) {
        Row row;
        for (int i = 0; i < heads; ++i) row.head.emplace_back(head_text(i));
        for (int i = 0; i < r.count(); ++i) row.bits.push_back(bits_of(r.cells()[i]));
        row.null_at = r.null_at();
        for (int i = 0; i < r.count(); ++i) row.nulls.push_back(r.is_null(i));
        out.push_back(row);
    }
    return out;
}

std::vector<Row> read_numbers(db::Connection& c, int heads, const std::string& head, const std::string& numbers,
                              const std::string& rest, const db::Params& p) {
    db::NumberRows r(c, head, numbers, rest, p);
    return rows_of(r, heads, [&](int i) { return r.rows().text(i); });
}

// The head read in the same call as the numbers.
std::vector<Row> read_texts(db::Connection& c, int heads, const std::string& head, const std::string& numbers,
                            const std::string& rest, const db::Params& p) {
    db::NumberRows r(c, db::NumberRows::Texts{head}, numbers, rest, p);
    return rows_of(r, heads, [&](int i) { return r.text(i); });
}

TEST(NumberRows, CellsAreThoseOfTheQueryWrittenOut) {
    test_support::DataFolder f;
    auto c = f.open(Database::comb);
    c.exec("create table t (k text primary key, a real, b real, c text, d)");
    c.exec("create table empty (k text primary key, a real, b real, c text, d)");
    c.exec(
        "insert into t values ('941227', 12.5, 7, '3.25abc', x'31'), ('941228', null, 0, 'a text of more than 15 "
        "bytes', 1e300),"
        " ('941229', 0, null, null, -0.0), ('A70625', -3, '42', '', 9007199254740993),"
        " ('A70626', 1.0e-7, 2.5, ' 8 ', 'x'), ('800101', 1, 2, '3', 4)");

    const std::string numbers = "a, b, c, d";
    struct Case {
        const char* what;
        std::string head, rest;
        db::Params params;
        std::size_t rows;
    };
    const std::vector<Case> cases{
        {"date order by the key's index", "k", "from t where k > '800101' and k >= ? order by k", {""}, 5},
        {"newest first, limited", "k, c", "from t where k <> ? order by k desc limit ?", {"941229", 3}, 3},
        {"a sort no index serves", "k", "from t order by b, k", {}, 6},
        {"texts of every kind: null, blob, integer, real, long", "k, d, c", "from t order by k", {}, 6},
        {"the same sorted", "k, d, c", "from t order by b, k", {}, 6},
        {"one row sorted", "k", "from t where k = ? order by b", {"941228"}, 1},
        {"no row", "k", "from t where k > ? order by k", {"Z"}, 0},
        {"an empty table", "k", "from empty order by k", {}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int heads = static_cast<int>(std::count(k.head.begin(), k.head.end(), ',')) + 1;
        const auto plain = read_plain(c, heads, k.head, numbers, k.rest, k.params);
        const auto fast = read_numbers(c, heads, k.head, numbers, k.rest, k.params);
        EXPECT_EQ(plain.size(), k.rows);
        EXPECT_EQ(fast, plain);
        EXPECT_EQ(read_texts(c, heads, k.head, numbers, k.rest, k.params), plain);
    }

    // The nulls are found where they are, texts read as their leading number.
    const auto rows = read_numbers(c, 1, "k", numbers, "from t order by k", {});
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2].head[0], "941228");
    EXPECT_EQ(rows[2].null_at, 0);
    EXPECT_EQ(rows[3].null_at, 1);
    EXPECT_EQ(rows[1].null_at, -1);
    EXPECT_EQ(rows[1].bits[2], bits_of(3.25));
}

// The rows of a table in its own order, several handed over at a step.
std::vector<Row> read_table_order(db::Connection& c, int heads, const std::string& head, const std::string& numbers,
                                  const std::string& from, const std::string& rowids, const db::Params& p) {
    db::NumberRows r(c, db::NumberRows::Texts{head}, numbers, db::NumberRows::TableOrder{from, rowids}, p);
    std::vector<Row> out = rows_of(r, heads, [&](int i) { return r.text(i); });
    EXPECT_FALSE(r.next());  // stays at the end
    return out;
}

// Rowids with gaps and below 1, more rows than several batches hold, cells
// and texts of every kind spread over them.
TEST(NumberRows, RowsInTheTableOrderAreThoseOfTheQueryWrittenOut) {
    test_support::DataFolder f;
    auto c = f.open(Database::comb);
    c.exec("create table t (k text, a real, b real, c text, d)");
    c.exec("create table empty (k text, a real, b real, c text, d)");
    const char* const kinds[] = {"null", "x'31'", "42", "2.5", "'a text of more than 15 bytes'", "''", "'X'"};
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i);
        const std::string kind = kinds[i % 7];
        c.exec("insert into t (rowid, k, a, b, c, d) values (" + std::to_string(i * 3 - 40) + ", '" +
               std::to_string(800000 + i) + "', " + (i % 5 == 0 ? "null" : n + ".25") + ", " +
               (i % 11 == 0 ? "'7x'" : n) + ", " + kind + ", " + kinds[(i + 3) % 7] + ")");
    }
    const std::string numbers = "a, b, d";
    struct Case {
        const char* what;
        std::string from, rowids;
        db::Params params;
        std::size_t rows;
    };
    const std::vector<Case> cases{
        {"the whole table", "from t not indexed", "", {}, 100},
        {"older rows", "from t", "rowid < ?", {50}, 30},
        {"newest rows", "from t", "rowid >= ?", {-40 + 3 * 36}, 64},
        {"one batch", "from t", "rowid >= ?", {-40 + 3 * 68}, 32},
        {"no row", "from t", "rowid < ?", {-40}, 0},
        {"an empty table", "from empty not indexed", "", {}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string rest = k.from + (k.rowids.empty() ? "" : " where " + k.rowids);
        const auto plain = read_plain(c, 2, "k, c", numbers, rest, k.params);
        EXPECT_EQ(plain.size(), k.rows);
        EXPECT_EQ(read_table_order(c, 2, "k, c", numbers, k.from, k.rowids, k.params), plain);
    }
}

TEST(NumberRows, NamesAndParametersAreChecked) {
    test_support::DataFolder f;
    auto c = f.open(Database::comb);
    c.exec("create table t (k text primary key, a real)");
    c.exec("insert into t values ('1', null)");
    db::NumberRows r(c, "k", " a ,a", "from t where k = ?", {"1"});
    EXPECT_EQ(r.count(), 2);
    EXPECT_EQ(r.number_name(0), "a");
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.null_at(), 0);
    EXPECT_FALSE(r.next());
    EXPECT_THROW(db::NumberRows(c, "k", "a", "from t where k = ?", {}), db::Error);
    EXPECT_THROW(db::NumberRows(c, "k", "missing", "from t", {}), db::Error);
}

}  // namespace
