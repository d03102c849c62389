#include "chart/shell/tec_list.h"

#include <algorithm>

#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/tools/tool_lamps.h"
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

void f_pan::VScroll1_Change() {
    // A new first indicator: the panes' cross-hair locks are released and
    // the sub-panes show their indicators again.
    ChartState& s = chart_state();
    s.lock_on.fill(0);
    show_tool_lamp(3, false);
    repaint_tec_panes(*this, s);
}

}  // namespace chart
