#pragma once
// SQLite's failure texts in words a user can act on. A read-only data folder
// and a full disk come out of SQLite as "unable to open database file",
// "attempt to write a readonly database", "database or disk is full" or
// "disk I/O error"; those say what is wrong and what to do instead. Every
// other failure keeps SQLite's own text.

#include <string>

struct sqlite3;

namespace db {

inline constexpr const char* read_only_folder_text =
    "the data folder is read-only: allow writing to the data folder and its files (or move it to a place "
    "that can be written), then try again";
inline constexpr const char* disk_full_text =
    "the disk is full: free some space on the disk that holds the data folder, then try again";

// From SQLite's extended result code, the system's errno of the failure
// (sqlite3_system_errno) and SQLite's text.
std::string sqlite_error_text(int extended_code, int system_errno, const std::string& sqlite_text);

// The same for the last failure on an open database.
std::string sqlite_error_text(sqlite3* db);

}  // namespace db
