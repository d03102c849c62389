#pragma once
// The SQLite access layer: a connection to one database file, statements with
// bound parameters, and a forward walk over the rows of a query.
//
// An operation takes a connection, runs its statements and lets it go. The
// connections of the data folder's databases (open_db(), databases.h) are
// kept: one per database file and thread, opened on first use, so that an
// operation pays for no schema read. A kept connection is handed out again
// only when it has no transaction open (an operation inside another one's
// transaction gets a connection of its own, as before), and never after its
// file was replaced, removed or changed in place by another program (a copy
// over it in place, a cut): the next operation opens the file as it is now,
// without the pages cached before.
// Whatever replaces or removes a database file first calls
// close_connections_to().
//
// A database's log is paired with the file by name only, so a connection
// that goes on writing after another program moved another file over its
// file, copied one over it in place, cut it or removed it would leave
// frames that are read, and written back, as the new file's pages. So:
//  - the end of every write operation (the last connection, row set or
//    statement of it let go) copies the log back into the file and empties
//    it: a file at rest is whole on its own;
//  - every commit first checks that the file under the connection's name is
//    still the one it opened, as this process last left it (its size and
//    times; a file written through SQLite by another program moves its log
//    too), and a commit into a replaced or changed file is refused
//    (FileReplaced), as is the first one after a change in place was found;
//  - the log is copied back only into the file it was written for: each
//    write of the copy back goes into the file only as this process left
//    it, looked at right before the write, and the file's identity noted
//    after it is the one that write made, so a copy over it at any instant
//    of a commit or of the log's emptying is found, never written over nor
//    taken for this process's own write; a commit whose file changed after
//    its check is refused too, after SQLite ended it (its frames never go
//    into the file); frames of a file changed in place are dropped once
//    this process has nothing of that file open;
//  - a read that finds a file not whole while another program is changing
//    it (a copy over it still under way) fails with FileChanging, not as a
//    damaged file, and the next operation opens the file as it is then;
//  - a file is opened only when no connection of this process has an
//    earlier file of that name open (another one, or the same one before a
//    change in place): idle kept ones are closed first (a connection closing
//    on a replaced file writes its log back into the file it had and empties
//    the log), and one still in use makes the open fail.
//
// Values from the user, from files and from downloads always go in as
// parameters ("?" marks). The only text spliced into SQL at run time is a
// per-code table name, and that goes through quote_name() (names.h).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "data/db/value.h"

struct sqlite3_stmt;

namespace db {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // A failure SQLite reported on a database file. what() is the whole text
    // for the log (the file, SQLite's words, the statement); the window shows
    // user_message() (user_errors.h), built from the file, SQLite's extended
    // result code and the system's errno of the failure (0 when none).
    Error(const std::string& what, const std::filesystem::path& file, int sqlite_code, int system_errno);

    // The file; empty for a failure that is not SQLite's on a file.
    const std::filesystem::path& file() const noexcept;
    int sqlite_code() const noexcept { return info_ ? info_->code : 0; }
    int system_errno() const noexcept { return info_ ? info_->sys : 0; }

private:
    struct Info {
        std::filesystem::path file;
        int code = 0;
        int sys = 0;
    };
    std::shared_ptr<const Info> info_;  // shared: copying an exception never throws
};

// A write refused because the file under a connection's name is no longer
// the one it opened: another program moved another file over it, copied
// one over it in place, cut it or removed it. Nothing of the transaction
// was written. The message names the file.
class FileReplaced : public Error {
public:
    FileReplaced(const std::filesystem::path& file, bool removed);
    // The file's name ("comb.fan").
    const std::string& name() const { return name_; }
    bool removed() const { return removed_; }

private:
    std::string name_;
    bool removed_;
};

// A read or a write that met its file while another program was changing
// it in place (a copy over it still under way): the file looked damaged
// but is not called so. Nothing of the operation was written; the next
// operation opens the file as it is then. The message names the file and
// says to wait for the other program.
class FileChanging : public Error {
public:
    explicit FileChanging(const std::filesystem::path& file);
    // The file's name ("comb.fan").
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

namespace detail {
struct Handle;  // the open database; shared by the connection and its row sets
struct NumberRun;
}  // namespace detail

class Connection;

// A forward-only walk over the result of one SELECT. Columns are read by name
// (as the system reads them: any order, more columns than a reader uses,
// names compared without regard to letter case) or by position (counts and
// aggregates). A row set keeps its database open until it is destroyed.
//
// Readers of many rows look a column up by name once (column()) and then read
// each cell by position: real() is one SQLite call, number() one for a cell
// that is not 0, integer() and text_view() two, and none of them allocates.
class Rows {
public:
    Rows(Rows&& other) noexcept;
    Rows& operator=(Rows&& other) noexcept;
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    ~Rows();

    // Moves to the next row; false at the end. Call once before the first row.
    bool next();

    int column_count() const;
    std::string column_name(int index) const;
    // Position of a column by name; the first match when a join repeats a name.
    // Throws db::Error when the result has no such column.
    int column(std::string_view name) const;
    std::optional<int> find_column(std::string_view name) const;

    bool is_null(int index) const;
    std::string text(int index) const;  // null reads as ""; numbers as common::number_text()
    // The same text without a copy: valid until the next call on this row
    // set (the next cell read, next(), close()).
    std::string_view text_view(int index) const;
    double real(int index) const;  // null reads as 0; a text as the number at its start
    // The same, with nothing for a null.
    std::optional<double> number(int index) const;
    std::int64_t integer(int index) const;  // null reads as 0; fractions round half to even
    Value get(int index) const;
    // Cells first .. first + count - 1 as real() reads them, into out[0 ..
    // count - 1]; returns the position of the first null among them, or -1
    // when none is null. One SQLite call per cell (two for a 0): the reader
    // of many number columns a row.
    int reals(int first, int count, double* out) const;

    bool is_null(std::string_view name) const { return is_null(column(name)); }
    std::string text(std::string_view name) const { return text(column(name)); }
    double real(std::string_view name) const { return real(column(name)); }
    std::int64_t integer(std::string_view name) const { return integer(column(name)); }
    Value get(std::string_view name) const { return get(column(name)); }

    // Closes the row set early (the destructor does the same).
    void close();

private:
    friend class Connection;
    friend class NumberRows;
    Rows(std::shared_ptr<detail::Handle> h, sqlite3_stmt* stmt);
    void check_row(int index) const;

    std::shared_ptr<detail::Handle> h_;
    sqlite3_stmt* stmt_ = nullptr;
    int columns_ = 0;  // the statement's column count, read once
    bool on_row_ = false;
    bool at_end_ = false;
    mutable std::vector<std::string> names_;  // filled on the first by-name lookup
    mutable std::string number_text_;         // text_view() of a number cell
    bool kept_ = false;                       // the statement goes back to the connection's kept ones
};

// The rows of a query whose many number columns are read in one SQLite call
// a row (the readers of thousands of day rows a window or a scan waits for):
//   select <head>, <numbers> <rest>
// `numbers` names the number columns, comma separated; each row gives the
// head columns by position through rows() and the number cells, as
// Rows::reals() reads them, through cells(). The rows, their order and every
// cell are those of the query written out.
class NumberRows {
public:
    NumberRows(Connection& c, std::string_view head, std::string_view numbers, std::string_view rest,
               const Params& p = {});
    // The text columns named by `Texts` are read in the same call too, as
    // Rows::text_view() reads them, through text(); there is no head:
    //   select <texts>, <numbers> <rest>
    struct Texts {
        std::string_view names;  // comma separated
    };
    NumberRows(Connection& c, Texts texts, std::string_view numbers, std::string_view rest, const Params& p = {});
    // The rows of one table in its own order, several of them handed over at
    // each SQLite step (the whole-table passes): `from` names the table
    // ("from <table>", "from <table> not indexed"), `rowids` is empty or a
    // condition on the table's rowid only, and there is no order:
    //   select <texts>, <numbers> <from> [where <rowids>]
    struct TableOrder {
        std::string_view from;
        std::string_view rowids;
    };
    NumberRows(Connection& c, Texts texts, std::string_view numbers, TableOrder scan, const Params& p = {});
    NumberRows(const NumberRows&) = delete;
    NumberRows& operator=(const NumberRows&) = delete;
    ~NumberRows();

    // Moves to the next row; false at the end.
    bool next();
    const Rows& rows() const { return rows_; }
    int count() const { return static_cast<int>(names_.size()); }
    // The number cells of the current row, count() of them.
    const double* cells() const { return row_cells_; }
    // The first null among them (0 .. count() - 1), or -1 when none is null.
    int null_at() const { return null_at_; }
    // Whether number cell i (below 64) is null.
    bool is_null(int i) const {
        if (i < 0 || i >= 64 || i >= count()) null_flag_missing(i);
        return (nulls_ >> i) & 1U;
    }
    // The name of number column i as `numbers` gives it.
    std::string number_name(int i) const { return names_.at(static_cast<std::size_t>(i)); }
    // Text cell i of the current row (the constructor with Texts), and
    // whether it is stored as a text (not a number, a blob or null).
    std::string_view text(int i) const { return text_cell(i).view(); }
    bool is_text(int i) const { return text_cell(i).stored_as_text; }

    // A text cell; short ones (dates, marks) are kept in place.
    class TextCell {
    public:
        void assign(std::string_view t);
        std::string_view view() const { return large_ ? std::string_view(text_) : std::string_view(small_, size_); }
        bool stored_as_text = false;

    private:
        char small_[15] = {};
        bool large_ = false;
        std::size_t size_ = 0;
        std::string text_;
    };

private:
    const TextCell& text_cell(int i) const {
        if (i < 0 || i >= text_count_) text_missing(i);
        return row_texts_[i];
    }
    [[noreturn]] static void null_flag_missing(int i);
    [[noreturn]] static void text_missing(int i);
    bool next_of_batch();

    Connection* c_;
    std::string plain_sql_;
    Params params_;
    std::vector<std::string> names_;
    int batch_ = 1;              // rows a step hands over at most (TableOrder: more than 1)
    std::vector<double> cells_;  // count() a row, batch_ rows
    int text_count_ = 0;
    std::vector<TextCell> texts_;  // text_count_ a row, batch_ rows
    std::vector<int> null_ats_;    // a row
    std::vector<std::uint64_t> null_flags_;
    const double* row_cells_ = nullptr;  // of the current row
    const TextCell* row_texts_ = nullptr;
    int null_at_ = -1;
    std::uint64_t nulls_ = 0;                 // bit i: number cell i is null
    std::int64_t rows_read_ = 0;              // rows handed over: the calls of the run expected
    int batch_at_ = 0;                        // the current row of the batch
    int batch_rows_ = 0;                      // rows of the batch handed over
    std::unique_ptr<detail::NumberRun> run_;  // the cells as SQLite hands them over
    Rows rows_;
    bool plain_ = false;  // read by Rows::reals() (see next())
    bool first_ = true;
    bool last_batch_ = false;  // the statement is done
};

// A prepared statement that returns no rows, run many times with different
// parameters (the writer of many rows, inside one transaction).
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Runs the statement once; returns the number of rows it changed.
    int run(const Params& p = {});

private:
    friend class Connection;
    Statement(std::shared_ptr<detail::Handle> h, sqlite3_stmt* stmt);
    std::shared_ptr<detail::Handle> h_;
    sqlite3_stmt* stmt_ = nullptr;
};

enum class OpenMode {
    existing,  // the file must exist (the system creates no database by itself)
    create,    // create an empty database file when missing
};

class Connection {
public:
    // Opens a database file directly. Windows use open_db() (databases.h),
    // which opens one of the seven databases of the data folder.
    static Connection open_file(const std::filesystem::path& file, OpenMode mode = OpenMode::existing);
    // The kept connection of this thread to an existing file (see above),
    // opened by open_file() when there is none to hand out.
    static Connection open_kept(const std::filesystem::path& file);

    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // Closes the connection; row sets still alive keep the file open until
    // they are destroyed. Using a closed connection throws db::Error.
    void close();
    bool is_open() const { return h_ != nullptr; }

    // Runs one SELECT and returns its rows.
    Rows query(std::string_view sql, const Params& p = {});
    // The same for a SELECT of the same text that is run again and again
    // with other parameters (one of each stock's loads): the statement is
    // prepared once for the connection and kept, between its row sets, as
    // long as the connection is open. The rows are those of query().
    Rows query_kept(std::string_view sql, const Params& p = {});
    // Runs one statement that returns no rows; returns the rows it changed.
    int exec(std::string_view sql, const Params& p = {});
    // The first column of the first row; nothing when the query yields no row.
    std::optional<Value> scalar(std::string_view sql, const Params& p = {});
    Statement prepare(std::string_view sql);
    // Runs "pragma synchronous = normal" (or "= off"), which holds for the
    // connection's life, unless this connection's last call set the same.
    void set_synchronous(bool normal);
    // The log's size, in frames, at which a commit copies the log back into
    // the file (1,000 unless set; it holds for the connection's life, and a
    // kept connection's next operation has it too). A writer of many large
    // transactions in a row sets more for its run, so that the pages its
    // transactions write again and again are copied back once, and puts the
    // setting back at its end; the end of the operation copies back the rest
    // as always. Returns the previous setting.
    int set_log_copy_back(int frames);

    // Takes the database for this connection alone until it is closed: no
    // other connection, of this process or another, can read or write it
    // meanwhile. Returns false, with nothing taken, when another connection
    // has the database open (a lock held only a moment is waited for up to
    // `wait_ms`). Throws db::Error for any other failure.
    bool lock_exclusive(int wait_ms);

    // Throws FileReplaced when the file under this connection's name is no
    // longer the one it opened, or was changed in place since, as a commit
    // does: a writer that keeps a connection across a long run asks at its
    // end.
    void check_file() const;
    // Replaces this connection's database, every page of it, with the
    // database `source` has open, in one transaction through the log
    // (SQLite's backup): the file keeps its identity on the disk.
    void overwrite_with(Connection& source);
    // Copies the log back into the file and empties it, as the end of a
    // write operation does. Throws FileReplaced, copying nothing, when the
    // file under the name is no longer the one written.
    void empty_log();

    bool table_exists(std::string_view table);
    std::int64_t last_insert_rowid() const;
    const std::filesystem::path& file() const;

private:
    friend class NumberRows;
    friend class ReadTransaction;
    friend bool warm_kept_connection(std::thread::id owner, const std::filesystem::path& file);
    explicit Connection(std::shared_ptr<detail::Handle> h) : h_(std::move(h)) {}
    Rows query_with_run(std::string_view sql, const Params& p, detail::NumberRun* run);
    detail::Handle& live() const;
    std::shared_ptr<detail::Handle> h_;
};

// The reads of several statements on one connection in one read transaction
// (it starts with the first of them): they see one state of the database,
// and the connection takes its read lock once for all of them. Nothing
// when the connection is in a transaction already. Ends with end() or when
// destroyed; its begin and commit are kept prepared.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& c);
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    ~ReadTransaction();
    void end();

private:
    Connection* c_;
    bool open_ = false;
};

// A transaction on one connection: the statements that write several rows run
// in one. Rolled back when destroyed without commit().
class Transaction {
public:
    explicit Transaction(Connection& c);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

private:
    Connection* c_;
    bool done_ = false;
};

// The upsert of the system's own rows: the rows of the table whose key columns
// equal `key` get the `values`; when there is none, one row is added with the
// key, the values and `when_added` (columns set only in a new row). Returns
// true when a row was added. Table and column names go through quote_name();
// all values are bound.
bool upsert(Connection& c, std::string_view table, const Fields& key, const Fields& values,
            const Fields& when_added = {});

// Number of database handles in use in this process (connections and the row
// sets that outlive them); idle kept connections are not counted. Zero
// between operations.
int open_connection_count();
// Number of kept connections (in use or idle), all threads.
int kept_connection_count();

// Opens a connection to the existing `file` on the calling thread, reads its
// schema and table names (what a new connection's first statements pay for:
// tens of ms for a database of thousands of tables) and keeps it as thread
// `owner`'s kept connection, which owner's next operation on the file then
// uses. Nothing is opened when owner has one already. Meanwhile owner's
// open_kept() of the file waits for this one rather than open another; the
// connection is handed over under the kept connections' lock, so it is used
// by one thread at a time. A connection whose file was closed meanwhile
// (close_connections_to(), close_idle_connections()) is dropped. Returns
// false when the file cannot be opened or read.
bool warm_kept_connection(std::thread::id owner, const std::filesystem::path& file);
// Number of connections opened in this process so far.
std::int64_t connections_opened();

// Closes every kept connection to `file` in every thread (a thread's kept
// connections also close when the thread ends). Returns false, and closes
// what it can, when a connection or row set of this process still has the
// file open: an operation is using it.
bool close_connections_to(const std::filesystem::path& file);
// Closes every idle kept connection (the data folder changes).
void close_idle_connections();
// Closes every idle kept connection, all threads, but those opened ahead
// (warm_kept_connection): what a thread opened for the work of a window that
// has closed holds the file's parsed schema (a database of thousands of
// tables: megabytes a connection) until the thread's next use of it.
void close_idle_connections_not_warmed();
// Frees the page caches of every idle kept connection, all threads; their
// schemas stay parsed. A run that read many tables through its threads'
// connections calls it at its end: each connection would otherwise keep
// its full cache until its thread's next operation on the file.
void release_idle_caches();
// Bytes the page caches of the idle kept connections hold, all threads.
std::int64_t idle_cache_bytes();

// The instants of a write at which another program may change the file in
// place (a copy over it): tests change the file there, as the compaction's
// `before_put_in_place` does.
enum class WriteStep {
    commit_checked,  // a commit found the file as this process left it; its frames go into the log next
    log_written,     // the frames are in the log, not yet noted as this process's
    committed,       // the commit is noted; the operation goes on or ends
    emptying_log,    // the end of the operation: the file is looked at, then the log copied back
    writing_back,    // the log is being copied back into the file: before a write into the file
    log_emptied,     // the log is copied back: before it is noted as this process left it
};
// Runs `hook` at each of those instants, on the thread of the write (with
// the access layer's own locks held: it may change files, not use a
// connection). An empty hook: none.
void set_write_step_hook(std::function<void(WriteStep)> hook);

// SQL functions that SQLite lacks and the system's statements use. Each
// registered function is installed on every connection opened afterwards.
// `val` (the leading number of a text, as the system's Val) is built in.
using SqlFunction = Value (*)(const std::vector<Value>& args);
void register_sql_function(std::string name, int arg_count, SqlFunction fn, bool deterministic = true);

}  // namespace db
