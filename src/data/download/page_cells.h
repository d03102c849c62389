#pragma once
// The data server's pages carry their payload in HTML table cells. These are
// the plain pieces of the page machinery: the text of a saved answer, the two
// cell readers (the download's and the announcement board's), the cell list
// file new1.txt, the random numbers that keep caches from answering, the
// pause, and the escaping of values put into an address.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace data {

inline constexpr std::size_t download_cell_limit = 10000;
inline constexpr std::size_t monitor_cell_limit = 3000;
inline constexpr std::size_t board_cell_limit = 100;
inline constexpr std::size_t answer_chunk_bytes = 1524;

// Page bytes (code page 950) as UTF-8. Unlike the strict file conversion, a
// byte sequence without a counterpart becomes "?" so a page with a stray
// byte still reads.
std::string decode_page_text(std::string_view cp950_bytes);

// The raw answer as new.txt holds it: the body in chunks of at most 1,524
// bytes, each followed by CR LF (the first chunk is written even when the
// body is empty). A chunk never ends between the two bytes of one double-
// byte character.
std::string answer_file_text(std::string_view body);

// The download's cell reader: the text of every td/TD cell in page order,
// tags inside a cell dropped, CR and LF dropped, blanks at both ends removed.
// A new cell tag closes the open cell. When the input goes on after the last
// closed cell, the list ends with one empty cell. At most `limit` cells.
std::vector<std::string> parse_td_cells(std::string_view text, std::size_t limit = download_cell_limit);

// The announcement board's cell reader: lower-case td cells only, texts kept
// untrimmed, at most 100 cells; otherwise as parse_td_cells. A "/" inside a
// text is text.
std::vector<std::string> parse_board_cells(std::string_view text);

// new1.txt: one cell per line in the quoted record form (code page 950).
void write_cell_file(const std::filesystem::path& file, const std::vector<std::string>& cells);
// All values of a cell file; nothing when the file is missing. Throws
// common::FileError / EncodingError for a file that cannot be read.
std::vector<std::string> read_cell_file(const std::filesystem::path& file);

// A random whole number from 1 to 100.
std::int16_t rand_pct();
// The decimal text of a random whole number from 1 to 100000.
std::string rand_nocache();

// Blocks for `seconds` by the platform clock (across midnight too), without
// letting window events run.
void wait_secs(double seconds);

// A value for an address: letters, digits and "-._~" stay, everything else
// is percent-encoded, so a value from a page cannot add query keys or path
// steps.
std::string url_encode(std::string_view value);

}  // namespace data
