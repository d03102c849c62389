#include "common/stock_list.h"

#include <algorithm>

namespace common {

std::vector<std::string> StockList::entries() const {
    std::vector<std::string> out;
    for (int i = 1; i < kStockListSlots && !stk_list[i].empty(); ++i) out.push_back(stk_list[i]);
    return out;
}

void StockList::set_entries(const std::vector<std::string>& list) {
    std::size_t n = std::min<std::size_t>(list.size(), kMaxStockListEntries);
    for (std::size_t i = 0; i < n; ++i) stk_list[i + 1] = list[i];
    for (std::size_t i = n + 1; i < stk_list.size(); ++i) stk_list[i].clear();
}

StockList& stock_list() {
    static StockList list;
    return list;
}

}  // namespace common
