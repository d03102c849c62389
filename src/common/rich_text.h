#pragma once
// The text of a rich-text document (a file beginning "{\rtf"): groups,
// control words, \'hh bytes in code page 950 (bytes that are not code page
// 950 read as Latin-1 characters) and \uN characters (N a signed 16-bit
// UTF-16 unit; \ucN says how many fallback characters follow each); \par and
// \line give line breaks, \tab a tab; destinations that hold no text (font and
// colour tables, pictures, document information, \*) are skipped. Trailing
// line breaks are dropped.
//
// Unbalanced groups and a cut-off \'hh are passed over. A malformed control
// word (a number that has a sign but no digits, or is out of range for the
// word) makes the whole document malformed: the result is then nothing, and
// the caller shows the file some other way.

#include <optional>
#include <string>
#include <string_view>

namespace common {

std::optional<std::string> rich_text_to_plain(std::string_view rtf);

// Bytes as text: code page 950 when they are, otherwise one Latin-1
// character per byte.
std::string cp950_or_latin1_to_utf8(std::string_view bytes);

}  // namespace common
