#include "chart/chart_access.h"

#include <utility>

#include "chart/chart_state.h"
#include "chart/shell/f_pan.h"

namespace chart {

const std::string& SettingsView::desk_wallpaper() const { return s_->desk_wallpaper; }
int SettingsView::tec_setup_item() const { return s_->tec_setup_item; }

SettingsView settings() { return SettingsView(chart_state()); }

void apply_settings(const SettingsChange& change) {
    ChartShared& s = chart_state();
    if (change.desk_wallpaper) s.desk_wallpaper = *change.desk_wallpaper;
    if (change.tec_setup_item) s.tec_setup_item = *change.tec_setup_item;
    if (change.ma_deduct_on) s.ma_deduct_on = *change.ma_deduct_on ? -1 : 0;
    if (change.info_changed) s.info_changed = *change.info_changed ? -1 : 0;
    if (change.minute_white) s.minute_white = *change.minute_white;
}

const std::array<std::array<float, 8>, 6>& DocumentView::recent_bars() const { return s_->recent_bars; }
const std::string& DocumentView::cept_group() const { return s_->cept_group; }

DocumentView document() { return DocumentView(chart_state()); }

const std::string& shown_stock() { return chart_state().cur_stk; }
const std::string& shown_date() { return chart_state().last_bar_date; }
void set_shown_date(const std::string& date_key) { chart_state().last_bar_date = date_key; }

const std::string& handed_stock() { return chart_state().detail_stk; }
void clear_handed_stock() { chart_state().detail_stk.clear(); }

void choose_minute_period(int minutes) {
    ChartShared& s = chart_state();
    s.minute_period = minutes;
    s.minute_white = minutes;
}

void reset_outline_choice() { chart_state().outline_ok = 0; }
void confirm_outline_choice(int side) {
    ChartShared& s = chart_state();
    s.outline_ok = -1;
    s.outline_side = side;
}

bool ai_run_on() { return chart_state().ai_run_on != 0; }
void set_ai_run_on(bool on) { chart_state().ai_run_on = on ? -1 : 0; }

void set_ai_carousel(bool on, int step_ms) {
    auto* w = dynamic_cast<f_pan*>(ui::find_form("f_pan"));
    if (w && w->loaded()) w->set_carousel(on, step_ms);
}

void show_program_result(ProgramResult result, f_pan& w) {
    ChartState& s = chart_state();
    s.sig_count = static_cast<int>(result.sig_dates.size());
    s.sig_dates = std::move(result.sig_dates);
    s.sig_marks = std::move(result.sig_marks);
    s.sig_colors = std::move(result.sig_colors);
    s.show_val_names = std::move(result.show_val_names);
    s.show_vals = result.show_vals;
    s.show_val_colors = result.show_val_colors;
    for (std::size_t k = 0; k < s.draw_obj_buf.size(); ++k) {
        s.draw_obj_buf[k] = std::move(result.draw_obj_buf[k]);
        w.script_chart_flags[k] = static_cast<int>(s.draw_obj_buf[k].size());
        w.script_pane_texts[k] = std::move(result.pane_texts[k]);
    }
    s.debug_texts = std::move(result.debug_texts);
    s.draw_obj_aux = std::move(result.draw_obj_aux);
}

void clear_program_result(f_pan& w) {
    ChartState& s = chart_state();
    s.sig_count = 0;
    s.sig_dates.clear();
    s.sig_marks.clear();
    s.sig_colors.clear();
    for (auto& name : s.show_val_names) name.clear();
    for (auto& objects : s.draw_obj_buf) objects.clear();
    s.draw_obj_aux.clear();
    s.debug_texts.clear();
    w.script_chart_flags.fill(0);
}

}  // namespace chart
