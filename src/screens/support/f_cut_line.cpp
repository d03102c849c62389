#include "screens/support/f_cut_line.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QWidget>

#include "app/shell_state.h"
#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/stock.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/db/user_errors.h"
#include "indicators/single.h"
#include "screens/support/sr_chart.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace screens::support {

namespace {

constexpr int kEnter = 13;

void report(const std::string& what, const std::exception& e) {
    ui::message_box(what + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "注意");
}

// Red above the reference, black at it, dark green below.
ui::Color against(double value, double reference) {
    return value > reference ? ui::colors::red : value < reference ? ui::colors::deep_green : ui::colors::black;
}

std::string date_number_text(float date_number) {
    const std::string t = std::to_string(std::lround(double(date_number)));
    if (t.size() == 7) return t.substr(0, 3) + "/" + t.substr(3, 2) + "/" + t.substr(5, 2);
    if (t.size() == 6) return t.substr(0, 2) + "/" + t.substr(2, 2) + "/" + t.substr(4, 2);
    return t;
}

}  // namespace

std::vector<std::string> read_flagged_codes(const std::string& column) {
    auto comb = db::open_db(db::Database::comb);
    auto r = comb.query("select stk_no from cut_line where " + db::quote_name(column) +
                        " = 'Y' and stk_date = (select max(stk_date) from cut_line) order by stk_no");
    std::vector<std::string> codes;
    while (r.next()) codes.push_back(common::trim(r.text(0)));
    return codes;
}

F_cut_line::F_cut_line() : ui::Form("F_cut_line", ui::FormKind::document) {
    set_caption("支撐/壓力線自動偵測");
    set_client_size(11925, 7425);
    set_back_color(ui::colors::navy);
    L_stkno.set_fore_color(ui::colors::yellow);
    L_stkno.set_font_bold(true);
    for (ui::Label* l : {&L_stkno,    &Label7,    &Label8,    &Label_date, &Label_o,   &Label_h, &Label_l, &Label_c,
                         &Label_diff, &Label_qty, &Label_s_p, &Label_m_p,  &Label_l_p, &L_s_p,   &L_m_p,   &L_l_p,
                         &Label_s_s,  &Label_m_s, &Label_l_s, &L_s_s,      &L_m_s,     &L_l_s})
        l->set_transparent(true);
    for (ui::Label* l :
         {&Label7, &Label8, &Label_date, &Label_o, &Label_h, &Label_l, &Label_c, &Label_diff, &Label_qty})
        l->set_fore_color(ui::colors::white);
    Label7.set_font_bold(true);
    for (ui::Label* l : {&L_date, &L_o, &L_h, &L_l, &L_c, &L_diff, &L_qty}) {
        l->set_back_color(ui::colors::white);
        l->set_fore_color(ui::colors::black);
    }
    for (ui::Label* l : {&Label_s_p, &Label_m_p, &Label_l_p, &L_s_p, &L_m_p, &L_l_p})
        l->set_fore_color(ui::colors::green);
    for (ui::Label* l : {&Label_s_s, &Label_m_s, &Label_l_s, &L_s_s, &L_m_s, &L_l_s})
        l->set_fore_color(ui::colors::red);
    for (ui::CommandButton* b : {&C_up, &C_down, &C_last, &C_next}) b->set_back_color(ui::colors::yellow);
    C_ok.set_back_color(ui::colors::light_green);
    C_day.set_back_color(ui::colors::yellow);
    P_main_l.set_back_color(ui::colors::peach);
    P_main_m.set_back_color(ui::colors::white);
    P_main_r.set_back_color(ui::colors::white);

    C_ok.on_click = [this] { C_ok_Click(); };
    T_stkno.on_key_press = [this](int& key) { T_stkno_KeyPress(key); };
    C_last.on_click = [this] { C_last_Click(); };
    C_next.on_click = [this] { C_next_Click(); };
    Cb1.on_click = [this] { Cb1_Click(); };
    C_up.on_click = [this] { C_up_Click(); };
    C_down.on_click = [this] { C_down_Click(); };
    Cb2.on_click = [this] { Cb2_Click(); };
    C_day.on_click = [this] { C_day_Click(); };
    C_week.on_click = [this] { C_week_Click(); };
    // The read-out follows the mouse without a button held.
    P_main_m.on_mouse_move = [this](int button, int shift, double x, double y) {
        P_main_m_MouseMove(button, shift, x, y);
    };
}

void F_cut_line::Form_Load() {
    filling_ = true;
    for (const CutLineSignal& s : kCutLineSignals) Cb1.add_item(s.caption);
    filling_ = false;
    day_mode = true;
    common::DialogVars& dv = common::dialog_vars();
    const std::string& slot0 = common::stock_list().stk_list[0];
    if (!slot0.empty()) dv.picked_stk = common::stock_code_of(slot0);
    std::string& handed = app::shell().cut_line_stk;
    if (!handed.empty()) {
        dv.picked_stk = handed;
        handed.clear();
    }
    if (!dv.picked_stk.empty()) {
        T_stkno.set_text(common::stock_code_of(dv.picked_stk));
        find_cut_lines();
    }
    cross_x = cross_y = -80;
}

void F_cut_line::C_ok_Click() {
    cross_x = cross_y = -80;
    find_cut_lines();
}

void F_cut_line::T_stkno_KeyPress(int& key_ascii) {
    if (key_ascii != kEnter) return;
    key_ascii = 0;
    C_ok_Click();
}

void F_cut_line::C_last_Click() { step_code(false); }
void F_cut_line::C_next_Click() { step_code(true); }

void F_cut_line::step_code(bool next) {
    std::string current = common::stock_code_of(L_stkno.caption());
    if (current.empty()) current = "2331";
    try {
        auto user = db::open_db(db::Database::user);
        const auto code = user.scalar(next ? "select stk_no from stkname where stk_no > ? and market <> 0 "
                                             "order by stk_no limit 1"
                                           : "select stk_no from stkname where stk_no < ? and market <> 0 "
                                             "order by stk_no desc limit 1",
                                      {current});
        if (code) T_stkno.set_text(common::trim(code->as_text()));
    } catch (const std::exception& e) {
        report("無法讀取股票名稱表：", e);
        return;
    }
    cross_x = cross_y = -80;
    find_cut_lines();
}

void F_cut_line::Cb1_Click() {
    if (filling_) return;
    const int kind = Cb1.list_index();
    if (kind < 0) return;
    const CutLineSignal& s = kCutLineSignals[kind];
    try {
        flag_stks = read_flagged_codes(day_mode ? s.day_column : s.week_column);
    } catch (const std::exception& e) {
        report("無法讀取支撐壓力訊號表：", e);
        return;
    }
    filling_ = true;
    Cb2.clear();
    for (const std::string& code : flag_stks) Cb2.add_item(code);
    flag_pos = 1;
    if (!flag_stks.empty()) Cb2.set_list_index(0);
    filling_ = false;
    if (flag_stks.empty()) return;
    T_stkno.set_text(flag_stks.front());
    cross_x = cross_y = -80;
    find_cut_lines();
}

void F_cut_line::step_flag(int delta) {
    if (Cb2.text().empty() || flag_stks.empty()) return;
    flag_pos = std::clamp(flag_pos + delta, 1, flag_count());
    filling_ = true;
    Cb2.set_list_index(flag_pos - 1);
    filling_ = false;
    T_stkno.set_text(flag_stks[flag_pos - 1]);
    find_cut_lines();
}

void F_cut_line::C_up_Click() { step_flag(-1); }
void F_cut_line::C_down_Click() { step_flag(1); }

void F_cut_line::Cb2_Click() {
    if (filling_) return;
    const int i = Cb2.list_index();
    if (i < 0 || i >= flag_count()) return;
    flag_pos = i + 1;
    T_stkno.set_text(flag_stks[i]);
    cross_x = cross_y = -80;
    find_cut_lines();
}

void F_cut_line::C_day_Click() { set_period(true); }
void F_cut_line::C_week_Click() { set_period(false); }

void F_cut_line::set_period(bool day) {
    day_mode = day;
    (day ? C_day : C_week).set_back_color(ui::colors::yellow);
    (day ? C_week : C_day).set_back_color(ui::colors::button_face);
    find_cut_lines();
    if (common::char_count(Cb1.text()) > 2) Cb1_Click();
}

bool F_cut_line::stk_table_exists(const std::string& code) {
    try {
        return db::stk_table_exists(code);
    } catch (const std::exception&) {
        return false;
    }
}

void F_cut_line::find_cut_lines() {
    cross_x = cross_y = -80;
    stk_code = T_stkno.text();
    if (!stk_table_exists(stk_code)) {
        ui::message_box("股票代號錯誤!");
        return;
    }
    try {
        auto user = db::open_db(db::Database::user);
        L_stkno.set_caption(stk_code + " " + common::trim(db::stock_name(user, stk_code).value_or("")));
        if (stk_code != series.loaded_code) series = load_stk_bars(user, stk_code);
    } catch (const std::exception& e) {
        report("無法讀取股票資料：", e);
        return;
    }

    shown_bars = day_mode ? series.day_bars : series.week_bars;
    const int count = day_mode ? series.day_count : series.week_count;
    const float hi = day_mode ? series.day_hi : series.week_hi;
    const float lo = day_mode ? series.day_lo : series.week_lo;
    const long vol_max = common::to_int32(day_mode ? series.day_vol_max : series.week_vol_max).value_or(0);
    shown_first = kSrSlots + 1 - count;
    show_bar_info(kSrSlots);
    geometry = count > 0 ? chart_geometry(P_main_m.scale_width(), P_main_m.scale_height(), hi, lo) : std::nullopt;
    clear_areas();
    detection = {};
    // No bar, or a series without a price range: the areas stay empty.
    if (geometry) {
        detection = find_sr_lines(shown_bars, shown_first, *geometry);
        const SrChartAreas areas{P_main_l, P_main_m, P_main_r};
        draw_sr_grid(areas, *geometry);
        draw_sr_candles(P_main_m, shown_bars, shown_first, vol_max, *geometry);
        draw_sr_lines(areas, detection, *geometry);
    }
    show_results();
}

void F_cut_line::clear_areas() {
    P_main_m.cls();
    P_main_l.cls();
    P_main_r.cls();
}

void F_cut_line::show_results() {
    const auto& p = detection.prices;
    constexpr int res = static_cast<int>(LineKind::resistance), sup = static_cast<int>(LineKind::support);
    ui::Label* labels[2][3] = {{&L_s_p, &L_m_p, &L_l_p}, {&L_s_s, &L_m_s, &L_l_s}};
    for (int kind : {res, sup})
        for (int term = 0; term < 3; ++term) labels[kind][term]->set_caption(sr_caption(p[kind][term]));
}

void F_cut_line::show_bar_info(int slot) {
    const SrBar& b = shown_bars[slot];
    if (b[col_date] == 0) {
        for (ui::Label* l : {&L_date, &L_o, &L_h, &L_l, &L_c, &L_diff, &L_qty}) l->set_caption("");
        return;
    }
    L_date.set_caption(date_number_text(b[col_date]));
    L_qty.set_caption(common::single_text(b[col_volume]));
    const float change = b[col_change];
    const float r = ind::single(double(b[col_close]) - change);
    if (r > 0) {
        L_diff.set_fore_color(change > 0 ? ui::colors::red : change < 0 ? ui::colors::deep_green : ui::colors::black);
        const float rate = ind::single(double(ind::single(double(change) / r)) * 100);
        L_diff.set_caption(common::single_text(change) + "   " + common::format_number(rate, "##0.00") + "%");
    }
    const std::pair<ui::Label*, int> prices[] = {
        {&L_o, col_open}, {&L_h, col_high}, {&L_l, col_low}, {&L_c, col_close}};
    for (const auto& [label, col] : prices) {
        label->set_caption(common::single_text(b[col]));
        label->set_fore_color(against(b[col], r));
    }
}

void F_cut_line::P_main_m_MouseMove(int, int, double x, double y) {
    if (!geometry) return;
    const double W = P_main_m.scale_width(), H = P_main_m.scale_height();
    const double w = geometry->bar_pitch;
    const double d = common::round_even(W - 105 - x);
    const int g = std::clamp(static_cast<int>(std::floor(d / w)) + 1, 1, kSrSlots);
    show_bar_info(kSrSlots + 1 - g);
    const double G = common::round_even(g * w);
    const int cx = static_cast<int>(common::round_even(W - 105 - G + geometry->body_w / 2.0));
    if (!(50 < cx && cx < W - 80)) return;
    P_main_m.set_draw_mode(ui::DrawMode::xor_pen);
    P_main_m.line(cross_x, 0, cross_x, H, ui::colors::white);
    P_main_m.line(0, cross_y, W, cross_y, ui::colors::white);
    cross_x = cx;
    cross_y = static_cast<int>(common::round_even(y));
    P_main_m.line(cross_x, 0, cross_x, H, ui::colors::white);
    P_main_m.line(0, cross_y, W, cross_y, ui::colors::white);
    P_main_m.set_draw_mode(ui::DrawMode::copy_pen);
}

}  // namespace screens::support
