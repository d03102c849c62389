#include "reports/export/stock_list_export.h"

#include <algorithm>

#include "common/stock_list.h"

namespace reports {

void export_to_stk_list(const std::vector<std::string>& entries) {
    constexpr std::size_t kClearedUpTo = 1400;
    auto& stk = common::stock_list().stk_list;
    const std::size_t last = std::min(entries.size(), stk.size() - 1);
    stk[0] = entries.empty() ? std::string() : entries[0];
    for (std::size_t i = 1; i <= last; ++i) stk[i] = entries[i - 1];
    for (std::size_t i = last + 1; i <= kClearedUpTo; ++i) stk[i].clear();
}

}  // namespace reports
