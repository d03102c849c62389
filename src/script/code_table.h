#pragma once
// The token codes of both script languages, the strategy language (.oda) and
// the radar language (.rda), in one table.
//
// A token is UTF-8 text whose characters 1 to 3 are its code ("000" to
// "327"); the code's fields follow at fixed 1-based character positions
// (positions count characters, not bytes). The two languages share their
// code numbers: a code that both know means the same in both and carries the
// same fields. The radar knows fewer codes; where a column differs between
// the languages the table keeps one column per language:
//   - the syntax class that the line check of each language gives the code,
//   - whether each language's expression evaluator values the code as an
//     operand (the strategy's value functions, the radar's terms),
//   - which bar period a radar term reads (the run loads only those periods),
//   - whether the strategy palette offers a button for the code.
// A code outside the table (above 327, or a damaged token: -1) is a line end
// in both languages, no operand and no operator.
//
// Fields are read by name: a FieldSpec constant says where a field stands and
// how wide it is, and each code's layout lists the fields it carries. Codes
// whose parameters only their own handler decodes carry `params` (everything
// after the code, or after the bar offset and period).
//
// Everything here is constant data and pure functions; no state.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace script {

// Codes named by the statements, operators and literals that the syntax
// checks, evaluators, builders and renderers test for.
namespace code {
inline constexpr int plus = 0, minus = 1, times = 2, divide = 3, int_divide = 4, mod = 5;
inline constexpr int open_paren = 6, close_paren = 7;
inline constexpr int eq = 8, gt = 9, ge = 10, lt = 11, le = 12, ne = 13;
inline constexpr int and_ = 14, or_ = 15, not_ = 16;
inline constexpr int if_ = 17, elseif = 18, else_ = 19, end_if = 20, then = 21, goto_ = 22, exit = 23, show = 24;
inline constexpr int number = 25, print = 30;
inline constexpr int first_variable = 100, last_variable = 111;  // Va..Vl
inline constexpr int sub = 115, end_sub = 116, gosub = 117, for_ = 118, next = 119;
inline constexpr int power = 120, xor_ = 121, exit_for = 122, exit_sub = 123;
inline constexpr int first_array = 140, last_array = 149;  // 陣列1..陣列10
inline constexpr int concentration = 156, load_array = 190, array_divergence = 199;
inline constexpr int text_literal = 223, history_variable = 260, custom_variable = 270;
inline constexpr int stock_code = 274, stock_name = 275, market = 276;
inline constexpr int first_text_variable = 300, last_text_variable = 309;
inline constexpr int first_more_variable = 312, last_more_variable = 325;  // Vm..Vz
inline constexpr int last_code = 327;
}  // namespace code

// Syntax classes of the line check. The numbers are the rows and columns of
// each language's follow table; line_end also stands for the two ends of a
// line and for every code a language does not know.
enum SyntaxClass : std::uint8_t {
    arith,      // + - * / \ Mod ^
    open_br,    // (
    close_br,   // )
    compare,    // = > >= < <= <> And Or Xor
    negate,     // Not
    cond_head,  // If, ElseIf
    block,      // Else, End If
    cond_end,   // Then
    statement,  // Goto, Exit, Show, Print, 載入陣列, drawing and trading statements
    value,      // numbers, data items, indicators, functions
    variable,   // variables that may be assigned
    line_end,
    array,  // 陣列1..陣列10
};
inline constexpr int kSyntaxClassCount = 13;

// The bar period a radar term reads.
enum class RadarPeriod : std::uint8_t {
    none,      // no bar series, or one the term picks itself
    own,       // the period letter in character 5 ("A".."K")
    day_only,  // the daily series whatever character 5 says
};

// What a field holds.
enum class FieldKind : std::uint8_t {
    bars_ago,  // one character: "0".."9", a letter naming a variable, "#" for a name list
    letter,    // one letter
    number,    // a number as typed (possibly padded with blanks)
    code,      // a three-digit token code naming a variable
    digits,    // digits, read in pairs or alone
    text,      // free text
};

// One field of a token: characters pos .. pos + width - 1 (1-based).
struct FieldSpec {
    const char* name;
    std::uint8_t pos;
    std::uint16_t width;  // kRest: to the end of the token
    FieldKind kind;
};
inline constexpr std::uint16_t kRest = 0xffff;

// The named fields.
namespace field {
inline constexpr FieldSpec code_digits{"code_digits", 1, 3, FieldKind::code};  // the code itself ("100" names Va)
inline constexpr FieldSpec bars_ago{"bars_ago", 4, 1, FieldKind::bars_ago};
inline constexpr FieldSpec period{"period", 5, 1, FieldKind::letter};
inline constexpr FieldSpec term_params{"term_params", 6, kRest, FieldKind::text};     // after offset and period
inline constexpr FieldSpec params{"params", 4, kRest, FieldKind::text};               // everything after the code
inline constexpr FieldSpec goto_target{"goto_target", 4, 10, FieldKind::number};      // line number x 10, as run
inline constexpr FieldSpec goto_shown{"goto_shown", 4, 20, FieldKind::number};        // the whole field, as shown
inline constexpr FieldSpec show_side{"show_side", 4, 1, FieldKind::letter};           // 024: "D" below, else above
inline constexpr FieldSpec show_marker{"show_marker", 5, 1, FieldKind::text};         // 024: the symbol
inline constexpr FieldSpec number{"number", 4, 20, FieldKind::number};                // 025 as typed
inline constexpr FieldSpec variable{"variable", 4, 3, FieldKind::code};               // "100".."111", "300".."309"
inline constexpr FieldSpec decimals{"decimals", 7, 1, FieldKind::digits};             // 029
inline constexpr FieldSpec slash_params{"slash_params", 7, 50, FieldKind::text};      // 030 texts, 118 start/end/step
inline constexpr FieldSpec variable_list{"variable_list", 4, 50, FieldKind::digits};  // 096/097: 2-digit indices
inline constexpr FieldSpec marked_text{"marked_text", 4, 100, FieldKind::text};       // 223: "^" and the text
inline constexpr FieldSpec literal_text{"literal_text", 5, 100, FieldKind::text};     // 223: the text alone
inline constexpr FieldSpec custom_name{"custom_name", 4, 20, FieldKind::text};        // 270 and assignments to it
inline constexpr FieldSpec sub_name{"sub_name", 4, 50, FieldKind::text};              // 115 Sub, 117 Gosub

// Array operations. A cell field (3 or 4 characters) above 900 names
// variable n - 901; a value field (10 characters) above 9,999,900 names
// variable n - 9,999,901.
inline constexpr FieldSpec array{"array", 4, 2, FieldKind::digits};                // 陣列 number
inline constexpr FieldSpec second_array{"second_array", 6, 2, FieldKind::digits};  // 198, 199; 200 the place array
inline constexpr FieldSpec cell{"cell", 6, 3, FieldKind::number};                  // 191, 241
inline constexpr FieldSpec range_first{"range_first", 6, 3, FieldKind::number};    // first and last cell
inline constexpr FieldSpec range_last{"range_last", 9, 3, FieldKind::number};
inline constexpr FieldSpec array_value{"array_value", 12, 10, FieldKind::number};  // 197, 241, 261-264
inline constexpr FieldSpec sort_first{"sort_first", 4, 3, FieldKind::number};      // 192
inline constexpr FieldSpec sort_last{"sort_last", 7, 3, FieldKind::number};
inline constexpr FieldSpec sort_array{"sort_array", 10, 2, FieldKind::digits};
inline constexpr FieldSpec sort_order{"sort_order", 12, 1, FieldKind::letter};      // "D" descending
inline constexpr FieldSpec sort_places{"sort_places", 13, 2, FieldKind::digits};    // receives bars ago; blank: none
inline constexpr FieldSpec arith_op{"arith_op", 12, 1, FieldKind::letter};          // 193: + - * /
inline constexpr FieldSpec operand_kind{"operand_kind", 13, 1, FieldKind::letter};  // "N" a number, else an array
inline constexpr FieldSpec operand_number{"operand_number", 14, 10, FieldKind::number};
inline constexpr FieldSpec operand_array{"operand_array", 14, 2, FieldKind::digits};
inline constexpr FieldSpec shift_direction{"shift_direction", 6, 1, FieldKind::letter};  // 195: "R" right
inline constexpr FieldSpec shift_distance{"shift_distance", 7, 3, FieldKind::number};
inline constexpr FieldSpec shift_fill{"shift_fill", 10, 10, FieldKind::number};
inline constexpr FieldSpec cross_up{"cross_up", 8, 4, FieldKind::number};  // 198: the four codes
inline constexpr FieldSpec cross_down{"cross_down", 12, 4, FieldKind::number};
inline constexpr FieldSpec cross_above{"cross_above", 16, 4, FieldKind::number};
inline constexpr FieldSpec cross_below{"cross_below", 20, 4, FieldKind::number};
inline constexpr FieldSpec divergence_first{"divergence_first", 8, 4, FieldKind::number};  // 199, strategy
inline constexpr FieldSpec divergence_last{"divergence_last", 12, 4, FieldKind::number};
inline constexpr FieldSpec swing_width{"swing_width", 28, 4, FieldKind::number};
inline constexpr FieldSpec gap_near{"gap_near", 8, 4, FieldKind::number};  // 199, radar
inline constexpr FieldSpec gap_far{"gap_far", 12, 4, FieldKind::number};
inline constexpr FieldSpec top_code{"top_code", 16, 4, FieldKind::number};  // 199, both
inline constexpr FieldSpec bottom_code{"bottom_code", 20, 4, FieldKind::number};
inline constexpr FieldSpec neither_code{"neither_code", 24, 4, FieldKind::number};
inline constexpr FieldSpec turn_first{"turn_first", 8, 3, FieldKind::number};  // 200
inline constexpr FieldSpec turn_last{"turn_last", 11, 3, FieldKind::number};
inline constexpr FieldSpec turn_width{"turn_width", 14, 3, FieldKind::number};
inline constexpr FieldSpec block_distance{"block_distance", 6, 3, FieldKind::number};  // 202
inline constexpr FieldSpec block_width{"block_width", 9, 3, FieldKind::number};

// 190 載入陣列: after the bar offset and period, the series (two digits of
// its kind and its parameters), then up to three arrays that receive it
// (blank: none).
inline constexpr FieldSpec load_source{"load_source", 6, 20, FieldKind::text};
inline constexpr FieldSpec first_output{"first_output", 26, 2, FieldKind::digits};
inline constexpr FieldSpec second_output{"second_output", 28, 2, FieldKind::digits};
inline constexpr FieldSpec third_output{"third_output", 30, 2, FieldKind::digits};
inline constexpr FieldSpec outputs{"outputs", 26, kRest, FieldKind::digits};  // the three together

// Strategy codes
inline constexpr FieldSpec bars_ago_name{"bars_ago_name", 6, 20, FieldKind::text};  // after a bars_ago "#": the name
inline constexpr FieldSpec show_mark{"show_mark", 4, 2, FieldKind::text};           // 024: side and symbol, as run
inline constexpr FieldSpec show_colour{"show_colour", 6, 15, FieldKind::number};    // 024: the marker's colour
inline constexpr FieldSpec round_name{"round_name", 9, kRest, FieldKind::text};     // 029: custom name and "#"
inline constexpr FieldSpec round_name_shown{"round_name_shown", 9, 20, FieldKind::text};
inline constexpr FieldSpec investor{"investor", 4, 2, FieldKind::text};  // 054: "外資", else the trust funds
inline constexpr FieldSpec investor_days{"investor_days", 6, 5, FieldKind::number};  // a number or "Va".."Vz"
inline constexpr FieldSpec investor_days_shown{"investor_days_shown", 6, 10, FieldKind::number};
inline constexpr FieldSpec ema_flag{"ema_flag", 9, 1, FieldKind::digits};               // 060, 207, 208, 251: "1" EMA
inline constexpr FieldSpec ema_cross_flag{"ema_cross_flag", 12, 1, FieldKind::digits};  // 061: "1" EMA

// Lengths of the indicators and range functions after the bar offset and
// period: a number, "#" for the next name of the "[" list, or "Va".."Vz".
inline constexpr FieldSpec length{"length", 6, 3, FieldKind::number};
inline constexpr FieldSpec second_length{"second_length", 9, 3, FieldKind::number};
inline constexpr FieldSpec third_length{"third_length", 12, 3, FieldKind::number};
inline constexpr FieldSpec fourth_length{"fourth_length", 15, 3, FieldKind::number};
inline constexpr FieldSpec term_lengths[]{length, second_length, third_length, fourth_length};

// "/" lists of parameters after the code, as far as their statements read them.
inline constexpr FieldSpec short_params{"short_params", 4, 30, FieldKind::text};
inline constexpr FieldSpec text_params{"text_params", 4, 100, FieldKind::text};
inline constexpr FieldSpec long_params{"long_params", 4, 200, FieldKind::text};

inline constexpr FieldSpec short_text{"short_text", 4, 50, FieldKind::text};  // 114, 124; 125 and 126 as shown
// A path, or "/" parts and a path: 126 and 128 as run, 129, 216.
inline constexpr FieldSpec file_params{"file_params", 4, 80, FieldKind::text};
inline constexpr FieldSpec argument{"argument", 4, 10, FieldKind::text};            // 230-232, 234
inline constexpr FieldSpec clock_option{"clock_option", 4, 2, FieldKind::digits};   // 138: which part of the clock
inline constexpr FieldSpec clock_caption{"clock_caption", 6, 10, FieldKind::text};  // 138: its name
inline constexpr FieldSpec colour{"colour", 4, 20, FieldKind::text};                // 244
inline constexpr FieldSpec system_parameter{"system_parameter", 4, 2, FieldKind::digits};  // 254
inline constexpr FieldSpec history_ref{"history_ref", 4, 20, FieldKind::text};             // 260: bars ago and name
inline constexpr FieldSpec history_period{"history_period", 6, 1, FieldKind::letter};  // 256 with a one-digit offset
inline constexpr FieldSpec indicator_slot{"indicator_slot", 4, 1, FieldKind::digits};  // 221
inline constexpr FieldSpec indicator_title{"indicator_title", 5, 10, FieldKind::text};
inline constexpr FieldSpec indicator_line{"indicator_line", 5, 1, FieldKind::bars_ago};   // 273: a digit or a letter
inline constexpr FieldSpec fundamental_name{"fundamental_name", 6, 11, FieldKind::text};  // 204
inline constexpr FieldSpec short_lines{"short_lines", 6, 1, FieldKind::digits};           // 201: "1" shown
inline constexpr FieldSpec mid_lines{"mid_lines", 7, 1, FieldKind::digits};
inline constexpr FieldSpec long_lines{"long_lines", 8, 1, FieldKind::digits};
inline constexpr FieldSpec mfi_kind{"mfi_kind", 6, 1, FieldKind::digits};  // 209: "1" MFI
inline constexpr FieldSpec mfi_length{"mfi_length", 7, 3, FieldKind::number};
inline constexpr FieldSpec first_bar_variable{"first_bar_variable", 6, 1, FieldKind::letter};  // 164: "a".."z"
inline constexpr FieldSpec second_bar_variable{"second_bar_variable", 7, 1, FieldKind::letter};
inline constexpr FieldSpec sar_step{"sar_step", 9, 4, FieldKind::number};  // SAR: step and ceiling of the factor
inline constexpr FieldSpec sar_max{"sar_max", 13, 4, FieldKind::number};
inline constexpr FieldSpec history_source{"history_source", 8, 18, FieldKind::text};             // 190 loading kind 35
inline constexpr FieldSpec concentration_depth{"concentration_depth", 6, 3, FieldKind::number};  // 156: ticks, signed

// Radar terms
// 060 均價, 207 and 208 in the radar: the length in four characters, minus
// for the exponential average, or "V", a variable letter and "E".
inline constexpr FieldSpec average_length{"average_length", 6, 4, FieldKind::number};
inline constexpr FieldSpec radar_show_colour{"radar_show_colour", 6, 10, FieldKind::number};  // 024 in the radar
// 327 均線糾結 in the radar: "0" simple averages, else exponential ones
// (ema_flag), then four lengths (0: not used).
inline constexpr FieldSpec tangle_first{"tangle_first", 10, 3, FieldKind::number};
inline constexpr FieldSpec tangle_second{"tangle_second", 13, 3, FieldKind::number};
inline constexpr FieldSpec tangle_third{"tangle_third", 16, 3, FieldKind::number};
inline constexpr FieldSpec tangle_fourth{"tangle_fourth", 19, 3, FieldKind::number};
inline constexpr FieldSpec tangle_lengths[]{tangle_first, tangle_second, tangle_third, tangle_fourth};

// 187 區間條件排序: a range, one or two comparisons, the order and a count.
inline constexpr FieldSpec rank_first{"rank_first", 6, 6, FieldKind::number};
inline constexpr FieldSpec rank_last{"rank_last", 12, 6, FieldKind::number};
inline constexpr FieldSpec rank_compare{"rank_compare", 18, 1, FieldKind::digits};  // "1" >= .. "6" <>
inline constexpr FieldSpec rank_bound{"rank_bound", 19, 6, FieldKind::number};
inline constexpr FieldSpec rank_join{"rank_join", 25, 1, FieldKind::digits};  // "0" And, else Or
inline constexpr FieldSpec second_rank_compare{"second_rank_compare", 26, 1, FieldKind::digits};
inline constexpr FieldSpec second_rank_bound{"second_rank_bound", 27, 6, FieldKind::number};
inline constexpr FieldSpec rank_order{"rank_order", 33, 1, FieldKind::digits};  // "0" descending
inline constexpr FieldSpec rank_count{"rank_count", 34, 6, FieldKind::number};
}  // namespace field

// One row of the table: a code, or a run of codes alike in every column.
struct CodeRow {
    int first, last;
    const char* name;
    SyntaxClass strategy_class, radar_class;
    std::uint8_t level;   // operator priority 1 (first) .. 10; 0: no operator
    bool strategy_value;  // valued by a strategy value function
    bool text_function;   // a strategy value function whose result is a text
    bool radar_term;      // valued by the radar's term evaluation
    RadarPeriod radar_period;
    // Whether the strategy palette has a button for the code. The codes
    // without one come only from program files; the re-edit command still
    // rebuilds their tokens. (The radar palette has a button for every code
    // its language knows.)
    bool strategy_button;
    std::span<const FieldSpec> fields;
};

// The row of a code; codes outside 0..327 (and -1) give the row of an
// unknown code (line end, no operand, no fields).
const CodeRow& code_row(int code);

enum class Language : std::uint8_t { strategy, radar };

// The syntax class a language's line check gives a code.
inline SyntaxClass syntax_class(int c, Language lang) {
    const CodeRow& r = code_row(c);
    return lang == Language::strategy ? r.strategy_class : r.radar_class;
}

// The fields a language reads from a code's tokens: the row's fields, but
// where the languages give one code different fields, the radar's own (199:
// the strategy reads a cell range and a swing width, the radar two gaps;
// 024: the radar's colour; 060, 207 and 208: the radar's average length;
// 061: the radar's EMA mark ends the token; 210: the radar's DX length;
// 327: the radar's four lengths after the EMA flag).
std::span<const FieldSpec> fields_of(int code, Language lang);

// Period letters of the strategy language. A code carries one when its layout
// holds `period` (character 5) or, for 256, `history_period` (character 6).
// Two uses take those codes, each with exceptions named beside the table
// (code_table.cpp): the period shift of the program editor (K↑ K↓) moves the
// letters of the `shifts_period` codes, and a run builds the bar periods that
// the `loads_period` codes name.
bool carries_period(int code);
bool shifts_period(int code);
bool loads_period(int code);

// The range terms, each of which reads one window of its n bars in either
// language: 150 and 151 the range's low and high, 152 to 154 the Bollinger
// band's top, bottom and width, 157 and 188 the volume's high and low
// levels, 158 the day trade's level, 169 the amplitude, 182 and 183 the
// money flow's high and low.
bool is_range_term(int code);

// The whole table, code 0 first, rows in order and without gaps.
std::span<const CodeRow> code_rows();

// Operator priority: 1 ^   2 * /   3 \   4 Mod   5 + -   6 = > >= < <= <>
// 7 Not   8 And   9 Or   10 Xor; 0 for any other code. The same in both
// languages.
inline int operator_level(int c) { return code_row(c).level; }

// The code of a token: the whole number of its first three characters; -1
// when the token is shorter or they are not all digits (a damaged token).
int token_code(std::string_view token);

// Characters of a field; shorter at the end of the token, "" past it.
std::string read_field(std::string_view token, const FieldSpec& f);

// A token decoded once: its code and row, and its fields by name.
class Token {
public:
    explicit Token(std::string_view text) : text_(text), code_(token_code(text)), row_(&code_row(code_)) {}
    std::string_view text() const { return text_; }
    int code() const { return code_; }
    const CodeRow& row() const { return *row_; }
    // Whether the code's layout in the language holds the field.
    bool has(const FieldSpec& f, Language lang) const;
    // The field's characters (read_field).
    std::string operator[](const FieldSpec& f) const { return read_field(text_, f); }
    // The byte at a one-character field's place, '\0' past the token's end
    // (the fields in front of bars_ago and period are ASCII digits).
    char char_of(const FieldSpec& f) const { return f.pos <= text_.size() ? text_[f.pos - 1u] : '\0'; }

private:
    std::string_view text_;
    int code_;
    const CodeRow* row_;
};

}  // namespace script
