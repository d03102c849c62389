#pragma once
// Field rules of the renderers of codes 000 to 139 (render_fields.h holds
// those of codes 140 and above).
//
// A damaged token (one read from a broken file) never stops the display: a
// field that does not hold what its layout promises is shown as it is
// stored, blanks trimmed, and a custom reference whose name is missing from
// the token's name list shows "#" alone.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "strategy/program/variables.h"

namespace strategy {

// A code that shows a fixed text, whatever follows the code.
struct CodeText {
    int code;
    const char* text;
};

// The entry of `code` in a table of entries with a `code` member, or null.
template <class Table>
const typename Table::value_type* find_code(const Table& table, int code) {
    for (const auto& entry : table)
        if (entry.code == code) return &entry;
    return nullptr;
}

// The field's whole-number value, or nothing when it does not read as a
// number or lies outside 32 bits (a fractional value rounds half to even).
std::optional<int> field_whole_number(std::string_view field);

// A field holding a numeric-variable token code ("100" to "125"): the
// caption of button n for n up to 111, of button n + 200 above.
std::string var_code_caption(const VarNames& names, std::string_view field);

// The palette button of the stock's code, which Print may show.
inline constexpr int kStockCodeButton = 99;

// A field holding a palette index as three digits: the caption of that button
// ("股票代號" for kStockCodeButton).
std::string button_caption(const VarNames& names, std::string_view field);

// A part of a "/" list in the "&" form: "&" and a variable name show the
// name's first 10 characters; a part without "&" is text, shown whole.
std::string amp_part_text(std::string_view part);

// Name number k (from 0) of a name list, "" when the list is shorter.
std::string name_at(const std::vector<std::string>& names, std::size_t k);

}  // namespace strategy
