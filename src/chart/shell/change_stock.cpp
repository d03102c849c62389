// The change-stock command: the button C_chgstk and the chart's 0 key.

#include <algorithm>
#include <string>
#include <vector>

#include "chart/chart_state.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/keyboard.h"
#include "common/stock_list.h"
#include "ui/form.h"

namespace chart {

// The stock typed in F_keyin_stk (or, when it finds none, the stock of
// stk_list slot 0 again) is loaded and drawn ending at the date of the last
// visible bar, with the same blank margin at the right: the command's
// drawing after the load ends the view at the kept date.
void f_pan::C_chgstk_Click() {
    ChartState& s = chart_state();
    s.key_poll_on = 0;
    // What was typed after the 0 key before the entry opened is the entry's.
    const std::vector<int> typed = chart_key_input().take_for_entry();
    if (ui::is_form_registered("F_keyin_stk")) ui::show_form_modal("F_keyin_stk", typed);
    s.key_poll_on = -1;
    s.cur_stk = common::stock_list().stk_list[0];
    const int row = std::clamp(s.end_bar, 0, kDispRows - 1);
    s.keep_date = std::to_string(static_cast<long>(s.disp_series(row, col::date)));
    s.keep_blank = s.right_blank;
    s.keep_date_on = -1;
    if (load_stk(LoadDrawing::by_caller)) redraw_all(*this, chart_state());
    s.keep_date_on = 0;
}

}  // namespace chart
