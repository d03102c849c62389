#pragma once
// Database compaction: a database of the data folder is copied, compacted,
// into the work file target.mdb, which is then written over it:
//
//   1. the connections this program keeps to it are closed; one still in use
//      by a window means the database is in use;
//   2. a connection takes SQLite's exclusive lock on it, which is refused
//      while any other connection (another window, an outside program) has
//      it open: the database is in use, and nothing is changed;
//   3. under that lock, which lasts until the end, the database's log is
//      written back and emptied, the compacted copy is written (VACUUM INTO)
//      and, when the file under the name is still the one copied, written
//      over it in one transaction through its log, which is then written
//      back.
// A crash or a power cut at any moment leaves either the old or the new
// database; a program that tries to write meanwhile waits for the lock (or
// is refused), so no write it was told is committed can be lost. Another
// program copying a file over the database in place, cutting it, moving
// another file over it or removing it during the copy (which no lock keeps
// it from) keeps its file: the compaction says so and leaves it.
//
// Earlier versions kept the original as "<name>.bak" between two renames.
// A run of those that stopped between the renames left the backup:
// recover_database() settles it, at start-up and before every compaction.
// A work file left over is deleted.

#include <array>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/db/databases.h"

namespace data {

class CompactError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The six databases of the compaction window, by the index of its check
// boxes, with their captions. mio.fan is not among them.
struct FixEntry {
    const char* caption;
    db::Database database;
};
extern const std::array<FixEntry, 6> fix_entries;

// target.mdb in the data folder.
std::filesystem::path fix_work_file();
// "<database file>.bak" in the data folder.
std::filesystem::path fix_backup_file(db::Database d);

// The rename that puts a backup back; tests put a failing one in place.
// Empty: std::filesystem::rename.
using RenameStep = std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;

// Deletes the work file and its side files when they exist. Throws
// CompactError when one cannot be deleted.
void remove_work_file();

// Settles a backup left by an interrupted replacement (see above): puts it
// back when the database file is missing, deletes it when the database file
// is there and sound. Throws CompactError when the backup cannot be put
// back, or when both files are there and the database file fails its check
// (both are then kept).
void recover_database(db::Database d, const RenameStep& rename = {});
// recover_database() for each database of the folder, as start-up does; the
// messages of those that failed (the others are settled).
std::vector<std::string> recover_databases();

// Compacts one database as described above. Throws CompactError (or
// db::Error; db::FileReplaced when the file under the name changed during
// the copy) for any failure; the database is then as it was.
// `before_put_in_place` runs just before the copy is checked and written
// over the database (tests change the file there).
void compact_database(db::Database d, const std::function<void()>& before_put_in_place = {});

}  // namespace data
