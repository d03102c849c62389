// The chart window's handlers of its side panel: the deferred layout, the
// quote grid's buttons and rows, and the wiring of the online panel.

#include <exception>
#include <string>

#include "chart/chart_state.h"
#include "chart/online/concept_panel.h"
#include "chart/online/quote_grid.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "common/stock_list.h"
#include "ui/form.h"
#include "ui/palette.h"
#include "ui/timer.h"

namespace chart {

// One shot, 200 ms after the window opened: the side panel's layout and the
// grids' headers.
void f_pan::Timer5_Timer() {
    Timer5.set_enabled(false);
    try {
        place_online_panel(*this);
    } catch (const std::exception&) {
        // A layout that fails leaves the design places.
    }
    init_quote_grid(*this);
    // The debug window is loaded in its place but never shown here: a window
    // mapped and hidden at once can leave the keyboard with the hidden one,
    // so that the menus and the chart's keys would not answer until a click.
    if (ui::is_form_registered("F_debug")) {
        ui::Form& dbg = ui::load_form("F_debug");
        dbg.set_topmost(true);
        dbg.move(5 * 15.0, 470 * 15.0);
    }
}

void f_pan::C_onl_stk_Click() {
    if (ui::is_form_registered("F_stk_tmp2")) ui::show_form_modal("F_stk_tmp2");
    MSF1.set_rows(1);
}

void f_pan::C_stk_onl_Click() {
    ChartState& s = chart_state();
    if (s.stk_onl_on == -1) {
        s.stk_onl_on = 0;
        C_stk_onl.set_back_color(ui::colors::button_face);
        C_stk_onl.set_caption("開始");
        ui::do_events();
        return;
    }
    s.stk_onl_on = -1;
    C_stk_onl.set_back_color(ui::colors::green);
    C_stk_onl.set_caption("中止");
    ui::do_events();
    load_quote_grid(*this, s);
}

void f_pan::MSF1_Click() {
    const int r = MSF1.row();
    if (r < 1) return;
    MSF1.set_col(0);
    const std::string text = MSF1.text_matrix(r, 0);
    if (text.empty() || text == "股票") return;
    chart_state().cur_stk = text;
    common::stock_list().stk_list[0] = text;
    if (load_stk(LoadDrawing::by_caller)) redraw_all(*this, chart_state());
}

void f_pan::wire_online_panel() {
    C_onl_stk.on_click = [this] { C_onl_stk_Click(); };
    C_stk_onl.on_click = [this] { C_stk_onl_Click(); };
    MSF1.on_click = [this] { MSF1_Click(); };
    C_chgstk.on_click = [this] { C_chgstk_Click(); };
    MSF1.set_selection_mode(ui::GridSelection::by_row);
    MSF1.set_highlight(ui::GridHighlight::never);
    P_cept.set_visible(false);
    P_class.set_visible(false);
    wire_side_rankings(*this, chart_state(), chart_state());
    L_online_msg.set_visible(false);
    L_online_msg.set_back_color(ui::colors::white);
    L_online_msg.set_fore_color(ui::colors::red);
}

}  // namespace chart
