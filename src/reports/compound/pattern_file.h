#pragma once
// Condition patterns of the compound screen: ".flt" files of the data folder.
// One field a line, CR LF, code page 950: the 120 check box values (0, 1 or
// 2) in item order, the texts of the 51 threshold boxes quoted in item
// order, the two period texts quoted ("5日", "20日" or "60日"), then the
// numbers of the not-marked items, ascending, to the end of the file.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/compound/screen_items.h"

namespace reports::compound {

struct Pattern {
    std::array<int, kItems> checks{};
    std::array<std::string, kLimitBoxes> limits;  // the boxes in item order
    std::string period_up = "20日";               // item 34's period box
    std::string period_down = "20日";             // item 35's
    std::vector<int> nots;                        // ascending item numbers
};

inline constexpr const char* kPeriodTexts[3] = {"5日", "20日", "60日"};

// The text of a pattern file (UTF-8, CR LF line ends).
std::string pattern_text(const Pattern& p);
// Writes the file anew. Throws common::FileError, EncodingError.
void write_pattern(const std::filesystem::path& file, const Pattern& p);

// The pattern a file holds; nothing when it is missing, unreadable, ends
// early or holds a value that fits no control (a check value outside 0-2, a
// period text not offered, an item number outside 0-119).
std::optional<Pattern> read_pattern(const std::filesystem::path& file);
std::optional<Pattern> parse_pattern(std::string utf8_text);

// The pattern files of a folder: names with their extension, by name.
std::vector<std::string> pattern_names(const std::filesystem::path& folder);

// Whether a text names one of the listed pattern files (exactly, a plain
// name ending in ".flt" with no path part).
bool is_listed_pattern(std::string_view text, const std::vector<std::string>& listed);

}  // namespace reports::compound
