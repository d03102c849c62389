#pragma once
// The price steps and report months of the values read from the databases
// (fundamental_values.cpp, registered by add_fundamental_values).

#include <string_view>

namespace strategy::eval {

// The price n ticks from `base`: n < 0 up, n > 0 down, 0 the base itself.
// Steps up from x: 0.01 below 10, 0.05 from 10, 0.1 from 50, 0.5 from 100, 1
// from 500; down from x: 1 above 500, 0.5 above 100, 0.1 above 50, 0.05
// above 10, else 0.01. Each step is cut to two decimals (a thousandth added
// first) and held as a Single.
float tick_price(float base, int n);

// The month of the newest revenue report published by the screening date
// (a date_key): the month before after the 20th, two months before up to the
// 20th; as ROC year x 100 + month (941227 -> 9411, A50125 -> 10412).
// Throws EvalError (type_mismatch) for a text that is no date_key.
int revenue_key(std::string_view scan_date);

}  // namespace strategy::eval
