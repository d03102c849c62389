#include "data/db/user_errors.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "common/errors.h"
#include "data/db/connection.h"
#include "data/db/folders.h"
#include "data/db/sqlite_errors.h"
#include "platform/paths.h"

namespace db {

namespace {

std::string replace_advice(const std::string& name) {
    return "請結束程式，以備份的 " + name + " 取代此檔，或重新安裝股票資料檔，再啟動本程式。";
}

}  // namespace

DatabaseFileState database_file_state_of(const std::filesystem::path& file) {
    DatabaseFileState s;
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    struct stat st {};
    // A file that cannot be looked for (a folder without search permission)
    // is not called missing.
    s.exists = ::stat(file.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
    struct statvfs vfs {};
    s.medium_read_only = ::statvfs(dir.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
    s.file_writable = !s.exists || ::access(file.c_str(), W_OK) == 0;
    s.folder_writable = ::access(dir.c_str(), W_OK) == 0;
    return s;
}

std::string database_message(const Error& e, const DatabaseFileState& state) {
    const std::filesystem::path& file = e.file();
    const std::string shown = "資料庫 " + shown_database(file);
    const std::string name = file.filename().string();
    const int code = e.sqlite_code();
    const int primary = code & 0xff;
    const int sys = e.system_errno();
    const bool file_failure = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR;
    if (primary == SQLITE_FULL || (file_failure && (sys == ENOSPC || sys == EDQUOT)))
        return shown + " 無法寫入：" + disk_full_text + "。";
    // A file that is there but cannot be opened for writing: on a read-only
    // disc SQLite fails to make the shared-memory file beside it.
    const bool unwritable_there = primary == SQLITE_CANTOPEN && state.exists &&
                                  (state.medium_read_only || !state.file_writable || !state.folder_writable);
    if (primary == SQLITE_READONLY || unwritable_there ||
        (file_failure && (sys == EROFS || sys == EACCES || sys == EPERM))) {
        // A file that cannot be opened cannot be read either.
        const std::string failed = shown + (primary == SQLITE_CANTOPEN ? " 無法開啟：" : " 無法寫入：");
        if (sys == EROFS || state.medium_read_only) return failed + read_only_medium_text + "。";
        if (state.exists && !state.file_writable && state.folder_writable) return failed + read_only_file_text + "。";
        return failed + read_only_folder_text + "。";
    }
    switch (primary) {
    case SQLITE_NOTADB:
        return shown + " 無法開啟：檔案不是資料庫或已損壞，其中的資料都無法讀取。" + replace_advice(name);
    case SQLITE_CORRUPT:
        return shown + " 已損壞（檔案不完整或內容有誤），其中的資料無法完整讀取。" + replace_advice(name);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return shown + " 正由另一個程式使用中，暫時無法讀寫。請稍候再試一次，或先結束正在使用此檔的程式。";
    case SQLITE_CANTOPEN:
        if (!state.exists)
            return "找不到" + shown + "。請結束程式，將備份的 " + name +
                   " 放回資料夾，或重新安裝股票資料檔，再啟動本程式。";
        return shown + " 無法開啟。請確認檔案可以讀寫後再試一次。";
    case SQLITE_IOERR: return shown + " 讀寫時發生磁碟錯誤，資料可能未讀到或未存入。請檢查磁碟後再試一次。";
    case SQLITE_NOMEM: return "記憶體不足，無法讀寫" + shown + "。請關閉其他程式後再試一次。";
    case SQLITE_ERROR:
    case SQLITE_SCHEMA: return shown + " 的內容與本程式不符（缺少資料表或欄位），無法讀寫。" + replace_advice(name);
    default: return shown + " 讀寫失敗，資料未讀到或未存入。請再試一次；仍然失敗時，" + replace_advice(name);
    }
}

std::string shown_database(const std::filesystem::path& file) {
    const DataFolders& f = folders();
    if (f.is_set() && !file.empty()) {
        std::error_code ec;
        const auto dir = std::filesystem::weakly_canonical(file.parent_path(), ec);
        std::error_code ec2;
        const auto data = std::filesystem::weakly_canonical(f.native_data, ec2);
        if (!ec && !ec2 && dir == data) return f.data_file(file.filename().string());
    }
    return platform::shown_path(file);
}

std::string user_message(const std::exception& e) {
    if (const auto* d = dynamic_cast<const Error*>(&e); d != nullptr && !d->file().empty())
        return database_message(*d, database_file_state_of(d->file()));
    if (const auto* enc = dynamic_cast<const common::EncodingError*>(&e)) {
        if (!enc->character().empty() || enc->line() > 0)
            return common::unsavable_text_message(*enc, enc->source().empty() ? "" : shown_database(enc->source()));
        if (!enc->source().empty())  // a file being read
            return "檔案 " + shown_database(enc->source()) + " 中有無法讀取的文字（第 " +
                   std::to_string(enc->offset() + 1) + " 個位元組起），無法讀取。";
    }
    if (const auto* f = dynamic_cast<const common::FileError*>(&e))
        return common::save_error_text(*f, shown_database(f->path()));
    if (const auto* r = dynamic_cast<const common::RecordError*>(&e); r != nullptr && !r->source().empty())
        return "檔案 " + shown_database(r->source()) + " 內容不完整或有誤（第 " + std::to_string(r->field()) +
               " 項），無法讀取。";
    if (const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&e);
        fs != nullptr && !fs->path1().empty()) {
        const std::string reason = common::system_error_reason(e);
        return "處理檔案 " + shown_database(fs->path1()) + " 時發生錯誤" +
               (reason.empty() ? "" : "（" + reason + "）") + "，作業未完成。請再試一次。";
    }
    return common::failure_text(e);
}

std::string logged_message(const std::exception& e) {
    common::log_failure(e);
    return user_message(e);
}

}  // namespace db
