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

// UTF-8 -> code page 950 bytes. Throws EncodingError (offset into `utf8`) for
// invalid UTF-8 or a character code page 950 does not have.
std::string utf8_to_cp950(std::string_view utf8);

}  // namespace common
