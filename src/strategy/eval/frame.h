#pragma once
// The common frame of the value tokens that read a period series: the bar
// offset (character 4), the period letter (character 5), the parameter
// fields from character 6 and the custom-variable names after "[".
//
// Bar offset: "0".."9" that many bars back, "a".."z" the variable Va..Vz
// rounded, "#" the first name of the "[" list (data items: the name from
// character 6). An offset taken from a variable that names no bar of the
// window (outside 0..100, or -1, which would read the list of another token)
// leaves the frame without data: the value answers its no-data value.
// Period letter: p = its code - 64, A..C (1..3) the chip stores, D..N (4..14)
// the slots p - 4. Positions: the bar k bars back is position 250 - k.
//
// Numbers are rounded as stored into a 16-bit Integer (halves to even);
// beyond its range is an EvalError (overflow).

#include <string>
#include <string_view>
#include <vector>

#include "script/code_table.h"
#include "strategy/eval/value_table.h"

namespace strategy::eval {

struct Frame {
    int k = 0;                    // bar offset
    int p = 0;                    // period index
    bool no_data = false;         // the offset names no bar
    std::vector<float> brackets;  // the values of the token's "[" names, in order
    std::size_t next = 0;         // the next entry a "#" field takes
};

// Value rounded into a 16-bit Integer; EvalError (overflow) beyond it.
int to_integer(double v);

// The value of the custom variable of exactly that name, rounded; 0 when
// there is none.
int custom_var_int(const EvalState& st, std::string_view name);

// The value of numeric variable letter c ("a".."z", and the four slots after
// "z"); EvalError (subscript) for any other character.
float scalar_by_letter(const EvalState& st, char c);
// The value of numeric variable `index` (rounded, halves to even); EvalError
// (subscript) outside 0..30.
float scalar_by_index(const EvalState& st, double index);

// Steps 1-4 of every frame token: the "[" list, the bar offset and the period
// index.
Frame open_frame(const EvalState& st, std::string_view token);

// The data items' offset: as open_frame, except that "#" takes the custom
// variable named from character 6 to the end.
Frame open_data_item_frame(const EvalState& st, std::string_view token);

// The one parameter of a length field: a number, "#" (the next list entry,
// not consumed), "V" and a letter (the second character when
// `letter_second`, else the last), anything else `otherwise`. `trimmed`
// drops blanks around the field first.
int single_field(Frame& f, const EvalState& st, std::string_view token, bool letter_second, bool trimmed,
                 const script::FieldSpec& field = script::field::length, int otherwise = 1);
// single_field of the tokens without a "[" list (untrimmed, the letter
// last): "#" gives 1 as any other unreadable field.
int listless_field(Frame& f, const EvalState& st, std::string_view token);

// A length field, trimmed: a number, "#" (the next list entry, consumed),
// else the variable named by its last character.
int fixed_field(Frame& f, const EvalState& st, std::string_view token, const script::FieldSpec& field);

// A trimmed field, unrounded, as fixed_field; a "#" advances the list only
// when `advance`.
float real_field(Frame& f, const EvalState& st, std::string_view token, const script::FieldSpec& field, bool advance);

// The "/"-separated parameters of a token's text, padded with empty texts to
// at least `count`; EvalError (subscript) beyond the 19 a list may hold.
std::vector<std::string> slash_fields(std::string_view text, std::size_t count);

// The value of a column at the bar k bars back (position 250 - k);
// EvalError (subscript) for a position outside 0..250.
float read_position(std::span<const float> column, int k);

}  // namespace strategy::eval
