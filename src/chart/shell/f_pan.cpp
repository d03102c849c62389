#include "chart/shell/f_pan.h"
#include "chart/tools/cross_hair.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <utility>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/notes/event_tags.h"
#include "chart/notes/index_comment.h"
#include "chart/notes/program_overlay.h"
#include "chart/online/quote_grid.h"
#include "chart/online/ticks.h"
#include "chart/render/chart_helpers.h"
#include "chart/render/main_chart.h"
#include "chart/render/pane_paint.h"
#include "chart/render/redraw.h"
#include "chart/shell/keyboard.h"
#include "chart/shell/min_series.h"
#include "chart/shell/pane_layout.h"
#include "chart/shell/startup_files.h"
#include "chart/shell/stock_loader.h"
#include "chart/shell/tec_list.h"
#include "chart/shell/time_tables.h"
#include "chart/tools/info_items.h"
#include "chart/tools/tool_lamps.h"
#include "common/numbers.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "data/db/connection.h"
#include "data/db/databases.h"
#include "data/db/folders.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "settings_files/desk_style.h"
#include "ui/dialogs.h"
#include "ui/palette.h"
#include "data/db/user_errors.h"

namespace chart {

f_pan::f_pan() : ui::Form("f_pan", ui::FormKind::document) {
    set_caption("看盤畫面");
    set_window_state(ui::WindowState::maximized);
    // The panes are placed from the frame's size: restored, the window
    // scrolls to the lowest pane and the side column's far edge.
    keep_client_at_frame_area();
    Timer1.on_tick = [this] { Timer1_Timer(); };
    Timer5.on_tick = [this] { Timer5_Timer(); };
    VScroll1.on_change = [this] { VScroll1_Change(); };
    T_tec_num.on_change = [this] { T_tec_num_Change(); };
    wire_navigation();
    wire_pane_painters(*this, chart_state());
    for (ui::CommandButton* b : {&C_program2, &C_t5, &C_tovek4, &C_sig, &C_program, &C_000_ana, &C_tmp_stk})
        b->set_vertical_caption(true);
    L_mao.set_visible(false);
    // The three tip lines stand close together above and beside the 換股
    // button: a size smaller than the panel's other texts keeps them apart.
    for (ui::Label& tip : L_tip) tip.set_font_size(8);
    L_wait.set_visible(false);  // shown by the online switch while it connects
    L_rev.set_auto_size(true);
    L_rev.set_transparent(true);
    // The cross-hair is white beside black, so it shows on every pane colour
    // and wallpaper of the desk.
    for (auto* lines : {&Ln_v, &Ln_h})
        for (ui::LineControl& ln : *lines) ln.set_two_tone(true);
    for (ui::Label& l : L_d_data) {
        l.set_transparent(true);
        l.set_font_name("新細明體");
        l.set_font_size(9.75);
        l.set_font_bold(true);
    }
    wire_tool_buttons();
    wire_online_panel();
    wire_display_modes();
    wire_cross_hair(*this);
    wire_tool_switches();
    C_000_ana.on_click = [this] { C_000_ana_Click(); };
    C_prg1_s.on_click = [this] { C_prg1_s_Click(*this, chart_state()); };
    C_prg1.on_click = [this] { C_prg1_Click(*this, chart_state()); };
    C_prg1_t.on_click = [this] { C_prg1_t_Click(*this, chart_state()); };
    C_prg1_c.on_click = [this] { C_prg1_c_Click(*this, chart_state()); };
    Timer_prg.on_tick = [this] { Timer_prg_Timer(*this, chart_state()); };
    set_key_preview(true);
}

template <class Fn>
void f_pan::step(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        // A database failure names its file and says what to do.
        const auto* d = dynamic_cast<const db::Error*>(&e);
        startup_problems_.push_back(d != nullptr && !d->file().empty()
                                        ? db::logged_message(e)
                                        : std::string(what) + "：" + db::logged_message(e));
    }
}

void f_pan::Form_Load() {
    ChartState& s = chart_state();
    startup_problems_.clear();
    s.reset_window();

    s.main_hwnd = ui::active_form();
    s.pan_active = -1;
    s.cur_stk = common::stock_list().stk_list[0];
    common::stock_list().stk_list_pos = 0;
    set_start_values();
    prepare_side_controls();
    step("comb.fan", [this] { read_comb_settings(); });
    step("intable.fng", [this] { apply_desk_setup(); });
    app::shell().pan_command = "chg_wall";
    step("main.inf", [this] { compute_pane_tops(); });
    step("now.ifo", [this] { load_info_items(*this); });
    load_first_stock();
    show_day_period();
    read_pane_count();
    step("gold.inf / ma.inf", [this] { read_overlay_settings(); });
    s.cci_text_a = "0";
    s.cci_text_b = "0";
    s.pan3_state = 1;
    s.pan4_state = 0;
    fill_time_tables();
    step("onstk.inf", [this] { read_refresh_list(); });
    auto& sh = app::shell();
    sh.side_panel_w = static_cast<std::int16_t>(sh.frame_w > 22000 ? 6900 : sh.frame_w - 15100);
    // The side column stands at the frame's layout from the start, so that
    // the window's normal size (restored from maximized, or put back behind
    // another window) holds the whole quote grid.
    step("報價欄", [this] { place_online_panel(*this); });
    Timer5.set_interval(200);

    if (!startup_problems_.empty()) {
        std::string msg;
        std::vector<std::string> told;  // one damaged file fails several steps: told once
        for (const auto& p : startup_problems_) {
            if (std::find(told.begin(), told.end(), p) != told.end()) continue;
            told.push_back(p);
            msg += p + "\n";
        }
        ui::message_box(msg, ui::Buttons::ok, ui::Icon::exclamation, "注意");
    }
}

void f_pan::set_start_values() {
    ChartState& s = chart_state();
    s.x_scale = 0.75f;
    s.detail_stk.clear();
    s.window_mark_x = -80;
    s.inout_days = 100;

    s.tec_page_map.fill(0);
    s.tec_page_map[1] = 2;
    s.tec_page_map[2] = 3;
    s.tec_page_map[3] = 5;
    for (int i = 4; i <= 14; ++i) s.tec_page_map[i] = i + 2;
    s.tec_page_map[15] = 3;
    for (int i = 31; i <= 34; ++i) s.tec_page_map[i] = 34;

    s.cut_count = 0;
    s.cut_stk.clear();
    VScroll1.set_min(1);
    VScroll1.set_value(1);
    VScroll1.set_small_change(1);
    s.last_bar_date.clear();

    // Display flags, sub-modes, commentary values and the online side.
    s.sar_on = s.ma_on = s.bol_on = s.qty_prc_on = s.bali_on = s.cci_bali_on = 0;
    s.trade_sel = s.trd_on = s.pq_on = s.pres_on = s.fbuy_on = s.info_on = s.hist_on = 0;
    s.cross_on = s.line_on = s.signal_on = 0;
    s.pan1_on = s.pan2_on = s.pan3_on = s.pan4_on = s.pan5_on = s.pan6_on = s.pan7_on = 0;
    s.light_on = s.put_on = 0;
    s.pana_on = s.comb_on = s.light_by_pan5 = 0;
    s.bol_mode_a = s.bol_mode_b = -1;
    s.pres_mode_a = s.pres_mode_b = s.pres_mode_c = s.pres_mode_d = -1;
    s.cci_mode_a = s.cci_mode_b = s.cci_mode_c = -1;
    s.cci_mode_d = 0;
    s.signal_mode = -1;
    s.pan3_mode = s.pan4_mode = -1;
    s.pan5_mode = s.pan6_mode = s.f8_mode = 0;
    s.close_line_mode = 0;
    s.light_mode = 0;
    s.warn_lines_on = 0;
    s.ana_shown = 0;
    s.ana_request = s.ana_long_signal = s.ana_short_signal = 0;
    s.bear_line_flag = s.bull_line_flag = s.chip_signal_level = 0;
    s.ana_date = "0";
    s.ai_run_on = 0;
    s.online_on = 0;
    s.prg_path.clear();
    s.prg_auto_on = 0;
    s.stk_onl_on = 0;
    s.tec_setup_item = 0;
    s.key_poll_on = -1;
    s.min_rows_max = kMinRowsMax;
    s.period_mode = 1;
    s.minute_period = 0;
    s.rev_on = -1;
    s.rev_applied = 0;
    s.hold_redraw = 0;
    s.right_blank = 4;
    s.keep_blank = 4;
    s.handover_on = 0;
    s.keep_date_on = 0;
    s.skip_draw_once = -1;

    // Tool state; the main window's lamps of the tools switched off.
    s.range_mark_x[1] = -80;
    s.range_mark_x[2] = -100;
    s.gold_base[1] = s.gold_base[2] = 0;
    s.pq_sel_on = s.hist_sel_on = 0;
    s.main_drag_on = -1;
    s.debug_popup_on = -1;
    show_tool_lamp(6, false);
    s.lock_on.fill(0);
    s.lock_mode.fill(0);
    show_tool_lamp(1, false);
    show_tool_lamp(3, false);
    L_rev.set_visible(false);
    show_tool_lamp(2, false);

    s.cross_x = -80;
    for (int p = 0; p <= 5; ++p) {
        s.cross_y[p] = -80;
        L_cross[p].set_visible(false);
    }
    s.cursor_bar = 1;
    for (int p = 0; p <= 4; ++p) {
        s.line_step[p] = 0;
        s.line_pt_x[p][1] = s.line_pt_x[p][2] = -80;
        s.line_pt_y[p][1] = -80;
        s.line_pt_y[p][2] = -180;
    }
    s.gold_step = 0;
    s.gold_mode = 1;
    s.fib_step = 0;
    s.bar_width = 1.25f;
    s.quote_date.clear();
    s.light3_mode = 3;
}

void f_pan::Cb_t6_Click() { redraw_all(*this, chart_state()); }

void f_pan::prepare_side_controls() {
    L_light3.set_visible(false);
    C_light3.set_visible(false);
    L_t6.set_visible(false);
    Cb_t6.set_visible(false);
    Cb_t6.clear();
    Cb_t6.add_item("靈敏");
    Cb_t6.add_item("正常");
    Cb_t6.set_list_index(0);
    Cb_t6.on_click = [this] { Cb_t6_Click(); };  // after the load's own choice
    Cb_onl.clear();
    for (const char* item : {"無", "上漲個股", "下跌個股"}) Cb_onl.add_item(item);
    Cb_onl.set_list_index(0);
    P_info.move(1700, 400);
    P_info.set_width(2000);
}

void f_pan::read_comb_settings() {
    ChartState& s = chart_state();
    std::optional<db::Connection> comb;
    try {
        comb = db::open_db(db::Database::comb);
    } catch (const db::Error& e) {
        startup_problems_.push_back(db::logged_message(e));
    }
    if (comb) {
        step("資料日期", [&] {
            auto rows = comb->query("select wt from pres where stk_no = '0000' and price = 0");
            if (rows.next()) s.data_date = rows.text(0);
        });
        s.data_date = common::trim(s.data_date);
    }
    const auto names = read_tec_names(data_file("tec_1.inf"), startup_problems_);
    step("指標清單", [&] { read_tec_list(comb ? &*comb : nullptr, names, s); });
    if (comb) {
        comb->close();
        step("最近交易日", [&] {
            if (auto latest = db::latest_trading_date()) s.last_data_date = *latest;
        });
    }
}

void f_pan::apply_desk_setup() {
    load_desk_setup(startup_problems_);
    colour_desk_labels(DeskLabels::start_up);
}

void f_pan::load_desk_setup(std::vector<std::string>& problems) {
    ChartState& s = chart_state();
    s.desk_setup = read_desk_setup(user_file("intable.fng"), problems);

    // The wallpaper follows the current data drive.
    s.desk_setup[desk::wallpaper] =
        settings_files::wallpaper_on_drive(s.desk_setup[desk::wallpaper], db::folders().root_dir);
    s.desk_wallpaper = s.desk_setup[desk::wallpaper];
    if (!P_back.load_picture(s.desk_wallpaper)) P_back.clear_picture();

    if (auto c = desk_color(s.desk_setup, desk::scratch_back)) C_tmp_stk.set_back_color(*c);
    if (auto c = desk_color(s.desk_setup, desk::frame_band)) s.frame_color = *c;
}

void f_pan::colour_desk_labels(DeskLabels when) {
    const ChartState& s = chart_state();
    auto fore = [&](ui::Control& control, desk::Item item) {
        if (auto c = desk_color(s.desk_setup, item)) control.set_fore_color(*c);
    };
    const std::initializer_list<ui::Control*> fundamentals = {&L_stk_num, &L_eps, &L_mon_incm, &L_net_val,
                                                              &L_f_rate,  &L_ips, &L_mao};
    fore(L_stkno, desk::code_label);
    fore(L_stkname, desk::name_label);
    fore(L_date, desk::date_label);
    for (ui::Control* c : {&L_o, &L_h, &L_l, &L_c, &L_qty}) fore(*c, desk::price_captions);
    if (when == DeskLabels::desk_changed) {
        fore(L_k_stylus, desk::price_grid_color);
        fore(L_qty_num, desk::volume_value);
        for (ui::Control* c : fundamentals) fore(*c, desk::fundamentals);
        return;
    }
    fore(L_o_num, desk::flat_price);
    for (ui::Control* c : {&L_h_num, &L_c_num, &L_diff}) fore(*c, desk::rise_price);
    fore(L_l_num, desk::fall_price);
    fore(L_qty_num, desk::volume_value);
    fore(L_k_stylus, desk::price_grid_color);
    for (auto& tip : L_tip) fore(tip, desk::tip_text);
    for (ui::Control* c : fundamentals) c->set_fore_color(ui::colors::dim_gray);
}

void f_pan::compute_pane_tops() {
    ChartState& s = chart_state();
    s.main_rate = read_main_rate(data_file("main.inf"), startup_problems_);
    const auto& sh = app::shell();
    s.pane_top = pane_tops(s.main_rate, sh.grid_area_h, sh.pan_area_h);
}

void f_pan::load_first_stock() {
    chart_state().min_rows_max = kMinRowsMax;
    load_stk(LoadDrawing::in_switch);
}

void f_pan::show_day_period() {
    ChartState& s = chart_state();
    s.period_mode = 1;
    s.minute_period = 0;
    s.rev_on = -1;
    s.right_blank = 4;
    s.keep_blank = 4;
    s.end_bar = s.day_count;
    s.last_bar = s.day_count;
    for (int c = 0; c <= 7; ++c) {
        const float* src = std::as_const(s).day_series.col(c);
        float* dst = s.disp_series.col(c);
        for (int k = 1; k <= s.day_count; ++k) dst[k] = src[k];
    }
    const float* trades = std::as_const(s).day_series.col(col::trades);
    float* dst = s.disp_series.col(col::disp_trades);
    for (int k = 1; k <= s.day_count; ++k) dst[k] = trades[k];
}

void f_pan::read_pane_count() {
    ChartState& s = chart_state();
    s.tec_pane_count = read_pan_count(user_file("pan_info.txt"));
    T_tec_num.set_text(std::to_string(s.tec_pane_count));
    VScroll1.set_large_change(s.tec_pane_count);
    VScroll1.set_max(s.tec_count < s.tec_pane_count ? 1 : s.tec_count - s.tec_pane_count + 1);
}

void f_pan::read_overlay_settings() {
    ChartState& s = chart_state();
    s.gold_mode = read_gold_mode(data_file("gold.inf"), s.gold_mode, startup_problems_);
    s.ma_deduct_on = read_ma_deduct(data_file("ma.inf"), startup_problems_);
}

void f_pan::fill_time_tables() {
    ChartState& s = chart_state();
    s.slot_times = make_slot_times();
    s.slot_of_minute = make_slot_of_minute();
    s.min_slot_table = make_min_slot_table();
    fill_slot_hhmm(s.slot_hhmm);
}

void f_pan::read_refresh_list() {
    ChartState& s = chart_state();
    const auto now = platform::clock().now();
    char mmdd[8];
    std::snprintf(mmdd, sizeof mmdd, "%02d%02d", now.month() % 100, now.day() % 100);
    const auto pts = read_onstk(data_file("onstk.inf"), mmdd, startup_problems_);
    s.onstk_count = static_cast<int>(pts.size());
    for (int k = 1; k <= s.onstk_count; ++k) s.onstk_pts[k] = pts[k - 1];
}

bool f_pan::load_stk(LoadDrawing drawing) {
    ChartState& s = chart_state();
    if (s.online_on == -1) {
        std::string code = common::left_chars(s.cur_stk, 4);
        load_ticks(*this, s, code);
        L_wait.set_visible(false);
    }
    try {
        StockLoad load = load_stock({s.cur_stk, s.period_mode, s.online_on == -1, s.today_bar, true});
        apply_stock_load(s, load);
        s.today_range = today_range_of(s, platform::clock().now());
        L_stkno.set_caption(load.stkno);
        L_stkname.set_caption(load.stkname);
        L_stk_num.set_caption(load.stk_num);
        L_eps.set_caption(load.eps);
        L_f_rate.set_caption(load.f_rate);
        L_net_val.set_caption(load.net_val);
        L_ips.set_caption(load.ips);
        if (load.mon_incm) L_mon_incm.set_caption(*load.mon_incm);
    } catch (const StockLoadError& e) {
        ui::message_box(e.what(), ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
        return false;
    }
    show_loaded_period(drawing);
    return true;
}

void f_pan::Form_Activate() { chart_state().pan_active = -1; }

void f_pan::C_000_ana_Click() {
    ChartState& s = chart_state();
    toggle_index_board(*this, s);
}

void f_pan::Form_Deactivate() {
    chart_state().pan_active = 0;
    // Releases of keys held now go to another window: the chart forgets them.
    chart_key_input().clear();
}

}  // namespace chart
