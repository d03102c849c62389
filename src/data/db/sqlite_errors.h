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
    "資料夾為唯讀：請允許寫入資料夾及其中的檔案（或將資料夾移到可寫入的位置）後再試一次";
inline constexpr const char* read_only_medium_text =
    "磁碟為唯讀（例如光碟或防寫的隨身碟）：請將資料夾複製到可寫入的磁碟，從那裡啟動本程式後再試一次";
inline constexpr const char* read_only_file_text = "檔案為唯讀或已鎖定（資料夾可以寫入）：請允許寫入此檔案後再試一次";
inline constexpr const char* disk_full_text = "磁碟已滿：請清出資料夾所在磁碟的空間後再試一次";

// From SQLite's extended result code, the system's errno of the failure
// (sqlite3_system_errno) and SQLite's text.
std::string sqlite_error_text(int extended_code, int system_errno, const std::string& sqlite_text);

// The same for the last failure on an open database.
std::string sqlite_error_text(sqlite3* db);

}  // namespace db
