#include "chart/shell/tec_list.h"

#include <algorithm>

#include "data/db/connection.h"

namespace chart {

void read_tec_list(db::Connection* comb, const std::vector<std::string>& names, ChartState& state) {
    state.tec_count = 0;
    const int n = std::min<int>(static_cast<int>(names.size()), static_cast<int>(state.tec_list_no.size()) - 1);
    for (int k = 1; k <= n; ++k) {
        state.tec_count = k;
        if (!comb) continue;
        auto rows = comb->query("select tec_no, seq from tec where tec_name = ?", {names[k - 1]});
        if (rows.next()) {
            state.tec_list_no[k] = static_cast<int>(rows.integer(0));
            state.tec_list_seq[k] = static_cast<int>(rows.integer(1));
        }
    }
}

}  // namespace chart
