#pragma once
// Stock-list files (.sel and .stk, one format): one entry per line written as a
// double quote, the stock text, a double quote and CR LF, code page 950, no
// header or trailer. An empty file is an empty list. Reading goes field by field
// (see records.h), so a quoted entry holding commas stays whole.

#include <string>
#include <vector>

namespace common {

// All entries of the file, in order. Throws FileError, EncodingError.
std::vector<std::string> read_stock_list(const std::string& path);

// Replaces the file with the entries (temporary file + rename). Throws
// FileError, EncodingError (then the old file is untouched).
void write_stock_list(const std::string& path, const std::vector<std::string>& entries);

}  // namespace common
