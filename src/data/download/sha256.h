#pragma once
// SHA-256 of a byte string (through Qt's QCryptographicHash), for checking
// program files against the checksum the data server publishes and the
// chart's operator code.

#include <string>
#include <string_view>

namespace data {

// The digest as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

}  // namespace data
