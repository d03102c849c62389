#pragma once
// The quote items of the quote dialogs (F_input58, F_input67), answered
// whole, number included, and the target bars they offer.

#include <string>
#include <vector>

namespace strategy::dialogs {

inline const std::vector<std::string>& quote_items() {
    static const std::vector<std::string> items{"1.開盤價", "2.最高價", "3.最低價", "4.收盤價", "5.成交量", "6.漲跌"};
    return items;
}

inline constexpr const char* kDefaultQuoteItem = "4.收盤價";

// " ", "前1".."前9".
inline std::vector<std::string> recent_bar_entries() {
    std::vector<std::string> entries{" "};
    for (int n = 1; n <= 9; ++n) entries.push_back("前" + std::to_string(n));
    return entries;
}

}  // namespace strategy::dialogs
