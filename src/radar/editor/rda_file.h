#pragma once
// Screening program files (.rda) and the program's text listing.
//
// A program file is quoted-record text (records.h), one value a line, code
// page 950: for every program line in order, the number of its tokens (0 for
// an empty line) and then each token as a quoted text. At most kMaxLines
// lines of at most kMaxLineTokens tokens.
//
// A file whose first count is negative is a hidden program: the count's
// absolute value is used, and the first three characters of every token are
// stored with each digit shifted (hide_token / reveal_token). Hiding is only
// a way of showing a program without its text: anyone can read the file, so
// it protects nothing. This editor reads hidden files and never writes them.
//
// Reading checks the whole file before anything uses it: a file that ends
// inside a line or before the line end of its last record, holds a count
// that is no whole number, more lines or tokens than the limits, or a token
// with "|", a double quote or a control character (which a saved file never
// holds: its text would not read back the same) throws RdaError naming the
// file, and nothing of it is used. A token that is exactly "024" (an old
// short Show) is read as "024U◎0". A file without records is a program of
// one empty line.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "radar/editor/radar_program_editor.h"

namespace radar {

struct RdaError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct RdaProgram {
    std::vector<std::string> lines;  // each line's tokens joined by "|"
    bool hidden = false;
};

// Reads a program file at a native path. Throws RdaError.
RdaProgram read_rda_file(const std::string& path);

// The file's text for the lines (tokens joined by "|"), never hidden. Each
// token is written as common::written_plain_text (a control character such
// as a pasted tab or line break a blank, a double quote an apostrophe), so
// the file reads back as the lines with those characters replaced.
std::string rda_text(const std::vector<std::string>& lines);
// Replaces the file with that text (temporary file + rename). Throws
// common::FileError or common::EncodingError (its line() the program's line
// of the character); the old file then stays.
void write_rda_file(const std::string& path, const std::vector<std::string>& lines);

// The stored form of a hidden token and back: each digit of the first three
// characters moved by kHiddenShift (mod 10); the rest unchanged.
inline constexpr int kHiddenShift = 7;
std::string hide_token(std::string_view token);
std::string reveal_token(std::string_view token);

// The listing of C_txt: every used display row of every line (a Show row
// without the colour digits it keeps), each followed by CR LF.
std::string listing_text(const std::vector<LineRows>& rows);

}  // namespace radar
