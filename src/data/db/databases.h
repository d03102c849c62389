#pragma once
// The seven databases of the data folder and the operations every window
// uses on them: open one, find the latest trading date, test a per-code table.
//
//   auto c = db::open_db(db::Database::comb);
//   auto r = c.query("select * from alldata a left join stkname b on a.stk_no = b.stk_no "
//                    "where stk_date = ? and market = ? order by a.stk_no", {date, 1});
//   while (r.next()) use(r.text("stk_no"), r.text("stk_name"), r.real("stk_c"));
//   // the operation ends when c goes; the connection itself is kept
//
// Jet statements are written in SQLite's form: "top n" -> "limit n", IIf ->
// iif(), "&" -> "||", "*" and "?" wildcards -> "%" and "_" (with like_contains()
// / like_prefix() for user text, names.h), date literals -> date_key text, Val
// -> val() (registered on every connection), Format -> formatting in C++.
//
// A new connection's first statement reads every table definition of its
// database: about 1 ms for comb.fan and tens of ms for a user.fan with ~2,000
// day tables (bench/db_open.cpp). So open_db() hands out the connection kept
// for this thread and file (connection.h) and an operation costs no schema
// read; a thread that reads the databases has connections of its own.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/db/connection.h"

namespace db {

enum class Database {
    comb,     // comb.fan: end-of-day data, stock master, screening flags, fundamentals,
              // market and signal tables, download log, report scratch table, trade book
    user,     // user.fan: one day-series table per code, stock master, concept groups
    minuate,  // minuate.fan: one five-minute table per code
    detail,   // detail.fan: one trade table per code
    byprice,  // byprice.fan: volume by price, one table per two-character code prefix
    mio,      // mio.fan: broker flows
    temp,     // temp.fan: the intraday programs' request table; also marks the data drive
};

inline constexpr std::array<Database, 7> all_databases{Database::comb,   Database::user,    Database::minuate,
                                                       Database::detail, Database::byprice, Database::mio,
                                                       Database::temp};

// "comb.fan", ...
std::string_view file_name(Database d);
// The database of a file name ("comb.fan", letter case ignored); nothing for
// any other name.
std::optional<Database> database_named(std::string_view file);

// A connection to one database of the data folder (folders()): the one kept
// for this thread, opened when there is none. Throws db::Error when the
// folder is not set or the file is missing or cannot be opened.
Connection open_db(Database d);
// The same by file name; an unknown name throws db::Error.
Connection open_db(std::string_view file);
// How many connections this thread has asked open_db() for, whatever came
// of it (the chart's tests hold its drawings to none).
std::uint64_t open_db_calls();

// Opens the kept connections ahead of their first use as soon as the data
// folder is set, side by side on threads of their own: the calling thread's
// (the windows') to comb.fan, user.fan and minuate.fan, and, once its
// user.fan is open, those of every kept pool of worker threads
// (WorkerThreads::make_kept with a warm), all at once. The first chart load
// and the first run of a scan or recomputation then read no schema. Returns
// at once; a second call waits for the first one's work to end.
void warm_kept_connections();
// Waits until the work warm_kept_connections() started has ended.
void wait_for_warm_connections();
// Ends the warming: a connection being opened is finished, no other is
// begun, and the threads have ended when it returns; warm_kept_connections()
// opens nothing afterwards. Then closes every idle kept connection, all
// threads (the pools' too), so that the databases at the program's end are
// only their files, without a log or a shared-memory file beside them.
// Called as the program ends, before main returns.
void stop_warming();
// Opens this thread's kept connection to `d` and reads its schema; nothing
// when the folder is not set or the database cannot be read (the operation
// that needs it reports that).
void warm_own_connection(Database d);

// Whether a commit waits until the data is on the disk (the default). Test
// data folders switch it off: they need no protection from a power cut.
// Returns the previous setting.
bool set_synchronous_writes(bool on);

// The latest trading date of the data: the newest stk_date of the reference
// stock (common::kReferenceStock) in alldata (comb.fan). Nothing when alldata
// has no row for it; the caller then keeps the date it had.
std::optional<std::string> latest_trading_date();
// The newest trading day of the reference stock's day table on `user` (a
// connection to user.fan), the calendar the windows offer, with its blanks
// trimmed. Nothing when the table is missing, empty or its newest date is
// NULL. Throws db::Error when the query fails.
std::optional<std::string> newest_day_table_date(Connection& user);
// The name of stock `code` in table stkname on `c` (comb.fan and user.fan
// both hold it), as stored (not trimmed). Nothing when the stock is not
// listed or its name is NULL. Throws db::Error when the query fails.
std::optional<std::string> stock_name(Connection& c, std::string_view code);
// The trading date `back` trading days before the latest (0: the latest), in
// the same calendar; the oldest date when the calendar is shorter. Nothing
// when it is empty.
std::optional<std::string> trading_date_back(int back);

// Whether the per-code table named `code` exists in a database (the day table
// in user.fan unless said otherwise). A code that cannot be a table name is
// reported as missing.
bool stk_table_exists(std::string_view code, Database d = Database::user);

}  // namespace db
