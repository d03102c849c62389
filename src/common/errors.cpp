#include "common/errors.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace common {

namespace {

std::string encoding_message(const std::string& source, std::size_t offset, const std::string& detail) {
    std::string msg = detail + " at byte offset " + std::to_string(offset);
    if (!source.empty()) msg += " of " + source;
    return msg;
}

std::string record_message(const std::string& source, int field, const std::string& what) {
    std::string msg = what + " (field " + std::to_string(field);
    if (!source.empty()) msg += " of " + source;
    return msg + ")";
}

// The code point of one UTF-8 character; nothing for a malformed one.
std::optional<char32_t> code_point(std::string_view c) {
    if (c.empty()) return std::nullopt;
    const auto b0 = static_cast<unsigned char>(c[0]);
    const std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || c.size() != len) return std::nullopt;
    char32_t cp = len == 1 ? b0 : b0 & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(c[i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    return cp;
}

}  // namespace

FileError::FileError(std::string path, const std::string& what)
    : std::runtime_error(what + ": " + path), path_(std::move(path)), reason_(what) {}

EncodingError::EncodingError(std::string source, std::size_t offset, const std::string& what)
    : std::runtime_error(encoding_message(source, offset, what)),
      source_(std::move(source)),
      offset_(offset),
      detail_(what) {}

EncodingError::EncodingError(std::size_t offset, const std::string& what, std::string character, int line)
    : EncodingError({}, offset, what) {
    character_ = std::move(character);
    line_ = line;
}

EncodingError EncodingError::with_source(const std::string& source) const {
    EncodingError e(source, offset_, detail_);
    e.character_ = character_;
    e.line_ = line_;
    return e;
}

std::string system_reason_text(int err) {
    switch (err) {
    case ENOSPC: return "磁碟已滿";
    case EDQUOT: return "超過磁碟配額";
    case EROFS: return "磁碟或資料夾為唯讀";
    case EACCES:
    case EPERM: return "沒有權限";
    case ENOENT: return "檔案或資料夾不存在";
    case ENOTDIR: return "路徑中有不是資料夾的部分";
    case EISDIR: return "同名的資料夾已存在";
    case EIO: return "磁碟讀寫錯誤";
    case ENAMETOOLONG: return "檔名太長";
    case EMFILE:
    case ENFILE: return "開啟的檔案太多";
    default: return "系統錯誤碼 " + std::to_string(err);
    }
}

bool in_own_words(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

std::string system_error_reason(const std::exception& e) {
    const auto* sys = dynamic_cast<const std::system_error*>(&e);
    if (sys == nullptr) return {};
    const std::error_category& cat = sys->code().category();
    if (cat != std::generic_category() && cat != std::system_category()) return {};
    return system_reason_text(sys->code().value());
}

std::string failure_text(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return out_of_memory_text;
    if (dynamic_cast<const std::system_error*>(&e) != nullptr) {
        const std::string reason = system_error_reason(e);
        return reason.empty() ? general_failure_text : "處理時發生錯誤（" + reason + "），作業未完成。請再試一次。";
    }
    if (in_own_words(e.what())) return e.what();
    return general_failure_text;
}

void log_failure(const std::exception& e) { std::fprintf(stderr, "tovek: %s\n", e.what()); }

std::string code_point_text(std::string_view character) {
    const auto cp = code_point(character);
    if (!cp) return {};
    char u[16];
    std::snprintf(u, sizeof u, "U+%04X", static_cast<unsigned>(*cp));
    return u;
}

std::string unsavable_text_message(const EncodingError& e, const std::string& shown_file) {
    const std::string& file = shown_file.empty() ? e.source() : shown_file;
    std::string msg = file.empty() ? std::string("文字") : file + " ";
    if (e.character().empty()) {
        msg += "中有無法存檔的字元";
    } else {
        msg += "中有無法存檔的字元「" + e.character() + "」";
        std::string where = code_point_text(e.character());
        if (e.line() > 0) where += (where.empty() ? "第 " : "，第 ") + std::to_string(e.line()) + " 行";
        if (!where.empty()) msg += "（" + where + "）";
    }
    return msg + "!!\n請刪除或改用其他字元後再存檔。";
}

std::string save_error_text(const std::exception& e, const std::string& shown_file) {
    if (const auto* enc = dynamic_cast<const EncodingError*>(&e)) return unsavable_text_message(*enc, shown_file);
    if (const auto* file = dynamic_cast<const FileError*>(&e); file != nullptr && !shown_file.empty())
        return file->reason() + ": " + shown_file;
    const std::string shown = failure_text(e);
    if (shown != e.what()) log_failure(e);
    return shown;
}

RecordError::RecordError(std::string source, int field, const std::string& what)
    : std::runtime_error(record_message(source, field, what)), source_(std::move(source)), field_(field) {}

}  // namespace common
