#pragma once
// Conversion between UTF-8 (every string in memory) and code page 950 (Big5 with
// the usual vendor extensions, the encoding of every file the system keeps on
// disk). Conversion is strict: a byte sequence that has no counterpart throws
// common::EncodingError with the byte offset of the first bad byte; nothing is
// dropped or replaced silently. Pure ASCII passes through unchanged.

#include <string>
#include <string_view>

namespace common {

// Code page 950 bytes -> UTF-8. Throws EncodingError (offset into `bytes`).
std::string cp950_to_utf8(std::string_view bytes);

// The same for outside bytes that must still read (a page with a stray byte):
// a byte sequence without a counterpart becomes "?" (a lead byte whose trail
// byte makes no character: one "?" for both). Linear in the input.
std::string cp950_to_utf8_lenient(std::string_view bytes);

// Whether the byte opens a double-byte character.
inline bool is_cp950_lead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// UTF-8 -> code page 950 bytes. Throws EncodingError (offset into `utf8`) for
// invalid UTF-8 or a character code page 950 does not have.
std::string utf8_to_cp950(std::string_view utf8);

// The UTF-8 text with each character code page 950 lacks (and each byte that
// is not UTF-8) replaced by `stand_in`: a text from outside (a stock name in
// a database) that must still go into a file. The text itself when it
// converts as it is.
std::string cp950_storable(std::string_view utf8, std::string_view stand_in = "?");

}  // namespace common
