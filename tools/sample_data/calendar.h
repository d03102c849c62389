#pragma once
// The trading calendar of the sample market: weekdays, less New Year's Day,
// the Lunar New Year break, Peace Memorial Day, the Children's and
// Tomb-Sweeping days, Labour Day and the National Day.

#include <vector>

#include "common/dates.h"

namespace sample {

bool is_trading_day(const common::Date& d);

// The trading days after `first_excluded` up to and including `last`, oldest first.
std::vector<common::Date> trading_days_between(const common::Date& first_excluded, const common::Date& last);

// The last `count` trading days up to and including `last`, oldest first.
std::vector<common::Date> last_trading_days(const common::Date& last, int count);

}  // namespace sample
