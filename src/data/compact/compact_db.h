#pragma once
// Database compaction: a database of the data folder is rewritten in place
// (VACUUM) while this program's compaction holds it alone:
//
//   1. the connections this program keeps to it are closed; one still in use
//      by a window means the database is in use;
//   2. a connection takes SQLite's exclusive lock on it, which is refused
//      while any other connection (another window, an outside program) has
//      it open: the database is in use, and nothing is changed;
//   3. under that lock, which lasts until the end, the database is rewritten
//      in one transaction and its log written back.
// The rewrite is SQLite's own transaction: a crash or a power cut at any
// moment leaves either the old or the new database, and a program that tries
// to write meanwhile waits for the lock (or is refused), so no write it
// was told is committed can be lost.
//
// Earlier versions put a compacted copy, the work file target.mdb, in the
// database's place with two renames, keeping the original as "<name>.bak"
// in between. A run of those that stopped between the renames left the
// backup: recover_database() settles it, at start-up and before every
// compaction. The work file is deleted when found.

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
// db::Error) for any failure; the database is then as it was.
void compact_database(db::Database d);

}  // namespace data
