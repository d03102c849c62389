#include "data/db/databases.h"

#include <atomic>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "common/stock.h"
#include "common/strings.h"
#include "data/db/folders.h"
#include "data/db/names.h"
#include "data/db/read_ahead.h"

namespace db {

namespace {
bool g_synchronous = true;
}  // namespace

bool set_synchronous_writes(bool on) {
    const bool before = g_synchronous;
    g_synchronous = on;
    return before;
}

std::string_view file_name(Database d) {
    switch (d) {
    case Database::comb: return "comb.fan";
    case Database::user: return "user.fan";
    case Database::minuate: return "minuate.fan";
    case Database::detail: return "detail.fan";
    case Database::byprice: return "byprice.fan";
    case Database::mio: return "mio.fan";
    case Database::temp: return "temp.fan";
    }
    return {};
}

std::optional<Database> database_named(std::string_view file) {
    for (Database d : all_databases) {
        const std::string_view n = file_name(d);
        if (n.size() != file.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < n.size() && same; ++i) {
            same = std::tolower(static_cast<unsigned char>(file[i])) == n[i];
        }
        if (same) return d;
    }
    return std::nullopt;
}

namespace {
thread_local std::uint64_t t_open_db_calls = 0;
}  // namespace

std::uint64_t open_db_calls() { return t_open_db_calls; }

Connection open_db(Database d) {
    ++t_open_db_calls;
    const auto& f = folders();
    if (!f.is_set()) throw Error("the data folder is not set");
    const auto path = f.native_data_file(file_name(d));
    auto c = Connection::open_kept(path);
    // The databases are in WAL mode (readers and writers do not block each
    // other); NORMAL is safe there and spares a disk flush per commit.
    c.set_synchronous(g_synchronous);
    return c;
}

namespace {

// The threads of warm_kept_connections(), one per file. stop_warming() ends
// them before the program's statics go; a program that returns from main
// without it has them end here, among the exit handlers, before the statics
// made before the first warming (the data folder, the kept connections').
struct Warmer {
    std::mutex m;  // one start, wait or stop at a time
    std::vector<std::thread> threads;
    std::atomic<bool> stop{false};
    void join() {
        for (std::thread& t : threads) t.join();
        threads.clear();
    }
    ~Warmer() {
        stop = true;
        join();
    }
};

Warmer& warmer() {
    static Warmer w;
    return w;
}

}  // namespace

void warm_kept_connections() {
    const auto& f = folders();
    if (!f.is_set()) return;
    // The window's databases side by side: comb.fan (the start-up's stock
    // lists), user.fan (the day series of the first chart) and minuate.fan
    // (minute charts, a recomputation's own thread); after user.fan, the
    // pools' threads, all at once.
    const std::thread::id owner = std::this_thread::get_id();
    Warmer& w = warmer();
    std::lock_guard lock(w.m);
    w.join();
    if (w.stop) return;
    for (Database d : {Database::comb, Database::user, Database::minuate}) {
        w.threads.emplace_back([&w, owner, d, file = f.native_data_file(file_name(d))] {
            if (!w.stop) warm_kept_connection(owner, file);
            if (d == Database::user && !w.stop) WorkerThreads::warm_kept_pools(w.stop);
        });
    }
}

void wait_for_warm_connections() {
    Warmer& w = warmer();
    std::lock_guard lock(w.m);
    w.join();
}

void stop_warming() {
    Warmer& w = warmer();
    std::lock_guard lock(w.m);
    w.stop = true;
    w.join();
    // The kept connections of threads that live as long as the program (the
    // pools') would stay open to its end, and SQLite removes a database's
    // log and shared-memory file only at the close of its last connection.
    close_idle_connections();
}

void warm_own_connection(Database d) {
    // A failure is reported by the operation that needs the database.
    const auto& f = folders();
    if (f.is_set()) warm_kept_connection(std::this_thread::get_id(), f.native_data_file(file_name(d)));
}

Connection open_db(std::string_view file) {
    auto d = database_named(file);
    if (!d) throw Error("no database named " + std::string(file));
    return open_db(*d);
}

std::optional<std::string> latest_trading_date() {
    auto c = open_db(Database::comb);
    auto v = c.scalar("select stk_date from alldata where stk_no = ? order by stk_date desc limit 1",
                      {common::kReferenceStock});
    if (!v || v->is_null()) return std::nullopt;
    return v->as_text();
}

std::optional<std::string> newest_day_table_date(Connection& user) {
    if (!user.table_exists(common::kReferenceStock)) return std::nullopt;
    auto v =
        user.scalar("select stk_date from " + quote_name(common::kReferenceStock) + " order by stk_date desc limit 1");
    if (!v || v->is_null()) return std::nullopt;
    return common::trim(v->as_text());
}

std::optional<std::string> stock_name(Connection& c, std::string_view code) {
    auto v = c.scalar("select stk_name from stkname where stk_no = ?", {std::string(code)});
    if (!v || v->is_null()) return std::nullopt;
    return v->as_text();
}

std::optional<std::string> trading_date_back(int back) {
    auto c = open_db(Database::comb);
    auto v = c.scalar(
        "select min(stk_date) from (select stk_date from alldata where stk_no = ? order by stk_date desc limit ?)",
        {common::kReferenceStock, back + 1});
    if (!v || v->is_null()) return std::nullopt;
    return v->as_text();
}

bool stk_table_exists(std::string_view code, Database d) {
    if (!is_valid_name(code)) return false;
    auto c = open_db(d);
    return c.table_exists(code);
}

}  // namespace db
