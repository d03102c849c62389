#pragma once
// The monitor board's plain pieces: the entries of its two group lists and
// the codes each entry stands for, and the numbers of a cell (texts, price
// scale). The window F_online draws with them.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace data {

// The 42 industry entries of the group lists, in list order. An entry's
// codes follow from its text by group_codes().
extern const std::array<const char*, 42> industry_entries;

inline constexpr std::size_t group_max_codes = 1000;

// The concept groups of user.fan that have at least four rows, by name.
// Throws db::Error when user.fan cannot be read.
std::vector<std::string> concept_group_names();

// The codes of a group list's text, at most 1,000:
//  - characters 3 and 4 are "類股": the hundred codes from the number in
//    characters 6 and 7 times 100 (2300 also takes 2400-2499 and 3000-3099);
//  - it begins with "櫃-": the same with characters 8 and 9 (5300 also takes
//    5400-5499 and 6100-6299; 5500 also takes 6400-6499);
//  - any other text that is not empty: the trimmed stk_no of the group's rows
//    of concept in user.fan (a concept name shaped like an industry entry is
//    taken as one);
//  - empty: no codes.
// Codes are decimal text without leading zeros. Throws db::Error when a
// concept group cannot be read.
std::vector<std::string> group_codes(const std::string& text);

// A single-precision value printed as the board prints numbers: the shortest
// text, one blank before a value that is not negative and one after it
// (" 1101 ", " 10.5 ", "-2 ").
std::string board_number_text(float v);

// The change of a quote record: (last - reference + 0.001) in hundredths,
// rounded down, as text with "+" in front of a rise ("+0.5", "-0.1", "0").
std::string change_text(float last, float reference);

// The vertical price scale of a cell: top at 400 twips, bottom at 1650.
struct PriceScale {
    float top = 0;
    float bottom = 0;
    double s = 0;  // twips per currency unit; 0 when top equals bottom
    double y(float p) const { return 1650.0 - double(p - bottom) * s; }
};
// A quote record: the day's price limits, reference +/- 7 %.
PriceScale quote_scale(float reference);
// A band record: the band's top + 1.5 % and bottom - 1.5 %.
PriceScale band_scale(float level, float reference);

}  // namespace data
