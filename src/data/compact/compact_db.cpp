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

constexpr const char* side_suffixes[] = {"-wal", "-shm", "-journal"};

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

void remove_work_file_quietly() {
    try {
        remove_work_file();
    } catch (const std::exception&) {
        // The next compaction deletes it before it starts.
    }
}

}  // namespace

fs::path fix_work_file() { return db::folders().native_data_file("target.mdb"); }

fs::path fix_backup_file(db::Database d) { return with_suffix(database_file(d), ".bak"); }

void remove_work_file() {
    const fs::path work = fix_work_file();
    for (const fs::path& p : {work, with_suffix(work, "-wal"), with_suffix(work, "-shm"), with_suffix(work, "-journal")}) {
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

void compact_database(db::Database d, const RenameStep& rename) {
    recover_database(d, rename);
    const std::string name = name_of(d);
    const fs::path file = database_file(d);
    if (!file_there(file)) throw CompactError(name + " is missing");
    remove_work_file();
    const fs::path work = fix_work_file();
    try {
        {
            auto c = db::open_db(d);
            c.scalar("pragma wal_checkpoint(truncate)");
            c.exec("vacuum into ?", {work.string()});
        }
        // Our connection is closed: a log or shared-memory file left now
        // belongs to another user of the database.
        for (const char* s : {"-wal", "-shm"})
            if (file_there(with_suffix(file, s)))
                throw CompactError(name + " is in use by another window or program");

        {
            auto c = db::Connection::open_file(work);
            auto v = c.scalar("pragma integrity_check");
            if (!v || v->as_text() != "ok")
                throw CompactError("the compacted copy of " + name + " fails its check: " +
                                   (v ? v->as_text() : std::string("no answer")));
            c.scalar("pragma journal_mode = wal");
        }
        for (const char* s : side_suffixes)
            if (file_there(with_suffix(work, s)))
                throw CompactError("the compacted copy of " + name + " was not closed cleanly");

        const fs::path backup = fix_backup_file(d);
        try {
            do_rename(rename, file, backup);
        } catch (const std::exception& e) {
            throw CompactError("cannot move " + name + " aside: " + e.what());
        }
        try {
            do_rename(rename, work, file);
        } catch (const std::exception& e) {
            try {
                do_rename(rename, backup, file);
            } catch (const std::exception& e2) {
                throw CompactError("cannot put the compacted copy in place of " + name + " (" + e.what() +
                                   ") nor the original back (" + e2.what() + "); the original is kept as " +
                                   backup.string() + " and is put back by the next compaction");
            }
            throw CompactError("cannot put the compacted copy in place of " + name + ": " + e.what());
        }
        std::error_code ec;
        fs::remove(backup, ec);  // a backup left here goes at the next compaction
    } catch (...) {
        remove_work_file_quietly();
        throw;
    }
}

}  // namespace data
