#pragma once
// The text files that strategy programs read with 讀出檔案 (128), 尋找資料
// (139) and 資料數 (216), registered by add_file_values (value_table.h), and
// append to with the statement 寫入檔案 (append_file_line).
//
// A file is a sequence of items: split at commas and line ends, the
// enclosing double quotes of a quoted item removed (a quoted item may hold
// commas). Item numbers count from 1. Files are code page 950 on disk.
//
// Paths are those a program names ("list.txt", "sub\list.txt",
// "C:\tovek\list.txt"). A relative path lies in the data folder; a path with
// a drive letter is mapped through the platform's drive map. Either must
// stay inside the data folder (no "..", no link leading out) unless the
// owner allows any folder; a path refused is logged in the debug window and
// reads as a missing file, and nothing is written to it.
//
// No function throws: a file that cannot be read gives what was read before
// the failure (for a whole-file read: nothing).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "strategy/eval/services.h"
#include "strategy/eval/value_table.h"

namespace strategy::eval {

// Items a file may hold before 寫入檔案 stops adding to it.
inline constexpr int kMaxFileItems = 2000;
// The item text of 讀出檔案 for a missing file or item.
inline constexpr std::string_view kNoItem = "-99999";

class ScriptFiles {
public:
    // data_folder: the native data folder; log: where refusals and the full
    // files go (nullptr: nowhere).
    explicit ScriptFiles(std::filesystem::path data_folder, DebugLog* log = nullptr, bool any_folder = false);

    // The native file of a program's path; nothing (and a line in the log)
    // for a path outside the folder or one that cannot be mapped.
    std::optional<std::filesystem::path> resolve(std::string_view path) const;

    // The item numbered n (compared exactly, so 2.5 matches none); kNoItem
    // when the file is missing or has fewer items.
    std::string read_file_item(std::string_view path, double n) const;
    // The item number of the n-th item equal to `text` (exact,
    // case-sensitive); 0 when there is none or the file is missing.
    float find_file_item(std::string_view path, double n, std::string_view text) const;
    // The number of items; 0 for a missing file.
    int count_file_items(std::string_view path) const;

    // Adds `text` as one quoted item on a line of its own (CR LF) at the end
    // of the file, creating it when missing; the lines already there stay as
    // they are. A file already holding more than kMaxFileItems items is left
    // unchanged. False, with a line in the log, when nothing was written.
    bool append_file_line(std::string_view path, std::string_view text) const;

private:
    // The items of the file; nothing when it is refused, missing or unreadable.
    std::optional<std::vector<std::string>> read_items(std::string_view path) const;
    void log(const std::string& text) const;

    std::filesystem::path folder_;
    DebugLog* log_;
    bool any_folder_;
};

}  // namespace strategy::eval
