#pragma once
// Strategy program files (".oda").
//
// A program is stored as a list of items: the format number "102", then for
// each line its token count and its tokens. The file is code page 950 text,
// CR LF lines, each line written as a double quote, its characters and a
// double quote. Line 1 (52 characters) holds the program title and "～",
// filler characters up to character 49, the key digit (0-9, random at each
// save) at 50 and two fillers. Lines 2 on carry the data stream cut into
// 52-character lines (the last line is written even when empty): each data
// character -- the items' characters, "~" after each item, "～" after the
// last -- is preceded by a run of filler characters whose length
// filler_table gives for the key digit and the character's number modulo
// 13; 50 fillers close the stream. Fillers are drawn at random from "~", "～"
// and the distinct characters of the items.
//
// A hidden program stores its first line's token count negated and, from
// that line on, each token's code shifted by hidden_code_offset(the line's
// token count). Hidden files are read, never written.
//
// The filler table and the hidden offset are this system's own constants:
// files open only where the same constants are used.
//
// decode_oda reads a whole file before anything is returned: a file that is
// damaged in any way throws OdaError and hands back no part of a program.
// encode_oda refuses a program it cannot store faithfully.

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "strategy/program/program.h"

namespace strategy {

inline constexpr int kOdaLineChars = 52;
inline constexpr int kOdaMaxItems = 25000;
inline constexpr int kOdaMaxFileLines = 5001;
inline constexpr int kOdaMaxCharset = 5000;
inline constexpr int kOdaMaxTitleChars = 47;
inline constexpr const char* kOdaFormat = "102";
inline constexpr const char* kOdaDefaultTitle = "ZQV程式交易策略平台";

// Filler run lengths by key digit and data-character number modulo 13.
using FillerTable = std::array<std::array<int, 13>, 10>;
extern const FillerTable filler_table;

// The shift of the codes of a hidden line of `line_token_count` tokens.
int hidden_code_offset(int line_token_count);

// A program file that cannot be read or written; what() is the message for
// the user (Chinese), naming the reason.
class OdaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OdaProgram {
    Program program;
    bool hidden = false;
    std::string title;  // the header's title ("" when the header has none)
};

// A random number in [0, 1) for each call.
using Random = std::function<double()>;
// A generator with the given seed: the same seed gives the same numbers.
Random seeded_random(std::uint32_t seed);
// A generator seeded from the clock.
Random clock_seeded_random();

// The items of a program: "102", then each line's count and tokens.
std::vector<std::string> program_items(const Program& program);

// The file text (UTF-8, quoted CR LF lines) of the items under the title. A
// title longer than kOdaMaxTitleChars is cut to it; an empty title writes
// kOdaDefaultTitle. Throws OdaError for an item or title holding a double
// quote, "~", "～" or a line break (CR, LF), or for more items, characters
// or lines than the format holds.
std::string encode_oda_items(const std::vector<std::string>& items, std::string_view title, const Random& random);
// encode_oda_items of program_items.
std::string encode_oda(const Program& program, std::string_view title, const Random& random);

// The program of a file text (UTF-8). A bare Show token "024" comes back as
// "024U◎0". Throws OdaError for a header without its key digit, more than
// kOdaMaxItems items, a format number or token count that is not a whole
// number, a second negative count, fewer tokens than a count announces, a
// line of more than kMaxLineTokens tokens, more than kMaxLines lines or none.
OdaProgram decode_oda(std::string_view text);

// The path completed as the open does: ".oda" appended when it holds no "."
// at all.
std::string complete_oda_path(const std::string& path);

// Reads a program file (code page 950). Throws OdaError (unreadable files too).
OdaProgram read_oda_file(const std::string& path);
// Writes a program file: the whole file is built first, then written to a
// temporary file that replaces `path`, so a failed save leaves the old file.
// Throws OdaError; a text that code page 950 cannot hold throws
// common::EncodingError naming the character and its line.
void write_oda_file(const std::string& path, const Program& program, std::string_view title, const Random& random);

}  // namespace strategy
