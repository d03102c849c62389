#pragma once
// The back-test area's texts: the range check of 開始回測, the end date's
// key, the figure captions, a trade's grid row and the trade list file.

#include <array>
#include <optional>
#include <string>

#include "strategy/platform/position_book.h"

namespace strategy::platform {

// The message that refuses a back-test, or nothing: the code must be four
// digits, the start date (a ROC date text) not after the end date.
std::optional<std::string> check_back_test(const std::string& code, const std::string& start, const std::string& end);

// date_key of a ROC date text: seven digits from ROC year 100 ("1070625"
// gives "A70625"), six before (used as they are).
std::string end_date_key(const std::string& roc_date);

// The captions of L_con(0..8): the eight figures and the win ratio.
std::array<std::string, fig::count + 1> figure_texts(const std::array<float, fig::count>& figs);

// The nine cells of a trade's grid row.
std::array<std::string, 9> trade_cells(const Trade& t);

// performance.csv: the header, then one line per trade; every line ends
// with a carriage return. A remark holding a comma or a quote is quoted.
std::string performance_csv(const TradeList& list);

}  // namespace strategy::platform
