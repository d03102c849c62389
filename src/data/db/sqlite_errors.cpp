#include "data/db/sqlite_errors.h"

#include <sqlite3.h>

#include <cerrno>

namespace db {

std::string sqlite_error_text(int extended_code, int system_errno, const std::string& sqlite_text) {
    const int primary = extended_code & 0xff;
    const bool file_failure = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR;
    if (primary == SQLITE_FULL || (file_failure && (system_errno == ENOSPC || system_errno == EDQUOT)))
        return disk_full_text;
    if (file_failure && system_errno == EROFS) return read_only_medium_text;
    if (primary == SQLITE_READONLY || (file_failure && (system_errno == EACCES || system_errno == EPERM)))
        return read_only_folder_text;
    return sqlite_text;
}

std::string sqlite_error_text(sqlite3* db) {
    if (db == nullptr) return "out of memory";
    return sqlite_error_text(sqlite3_extended_errcode(db), sqlite3_system_errno(db), sqlite3_errmsg(db));
}

}  // namespace db
