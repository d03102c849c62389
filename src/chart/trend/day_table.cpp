#include "chart/trend/day_table.h"

#include <algorithm>

#include "common/stock.h"
#include "data/db/names.h"

namespace chart {

std::optional<std::string> day_table_code(std::string_view cur_stk) {
    std::string code = common::stock_code_of(cur_stk);
    const bool digits = std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || code.size() < 3 || code.size() > 4) return std::nullopt;
    return code;
}

std::string day_table_name(const std::string& code) { return db::quote_name(code); }

}  // namespace chart
