#include "data/compact/compact_db.h"

#include <string>
#include <system_error>

#include "common/errors.h"
#include "data/db/connection.h"
#include "data/db/folders.h"
#include "data/db/user_errors.h"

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

// A file as the user is told it; why a step on it failed.
std::string shown(const fs::path& p) { return db::shown_database(p); }
std::string reason(const std::error_code& ec) { return common::system_reason_text(ec.value()); }
std::string reason(const std::exception& e) {
    if (const auto* f = dynamic_cast<const fs::filesystem_error*>(&e)) return reason(f->code());
    return db::logged_message(e);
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
        if (ec) throw CompactError("無法刪除重整用的暫存檔 " + shown(p) + "（" + reason(ec) + "）。");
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
            throw CompactError("無法將備份 " + shown(backup) + " 改回資料庫 " + shown(file) + "（" + reason(e) +
                               "）。請結束程式，將此檔改名為 " + name_of(d) + " 後再啟動本程式。");
        }
        return;
    }
    // The replacement stopped after the copy was in place.
    if (!sound(file))
        throw CompactError("資料庫 " + shown(file) + " 檢查有誤，較早的版本保留為 " + shown(backup) +
                           "，兩個檔案都未變更。");
    std::error_code ec;
    fs::remove(backup, ec);
    if (ec) throw CompactError("無法刪除備份 " + shown(backup) + "（" + reason(ec) + "）。");
}

std::vector<std::string> recover_databases() {
    std::vector<std::string> problems;
    for (db::Database d : db::all_databases) {
        try {
            recover_database(d);
        } catch (const std::exception& e) {
            problems.push_back(db::logged_message(e));
        }
    }
    return problems;
}

void compact_database(db::Database d, const std::function<void()>& before_put_in_place) {
    recover_database(d);
    const fs::path file = database_file(d);
    if (!file_there(file)) throw CompactError("找不到資料庫 " + shown(file) + "，無法重整。");
    remove_work_file();
    const std::string in_use =
        "資料庫 " + shown(file) + " 正由另一個視窗或程式使用中，無法重整。請關閉使用此檔的視窗或程式後再試一次。";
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
