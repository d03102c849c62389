#pragma once
// Date numbers of the bar tables and the date_key of the database tables.
//   day (and week, five-minute) bars: ROC year * 10000 + month * 100 + day:
//       "941227" <-> 941227, "A30301" <-> 1030301 (a leading letter stands
//       for the ROC years 100-109 as "A", 110-119 as "B", ...);
//   month bars: ROC year * 100 + month, from the first four characters of a
//       key: "9412" <-> 9412, "A303" <-> 10303.
// Every value fits a single-precision cell exactly.

#include <string>
#include <string_view>

namespace chart {

// Throw std::invalid_argument for text that is not a valid key.
int day_number_of_key(std::string_view key);
int month_number_of_key(std::string_view key);  // a month key or a whole date_key

// Throw std::invalid_argument for a number that names no day / month.
std::string key_of_day_number(double number);
std::string key_of_month_number(double number);

}  // namespace chart
