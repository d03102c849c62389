#pragma once
// The script arrays A1{}..A10{}: the rules by which array tokens name arrays,
// cells and numbers, the load 載入陣列 (code 190) and the value 陣列值 (191),
// registered by add_arrays (value_table.h). The array functions
// (array_transforms.h, array_patterns.h) read their fields with the same
// helpers.
//
// Cell c of an array belongs to bar position c of the period window: cell
// 250 is the current bar, cell 250 - k the bar k bars back. Fields are fixed
// width at fixed character positions (1-based, the code is 1..3):
//   array field  two digits, 0..10;
//   cell field   three (or four) digits; a value above 900 names the numeric
//                variable value - 901 (901 = Va), whose value is used rounded
//                (halves to even). 900 itself is refused: the program display
//                reads it as a variable, so it would run as another cell than
//                the one shown;
//   number field ten characters, a Single; a value above 9999900 names the
//                variable value - 9999901, used unrounded.
// A field that is no number is an EvalError (type_mismatch); an array outside
// 0..10, a cell outside 0..251, a variable outside 0..30 or the field 900 an
// EvalError (subscript).

#include <string_view>

#include "script/code_table.h"
#include "strategy/eval/value_table.h"

namespace strategy::eval {

// An array field (script::field::array and its kin).
int array_field(std::string_view token, const script::FieldSpec& f);

// A cell field by the cell-field rule, not checked against the cells (counts
// and codes use the same rule).
int cell_field(const EvalState& st, std::string_view token, const script::FieldSpec& f);

// A ten-character value field.
float number_field(const EvalState& st, std::string_view token, const script::FieldSpec& f);

// Cell c of array a; EvalError (subscript) outside the store.
float& array_cell(EvalState& st, int a, int c);
// Cell c of arr_result (0..351); EvalError (subscript) outside it.
float& result_cell(EvalState& st, int c);

// The same as accessors of the array kernels (indicators/array_ops.h).
inline auto cell_of(EvalState& st, int a) {
    return [&st, a](int c) -> float { return array_cell(st, a, c); };
}
inline auto result_of(EvalState& st) {
    return [&st](int c) -> float& { return result_cell(st, c); };
}

// 載入陣列: fills up to three arrays from the token's source in period p
// (the period letter's code - 64). Sources: 00-04 the open, high, low, close
// and volume columns; 05-19 and 34 the chip columns, read from the chip
// store of the period's kind (day L/A, week M/B, month N/C; minute periods
// load nothing); 20/21 the N-bar average of volume (whole-number running sum)
// and close (Single running sum) from cell N on; 22-28 KD, MACD, MTM, RSI,
// weighted RSI, PSY and BIAS copied from the indicator buffer, markers
// included, skipped for a parameter below 5 or no output; 35 the value
// history of a variable. Throws EvalError for a bad field, an average length
// of 0 or beyond 250, or a period letter outside A..N.
void load_data_array(EvalState& st, const BarStore& bars, int p, std::string_view token);

}  // namespace strategy::eval
