#pragma once
// The remote database client: one ODBC connection (unixODBC) to a server of
// the shared catalogue "online", statements with bound parameters, rows read
// by column name, and transactions.
//
// Each operation opens its own connection, runs its statements and lets it
// go; nothing stays open between operations. Values always go in as
// parameters ("?" marks); the statement texts are the program's own.
// Everything a server can do wrong comes back as a Failure (result.h):
// unreachable, login refused, timed out (the server's time-out setting bounds
// the login and every statement), bad answer. Text from columns that pad
// (char(n)) comes back without its trailing blanks.
//
// The SQL sent must run on both servers the client is used with, SQL Server
// through the FreeTDS driver and PostgreSQL through its ODBC driver: plain
// SELECT, INSERT, UPDATE with "?" marks and schema-qualified tables; no TOP,
// LIMIT, MERGE or ON CONFLICT (an upsert is a look-up, then an update or an
// insert, in one transaction).
//
//   auto c = remote::Connection::open(settings);
//   if (!c) return c.failure();
//   auto rows = c->query("select date_no , data from dbo.stock where date_no = ?", {key});
//   if (!rows) return rows.failure();
//   while (rows->next()) use(rows->text("data"));

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/db/value.h"
#include "data/remote/result.h"
#include "data/remote/settings.h"

namespace remote {

// The rows of one query, read whole (the server's cursor is closed when
// query() returns). Walk them with next(); read a cell by column name (letter
// case ignored). A cell keeps the server's kind: whole numbers as integers,
// fractions as reals, everything else as text; db::Value's conversions apply
// (a null reads as 0 or "").
class Rows {
public:
    Rows() = default;
    Rows(std::vector<std::string> names, std::vector<std::vector<db::Value>> cells);

    // Moves to the next row; false at the end. Call once before the first row.
    bool next();

    // Position of a column by name; nothing when the reply has no such column.
    std::optional<int> find_column(std::string_view name) const;
    // A bad_answer failure naming the first of `names` missing from the reply.
    Status expect_columns(std::initializer_list<std::string_view> names) const;

    // Cells of the current row. A name missing from the reply throws
    // std::out_of_range (check with expect_columns() first).
    const db::Value& get(std::string_view name) const;
    bool is_null(std::string_view name) const { return get(name).is_null(); }
    std::string text(std::string_view name) const { return get(name).as_text(); }
    double real(std::string_view name) const { return get(name).as_real(); }
    std::int64_t integer(std::string_view name) const { return get(name).as_integer(); }

private:
    std::vector<std::string> names_;
    std::vector<std::vector<db::Value>> cells_;
    long at_ = -1;
};

namespace detail {
struct Link;  // the ODBC environment and connection handles
}

class Connection {
public:
    // Connects with the settings; the login waits at most the time-out.
    static Result<Connection> open(const ServerSettings& s);

    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    ~Connection();

    // Runs one SELECT and reads all its rows.
    Result<Rows> query(std::string_view sql, const db::Params& p = {});
    // Runs one statement that returns no rows; gives the rows it changed.
    Result<std::int64_t> exec(std::string_view sql, const db::Params& p = {});

    // Runs `work` in one transaction: commits when it succeeds, rolls back
    // when it fails (its failure is returned) or throws (rethrown).
    Status transaction(const std::function<Status(Connection&)>& work);

private:
    explicit Connection(std::unique_ptr<detail::Link> link);
    std::unique_ptr<detail::Link> link_;
};

}  // namespace remote
