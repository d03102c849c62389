#pragma once
// Terms of a screening expression: number literals, truth constants, the
// variable functions (Int, Round, Max, Min, Abs), the data items of the
// evaluated stock (codes 031 to 058) and, through the groups of
// radar/term_groups.h, the indicator, array and market terms.
//
// A term that reads a bar series has the layout: characters 1-3 the code,
// character 4 the bar offset (a digit, or a variable letter "a" to "l"),
// character 5 the period letter ("A" day, "B" week, "C" month, "D" to "K" the
// minute periods of 5, 10, 15, 20, 30, 60, 90 and 120 minutes), then the
// code's parameters. A period letter outside "A" to "K" gives 0.
//
// A term that cannot be valued (a malformed number, a variable code outside
// 100-111, a Round beyond the whole-number range) gives kErrorValue. A read
// before the oldest loaded bar gives 0.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "radar/run_state.h"

namespace radar {

// The value of one term token.
float eval_term(RunState& state, const std::string& token);

// A data item (codes 031 to 058) decoded once from its token: valued by
// item_value as eval_term values the token. Nothing for any other code, and
// for 054 with its days in the V form (a variable's value).
struct DataItem {
    std::int16_t code = 0;
    std::int8_t period = 0;    // period_number of the token's letter; 1 for the day-only items
    char ago = '0';            // the bar offset character (parse_bar_offset)
    std::int8_t investor = 1;  // 054: 1 foreign investors, 2 investment trusts
    std::optional<int> days;   // 054: the days summed (nothing: beyond the 32-bit range)
};
std::optional<DataItem> data_item(std::string_view token);
float item_value(RunState& state, const DataItem& item);

// The offset of a variable that names no bar: place 0, which no series loads,
// so that a term reading it answers as for a bar before its data.
inline constexpr int kNoBar = kNewest;

// Bars back from the evaluated bar: a digit gives its value, "a" to "l" that
// variable rounded halves to even; a variable outside 0..100 gives kNoBar; any
// other character gives 0.
int parse_bar_offset(const RunState& state, char c);

// The variable of a three-character variable code ("100" to "111"), of a
// letter "a" to "l"; nothing for anything else.
std::optional<float> variable_of_code(const RunState& state, std::string_view field);
std::optional<float> variable_of_letter(const RunState& state, char letter);

// The period number of a period letter: 1 for "A" ... 11 for "K"; 0 for any
// other character.
int period_number(char letter);

// A parameter field in the V form (used untrimmed): numeric text gives its
// value rounded to a whole number; text beginning with "V" names a variable by
// its last character ("a" to "l"), whose value is rounded; anything else gives
// `fallback`. Nothing when the value is beyond the 32-bit range.
std::optional<int> v_form_param(const RunState& state, std::string_view field, int fallback);

// A parameter field in the letter form (trimmed): numeric text gives its value
// rounded; otherwise its last character names a variable "a" to "l". Nothing
// for any other text or a value beyond the 32-bit range.
std::optional<int> letter_form_param(const RunState& state, std::string_view field);

// Whether a code has a term handler: exactly the codes script/code_table.h
// marks `radar_term`. eval_term gives 0 for any other code.
bool has_term(int code);

// What a term token can read of the daily series: the bars back from the
// evaluated bar (`bars`, the oldest place read is kNewest - bars) and the
// day columns (bit c for column c). Nothing when the term reads the series
// in a way not bounded by its token (arrays, the databases, the indicators
// of the day columns beyond the prices and volume): the run then reads every
// column as deep as a series holds. The indicators of the prices and volume
// read those columns as deep as a series holds. Tokens that are no term, and
// terms of the weekly, monthly or minute series, read no daily bar: {0, 0}.
struct DayReach {
    int bars = 0;
    std::uint32_t columns = 0;
    // The term fills or reads the indicator work rows or the last cross
    // direction, which are then cleared for each stock.
    bool work_rows = false;
};
std::optional<DayReach> day_reach(const std::string& token);

}  // namespace radar
