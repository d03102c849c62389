#pragma once
// The array operations of a screening program (codes 190 to 202): the load
// 載入陣列 (190), which writes up to three arrays directly, and the operations
// on the arrays 陣列1 to 陣列10 (arr_cells), which leave their result vector
// in arr_result for the array assignment of their line.
//
// Fields are fixed-width text at fixed character positions. A place, count
// or code field above 900 names a variable (901 to 912 for A to L), used
// rounded halves to even; a ten-character value field above 9,999,900 names
// one (9,999,901 to 9,999,912), used as it is.
//
// An operation whose field is no number, or whose array, place or distance
// lies outside the arrays (a variable can carry any value), does nothing and
// gives 0; the run goes on.

#include <span>
#include <string>

#include "radar/run_state.h"

namespace radar {

// The value of an array term, codes 190 to 202 (0 for the operations whose
// result goes to arr_result or to arrays).
float eval_array_term(RunState& state, int code, const std::string& token);

// 載入陣列 (190) for period number `period` (1 day, 2 week, 3 month, 4..11
// the minute periods): characters 6-25 hold the source (two digits, then its
// three-digit periods), 26-27, 28-29 and 30-31 the target arrays of its lines
// (blank or 00: that line is not loaded). Places 1 to 250 of each target take
// the source's places; a place before the loaded bars reads 0. A source the
// period does not serve, an indicator period below 5, or a bad field loads
// nothing.
void load_data_array(RunState& state, int period, const std::string& token);

// 支撐壓力線 (201): character 5 "A" for the daily bars, any other letter the
// weekly; characters 6, 7, 8 "1" to report the short, medium and long lines.
void sr_lines(RunState& state, const std::string& token);

// The line checks of 支撐壓力線 over swing points given by their chart
// position x and chart height y (growing downwards, so a lower price has a
// greater y). The line through point j with slope s is
// y(x) = y[j] - (x - x[j]) * s; it holds when none of the points first .. e - 1
// lies more than 1 % of the line's height on its wrong side: below a support
// line, above a resistance line. `first` is j + 1, and j - 1 in the _ext forms.
bool chk_sup_line(std::span<const float> x, std::span<const float> y, int j, int e, float s);
bool chk_res_line(std::span<const float> x, std::span<const float> y, int j, int e, float s);
bool chk_sup_line_ext(std::span<const float> x, std::span<const float> y, int j, int e, float s);
bool chk_res_line_ext(std::span<const float> x, std::span<const float> y, int j, int e, float s);

}  // namespace radar
