#include "reports/day/day_columns.h"

namespace reports {

const char* const kDayRowColumns =
    "a.stk_no, b.stk_name, a.stk_c, a.stk_diff, a.stk_h, a.stk_l, a.stk_qty, a.stk_amt, a.stk_ud";

const std::array<std::array<std::string, 2>, 4>& market_filter_names() {
    static const std::array<std::array<std::string, 2>, 4> names{
        {{"上市股票", "上市股票"}, {"上櫃股票", "上櫃股票"}, {"股　　票", "股　　票"}, {"", ""}}};
    return names;
}

}  // namespace reports
