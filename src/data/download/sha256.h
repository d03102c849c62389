#pragma once
// SHA-256 of a byte string, for checking program files against the
// checksum the data server publishes.

#include <string>
#include <string_view>

namespace data {

// The digest as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

}  // namespace data
