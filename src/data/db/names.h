#pragma once
// Names and patterns that enter SQL text.
//
// A table named by a code ("2330", "000", "prc23", "sn2") is the only thing
// built into SQL text at run time; it always goes through quote_name(), which
// accepts letters, digits and the underscore only. Everything else a user
// types, a file holds or a download brings is a bound parameter.

#include <string>
#include <string_view>

namespace db {

// True when the name consists only of ASCII letters, digits and underscores
// (1 to 64 of them).
bool is_valid_name(std::string_view name);

// The name as a quoted SQL identifier ("2330" -> "\"2330\""). Throws db::Error
// for an empty name or one with any other character (quotes, dots, slashes,
// blanks...). A three-character code taken from a stock text with its
// trailing blank must be trimmed first.
std::string quote_name(std::string_view name);

// LIKE patterns built from user text. The text's own "%", "_" and "\" match
// only themselves; the statement writes the escape clause after the
// parameter: "stk_name like ? escape '\'" (like_escape_clause below).
std::string like_contains(std::string_view text);  // "%text%"
std::string like_prefix(std::string_view text);    // "text%"
inline constexpr std::string_view like_escape_clause = "escape '\\'";

}  // namespace db
