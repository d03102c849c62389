#include "data/compact/compact_db.h"

#include <string>
#include <system_error>

#include "data/db/connection.h"
#include "data/db/folders.h"

namespace data {

namespace fs = std::filesystem;

const std::array<FixEntry, 6> fix_entries = {{
    {"個股每日資料", db::Database::user},
    {"每日報表資料", db::Database::comb},
    {"個股分鐘線資料", db::Database::minuate},
    {"個股分價量資料", db::Database::byprice},
    {"個股成交明細資料", db::Database::detail},
    {"暫存資料庫", db::Database::temp},
}};

namespace {

// How long the compaction waits for a lock that another connection holds
// only for a moment (a statement) before it calls the database in use.
constexpr int kLockWaitMs = 200;

fs::path with_suffix(const fs::path& file, const char* suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

fs::path database_file(db::Database d) { return db::folders().native_data_file(db::file_name(d)); }

std::string name_of(db::Database d) { return std::string(db::file_name(d)); }

void do_rename(const RenameStep& rename, const fs::path& from, const fs::path& to) {
    if (rename) rename(from, to);
    else fs::rename(from, to);
}

// Opens the file and runs the integrity check; false for any failure.
bool sound(const fs::path& file) {
    try {
        auto c = db::Connection::open_file(file);
        auto v = c.scalar("pragma integrity_check");
        return v && v->as_text() == "ok";
    } catch (const std::exception&) {
        return false;
    }
}

bool file_there(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

}  // namespace

fs::path fix_work_file() { return db::folders().native_data_file("target.mdb"); }

fs::path fix_backup_file(db::Database d) { return with_suffix(database_file(d), ".bak"); }

void remove_work_file() {
    const fs::path work = fix_work_file();
    for (const fs::path& p :
         {work, with_suffix(work, "-wal"), with_suffix(work, "-shm"), with_suffix(work, "-journal")}) {
        std::error_code ec;
        fs::remove(p, ec);
        if (ec) throw CompactError("cannot delete the work file " + p.string() + ": " + ec.message());
    }
}

void recover_database(db::Database d, const RenameStep& rename) {
    const fs::path backup = fix_backup_file(d);
    if (!file_there(backup)) return;
    const fs::path file = database_file(d);
    if (!file_there(file)) {
        // The replacement stopped after the database was moved aside.
        try {
            do_rename(rename, backup, file);
        } catch (const std::exception& e) {
            throw CompactError("cannot put " + backup.string() + " back as " + name_of(d) + ": " + e.what());
        }
        return;
    }
    // The replacement stopped after the copy was in place.
    if (!sound(file))
        throw CompactError(name_of(d) + " fails its check and an earlier copy is kept as " + backup.string() +
                           "; neither file was changed");
    std::error_code ec;
    fs::remove(backup, ec);
    if (ec) throw CompactError("cannot delete " + backup.string() + ": " + ec.message());
}

std::vector<std::string> recover_databases() {
    std::vector<std::string> problems;
    for (db::Database d : db::all_databases) {
        try {
            recover_database(d);
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
    }
    return problems;
}

void compact_database(db::Database d, const std::function<void()>& before_put_in_place) {
    recover_database(d);
    const std::string name = name_of(d);
    const fs::path file = database_file(d);
    if (!file_there(file)) throw CompactError(name + " is missing");
    remove_work_file();
    const std::string in_use = name + " is in use by another window or program";
    if (!db::close_connections_to(file)) throw CompactError(in_use);
    const fs::path work = fix_work_file();
    try {
        auto c = db::Connection::open_file(file);
        if (!c.lock_exclusive(kLockWaitMs)) throw CompactError(in_use);
        // The compacted copy comes to lie beside this log: it must hold nothing.
        c.empty_log();
        c.exec("vacuum into ?", {work.string()});
        if (before_put_in_place) before_put_in_place();
        // Another program may have copied a file over it in place, cut it,
        // moved another file over it or removed it meanwhile (no lock keeps
        // it from that): the copy is not of the file under the name.
        c.check_file();
        // The copy goes into the file itself, through its log: a program
        // that opened the file meanwhile and waits for the lock reads the
        // compacted database (a file renamed over it would leave that one
        // writing the earlier file's pages into the log of the new one).
        {
            auto copy = db::Connection::open_file(work);
            c.overwrite_with(copy);
        }
        c.empty_log();
    } catch (...) {
        std::error_code ec;
        fs::remove(work, ec);
        throw;
    }
    // The compacted copy's side files, when SQLite left them.
    remove_work_file();
}

}  // namespace data
