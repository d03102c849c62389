#pragma once
// Whether a text a window shows is in the program's own words: no word of a
// library's or the system's English (SQLite's "unable to open database
// file", "disk I/O error", an SQL statement) and no path of this machine.
// File names ("comb.fan") and paths in drive form ("C:\tovek\comb.fan") are
// the user's and are passed over.

#include <filesystem>
#include <string>

namespace test_support {

// The first English word left in `text`, or "" when there is none.
std::string english_word_in(const std::string& text);

// Why `text` is not in the program's words, or "" when it is: an English
// word, or `native` (a folder of this machine, such as the data folder's
// native path) appearing in it.
std::string foreign_words_in(const std::string& text, const std::filesystem::path& native);

// Puts bytes that are no database in place of the database `file`, its open
// connections closed first.
void make_no_database(const std::filesystem::path& file);

}  // namespace test_support
