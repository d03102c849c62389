#pragma once
// Database compaction: a database of the data folder is rewritten into a
// compact copy, the work file target.mdb, and the copy takes the database's
// place. The original is kept until the copy is in place:
//
//   1. the work file is made (VACUUM INTO) and verified (opened,
//      integrity_check, switched to write-ahead logging like every database);
//   2. the database is renamed to its backup "<name>.bak", the work file to
//      the database's name, and the backup is deleted;
//   3. when the second rename fails the backup is renamed back, so the
//      database is as it was.
// A run that stopped between the renames (a crash, a power cut) leaves the
// backup: recover_database(), which every compaction runs first, puts it
// back when the database file is missing, and deletes it when the database
// file is there and sound.
//
// A database that another connection has open (a window still reading it,
// an outside program) is not replaced: its write-ahead log or shared-memory
// file shows the other user, and the compaction fails with the database
// unchanged.

#include <array>
#include <filesystem>
#include <functional>
#include <stdexcept>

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

// The file renames of the replacement; tests put a failing one in place.
// Empty: std::filesystem::rename.
using RenameStep = std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;

// Deletes the work file and its side files when they exist. Throws
// CompactError when one cannot be deleted.
void remove_work_file();

// Settles a backup left by an interrupted replacement (see above). Throws
// CompactError when the backup cannot be put back, or when both files are
// there and the database file fails its check (both are then kept).
void recover_database(db::Database d, const RenameStep& rename = {});

// Compacts one database as described above. Throws CompactError (or
// db::Error) for any failure; the database is then as it was.
void compact_database(db::Database d, const RenameStep& rename = {});

}  // namespace data
