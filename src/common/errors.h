#pragma once
// Exceptions thrown by the common library. Every message names the file (when
// there is one) and the place in it, so a window can show or log it as is.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace common {

// A file could not be opened, read, written or replaced. what() is
// "<reason>: <path>" with the native path, for the log; a window names the
// file as the user knows it (save_error_text()).
class FileError : public std::runtime_error {
public:
    FileError(std::string path, const std::string& what);
    const std::string& path() const noexcept { return path_; }
    const std::string& reason() const noexcept { return reason_; }  // what() without the path

private:
    std::string path_;
    std::string reason_;
};

// Text that cannot be converted between code page 950 and UTF-8.
// offset() is the byte offset of the first bad byte in the input that was being
// converted (the file's bytes when reading, the UTF-8 text when writing);
// source() is the file name, or empty for an in-memory conversion. A text
// being saved that holds a character code page 950 lacks also says which
// (character(): its UTF-8, as the user typed it) and on which line of the
// text (line(), from 1; 0 when not known). what() is the whole text for the
// log; a window shows unsavable_text_message().
class EncodingError : public std::runtime_error {
public:
    EncodingError(std::string source, std::size_t offset, const std::string& what);
    // A character of the UTF-8 text being written that code page 950 lacks.
    EncodingError(std::size_t offset, const std::string& what, std::string character, int line);
    const std::string& source() const noexcept { return source_; }
    std::size_t offset() const noexcept { return offset_; }
    const std::string& detail() const noexcept { return detail_; }  // what() without the place
    const std::string& character() const noexcept { return character_; }
    int line() const noexcept { return line_; }

    // The same error, now naming the file it came from.
    EncodingError with_source(const std::string& source) const;

private:
    std::string source_;
    std::size_t offset_;
    std::string detail_;
    std::string character_;
    int line_ = 0;
};

// Why a file operation failed (an errno), in words a user can act on:
// "磁碟已滿", "沒有權限", ...; "系統錯誤碼 <n>" for one without such words.
std::string system_reason_text(int err);

// Whether a failure's text is in the program's own words: its messages are
// Chinese, so a text of ASCII alone (or none) is a library's or the
// system's English ("stoi", "basic_string::at: __n ...").
bool in_own_words(std::string_view text);

// What a window says of a failure outside the program's own kinds:
// out_of_memory_text for std::bad_alloc; for a std::system_error the
// system's reason ("處理時發生錯誤（沒有權限），作業未完成。請再試一次。");
// what() when it is in the program's own words; else general_failure_text.
// Never a library's English: the caller logs what() (log_failure()).
std::string failure_text(const std::exception& e);
inline constexpr const char* general_failure_text = "處理時發生錯誤，作業未完成。請再試一次。";
inline constexpr const char* out_of_memory_text = "記憶體不足，作業未完成。請關閉其他程式後再試一次。";

// The failure's reason in words for a std::system_error of the system's
// errno (system_reason_text()); "" for another kind or category.
std::string system_error_reason(const std::exception& e);

// Writes e.what() to the program's log (standard error).
void log_failure(const std::exception& e);

// "U+1F600" for the UTF-8 of one character; "" for anything else.
std::string code_point_text(std::string_view character);

// What a window says when a text cannot be saved in code page 950, after
// "存檔失敗!!": the file (`shown_file`, the name as the user knows it, else
// the error's source()), the character and its line, and what to do:
//   "C:\tovek\prg\a.rda 中有無法存檔的字元「😀」（U+1F600，第 3 行）!!\n請刪除或改用其他字元後再存檔。"
std::string unsavable_text_message(const EncodingError& e, const std::string& shown_file = {});

// The text a window shows for a failed save of a file the user named
// (`shown_file`): unsavable_text_message() for an EncodingError, the reason
// and `shown_file` for a FileError ("無法寫入檔案（磁碟已滿）: C:\tovek\intable.fng";
// its own path when `shown_file` is empty), failure_text() for anything
// else (its what() then goes to the log).
std::string save_error_text(const std::exception& e, const std::string& shown_file = {});

// A settings-style record file ended early or held a field of the wrong kind.
// field() is the 1-based number of the field being read.
class RecordError : public std::runtime_error {
public:
    RecordError(std::string source, int field, const std::string& what);
    const std::string& source() const noexcept { return source_; }
    int field() const noexcept { return field_; }

private:
    std::string source_;
    int field_;
};

// A number does not fit the whole-number type it is being stored into.
class OverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

}  // namespace common
