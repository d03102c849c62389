// The sub-pane dispatcher and the scroll bar over the indicator list.

#include "chart/osc/tec_pane.h"

#include <map>
#include <string>
#include <utility>

#include "chart/chart_state.h"
#include "chart/render/pane_paint.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/tools/tool_lamps.h"

namespace chart {

namespace {

std::map<int, TecEngine>& engines() {
    static std::map<int, TecEngine> table;
    return table;
}

}  // namespace

void register_tec_engine(int tec_no, TecEngine engine) {
    if (engine) engines()[tec_no] = std::move(engine);
    else engines().erase(tec_no);
}

void draw_tec_pane(f_pan& w, int p) {
    if (p < 1 || p > 4) return;
    ChartState& s = chart_state();
    s.pane_tec[static_cast<std::size_t>(p)] = 0;
    const int pos = w.VScroll1.value() + p - 1;
    const int listed = std::min(s.tec_count, static_cast<int>(s.tec_list_no.size()) - 1);
    if (pos < 1 || pos > listed) return;
    const int tec_no = s.tec_list_no[static_cast<std::size_t>(pos)];
    const auto it = engines().find(tec_no);
    if (it == engines().end()) return;
    paint_step("draw_tec_pane(" + std::to_string(p) + ")", [&] { it->second(w, p); });
}

void f_pan::VScroll1_Change() {
    // A new first indicator: the panes' cross-hair locks are released and
    // the sub-panes show their indicators again.
    ChartState& s = chart_state();
    s.lock_on.fill(0);
    show_tool_lamp(3, false);
    repaint_tec_panes(*this);
}

}  // namespace chart
