#pragma once
// The text format of the tokens of both script languages and the lines they
// make.
//
// A token is UTF-8 text: characters 1 to 3 are its code ("000" to "327"),
// the code's fields follow at fixed 1-based character positions
// (code_table.h), and an optional custom-variable name list begins at the
// token's first "[". A line of a program is its tokens joined by "|".
// Positions count characters, not bytes ("前" is one character).
//
// Everything here is pure: the splitters return their parts instead of
// filling shared work lists, so two splits never disturb each other.
//
// Characters that the token and file formats reserve never enter a token:
// "|" joins tokens, and the double quote, "~" and "～" (U+FF5E) carry the
// program file's lines, item marks and end mark. Texts typed by the user are
// checked with check_entry_text before a builder puts them into a token.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/code_table.h"

namespace script {

// Capacities of a line and its lists.
inline constexpr int kMaxLineTokens = 200;      // tokens of one line
inline constexpr int kMaxLineRows = 10;         // display rows of one line
inline constexpr int kMaxSlashParts = 19;       // parts of a "/" list
inline constexpr int kMaxNames = 255;           // names of a "#" or "[" list, custom variables
inline constexpr int kMaxCustomNameChars = 20;  // characters of a custom-variable name
inline constexpr int kNameListChars = 100;      // characters of a name list that are read

// The code as three digits with leading zeros ("024"). 0 <= code <= 999.
std::string code_text(int code);

// The fixed part of a token: the text before its first "[" (all of it without one).
std::string fixed_part(std::string_view token);

// The name list of a token: up to kNameListChars characters after its first
// "[", "" without one.
std::string name_list(std::string_view token);

// Splitting. Every separator closes a part, also an empty one; the text after
// the last separator is the last part. So n separators give n + 1 parts.
//   split_line_tokens("") is empty (a line without tokens); "a||b" gives
//   "a", "", "b".
//   split_slash_params("") gives one empty part; "1/2/" gives "1", "2", "".
//   split_hash_params("ab#cd") gives "ab#", "cd#" (each part with "#"
//   appended, ready for CustomSlots::find).
//   split_bracket_params("ab[cd") gives "ab", "cd".
std::vector<std::string> split_line_tokens(std::string_view line);
std::vector<std::string> split_slash_params(std::string_view text);
std::vector<std::string> split_hash_params(std::string_view text);
std::vector<std::string> split_bracket_params(std::string_view text);

// The tokens joined by "|" ("" for none).
std::string join_line_tokens(const std::vector<std::string>& tokens);

// Display text of a bars-ago character: "0" -> " ", a number -> "前" + it,
// anything else -> "前V" + it ("a" -> "前Va", "#" -> "前V#").
std::string get_bars_ago_text(std::string_view bars_ago);

// The bars-ago character of a dialog's bar-position answer: its last
// character; a blank (or "") gives "0". "前12" -> "2", "前#" -> "#".
std::string get_bar_pos_char(std::string_view answer);

// The bar-and-period part in front of a data item's name:
//   (" ", "60分") -> "60分_"; ("前2", "日") -> "前2_日_"; ("Vb", "月") -> "前Vb_月_".
std::string make_period_suffix(std::string_view bars_ago_text, std::string_view period_name);

// The number shown for line `line` (1-based): line x 10, right-aligned in four
// characters ("  10", " 100", "1000"), five digits from line 1000 on.
std::string line_label(int line);

// width - length blanks in front of the text; the text unchanged when it is
// already as long or longer (never cut).
std::string pad_left(std::string_view text, int width);

// What a typed text may hold.
enum class EntryKind {
    text,   // messages, paths, comments: no token or file separators
    field,  // a text that stands in a "/"-separated field of a token: also no "/"
    name,   // custom-variable names: also no "/", "[", "#", at most 20 characters, not empty
};

// The message refusing a typed text, or nothing when it may go into a token.
// A text may not hold "|" or the file's reserved characters (double quote,
// "~", "～"); a field text may not hold "/" either (it would shift the
// fields after it); a name may not hold "/", "[" or "#" either and has at
// most kMaxCustomNameChars characters.
std::optional<std::string> check_entry_text(std::string_view text, EntryKind kind);

// The first character of a token that the program file cannot carry (double
// quote, "~", "～", "|"), or nothing.
std::optional<std::string> reserved_char_in(std::string_view text);

}  // namespace script
