// The double click on the main pane: with the cross-hair on, the user's
// trailing exit line for a position opened at the bar under the cross-hair,
// long or short as F_outline answers (strategy_marks/exit_walks.h draws it).

#include "chart/chart_state.h"
#include "chart/render/main_legend.h"
#include "chart/shell/f_pan.h"
#include "chart/strategy_marks/exit_walks.h"
#include "ui/form.h"

namespace chart {

void f_pan::P_main_m_DblClick() {
    ChartState& s = chart_state();
    if (s.cross_on != -1) {
        s.outline_ok = 0;
        return;
    }
    const int e0 = s.end_bar + s.right_blank - s.cursor_bar + 1;
    s.outline_ok = 0;
    if (ui::is_form_registered("F_outline")) ui::show_form_modal("F_outline");
    if (s.outline_ok == -1 && e0 >= 1 && e0 <= s.last_bar)
        draw_manual_exit(*this, chart_state(), chart_state(), chart_state(), e0, s.outline_side);
    int ma_row = 1, sar_row = 1, bol_row = 1;
    show_main_legend(*this, chart_state(), frame_marks, ma_row, sar_row, bol_row);
    s.outline_ok = 0;
}

}  // namespace chart
