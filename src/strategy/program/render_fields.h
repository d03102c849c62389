#pragma once
// Field rules shared by the renderers of codes 140 to 327.
//
// A renderer reads the fields its code's layout promises. A field that does
// not hold what the layout promises (a damaged program file) throws
// BadTokenField; the renderer's entry catches it and shows
// malformed_token_text instead, so drawing a line never fails.

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "script/code_table.h"

namespace strategy::render_fields {

struct BadTokenField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the display shows for a token it cannot read: "(無法顯示: " + the
// token's first 30 characters + ")".
std::string malformed_token_text(std::string_view token);

// The field as a whole number (halves to even); throws when it is no number.
long whole_number(std::string_view text);
// whole_number as text ("010" -> "10").
std::string whole_text(std::string_view text);

// Coded count field: 0..899 the number, 901..926 "Va".."Vz".
std::string coded_count(std::string_view text);
// Coded value field read as a single-precision number: below 9,999,900 the
// number with at most seven significant digits, 9,999,901..9,999,926 "Va".."Vz".
std::string coded_value(std::string_view text);
// The numeric variable of a coded value field ("Va".."Vz"), or "" for a literal;
// `literal` receives the literal's single-precision value.
std::string coded_value_var(std::string_view text, double& literal);

// "陣列" + the array number of the two digits at pos ("03" -> "陣列3").
std::string array_name(std::string_view token, const script::FieldSpec& f);

// Head of the array statements over a range of cells: title + "( 陣列" +
// array (4-5) + " , " + first cell (6-8) + " ~ " + last cell (9-11), the
// cells coded count fields.
std::string array_range(std::string_view token, std::string_view title);

// "&" reference in a "/" part: the `width` characters after the "&", or the
// whole part when it does not begin with "&".
std::string var_ref(std::string_view part, std::size_t width);

// The parts of a "/" list; a part the list does not have is "".
class SlashParts {
public:
    explicit SlashParts(std::string_view text);
    const std::string& operator()(std::size_t n) const;  // 1-based
private:
    std::vector<std::string> parts_;
};

// The "/" list of a field of the token (short_params, text_params, long_params).
SlashParts slash_parts(std::string_view token, const script::FieldSpec& f);

// The names of a token's "[" list, handed out in order.
class NameList {
public:
    explicit NameList(std::string_view token);
    // The next name ("" when the list has no more).
    std::string next();

private:
    std::vector<std::string> names_;
    std::size_t next_ = 0;
};

// Period prefix of a token's bars-ago character (position 4) and period
// letter (position 5). A bars-ago "#" names a custom variable:
//   plain_prefix: the name is not kept, "#" shows "前V#";
//   listed_prefix: the name is the next of the name list;
//   inline_prefix: the name stands in the token (bars_ago_name).
std::string plain_prefix(std::string_view token);
std::string listed_prefix(std::string_view token, NameList& names);
std::string inline_prefix(std::string_view token);

// Length field: a number as an integer, "#" the next name + "#", anything
// else trimmed. Without a name list ("#" form unknown) "#" shows trimmed.
std::string length_text(std::string_view text, NameList* names);

// Period-prefixed function: listed prefix + title + the given length fields
// joined by " , " + " )".
std::string prefixed_function(std::string_view token, std::string_view title,
                              std::initializer_list<script::FieldSpec> lengths);

// Flag of a "/" part read as a number: true when it equals 1; throws when the
// part is no number.
bool numeric_flag(std::string_view part);

// Chart area, font style, shown value of the drawing statements.
std::string chart_area(std::string_view part);
std::string font_style(std::string_view bold, std::string_view italic);
std::string shown_value(std::string_view flag, std::string_view order, std::string_view name);

// Runs a renderer's body and turns a field it cannot read into
// malformed_token_text.
template <typename Body>
std::string guarded(std::string_view token, Body body) {
    try {
        return body();
    } catch (const std::exception&) {
        return malformed_token_text(token);
    }
}

}  // namespace strategy::render_fields
