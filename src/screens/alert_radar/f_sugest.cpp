#include "screens/alert_radar/f_sugest.h"

#include <cmath>
#include <exception>

#include <QWidget>

#include "app/shell_state.h"
#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/stock.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/names.h"
#include "data/db/user_errors.h"
#include "screens/daily_watch/signal_tables.h"
#include "screens/support/sr_chart.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace screens::alert_radar {

namespace {

constexpr int kEnter = 13;
constexpr int kPageDays = 11;
// Offsets of the volume pane's drawing from its bottom edge.
constexpr double kQtyBase = 120;
constexpr double kStarStep = 150, kAdviceTop = 650, kAdviceStep = 180;

}  // namespace

void report_read_failure(const std::string& what, const std::exception& e) {
    ui::message_box(what + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "注意");
}

std::optional<std::string> listed_stock_or_say(const std::string& code) {
    std::optional<std::string> found;
    try {
        auto user = db::open_db(db::Database::user);
        found = listed_stock(user, code);
    } catch (const std::exception& e) {
        report_read_failure("無法讀取股票名稱表：", e);
        return std::nullopt;
    }
    if (!found) ui::message_box("股票代號錯誤!!", ui::Buttons::ok, ui::Icon::exclamation, "注意");
    return found;
}

void pick_stock_code(ui::TextBox& box) {
    ui::show_form_modal("F_sel_stock2");
    const std::string& picked = common::dialog_vars().picked_stk;
    if (!picked.empty()) box.set_text(common::stock_code_of(picked));
}

F_sugest::F_sugest() : ui::Form("F_sugest", ui::FormKind::document) {
    set_caption("個股雷達預警歷史資料");
    set_client_size(15015, 10455);
    set_back_color(ui::colors::navy);
    for (ui::Label* l : {&L_date, &L_stk}) {
        l->set_font_size(15.75);
        l->set_font_bold(true);
        l->set_transparent(true);
    }
    L_date.set_fore_color(ui::colors::pale_cyan);
    L_stk.set_fore_color(ui::colors::yellow);
    for (ui::Label* l : {&Label1, &Label2, &Label4}) {
        l->set_transparent(true);
        l->set_fore_color(ui::colors::white);
    }
    for (ui::CommandButton* b : {&C_date, &C_find, &C_cross, &C_left, &C_right}) b->set_back_color(ui::colors::yellow);
    for (ui::CommandButton* b : {&C_left, &C_right}) b->set_font_size(9.75);
    C_start.set_back_color(ui::colors::mint);

    P_main_m.set_back_color(ui::colors::black);
    const std::pair<ui::Label*, ui::Color> readouts[] = {
        {&L_stk_date, ui::colors::white},  {&L_stk_o, ui::colors::pale_cyan}, {&L_stk_h, ui::colors::light_magenta},
        {&L_stk_l, ui::colors::mint},      {&L_stk_c, ui::colors::yellow},    {&L_stk_diff, ui::colors::lavender},
        {&L_stk_qty, ui::colors::apricot},
    };
    for (const auto& [label, colour] : readouts) {
        label->set_transparent(true);
        label->set_fore_color(colour);
    }
    P_main_l.set_back_color(ui::colors::peach);
    L_price.set_back_color(ui::colors::peach);
    L_price.set_fore_color(ui::colors::red);
    L_price.set_visible(false);
    P_mid.set_back_color(ui::day_chart::month_strip);
    Picture5.set_back_color(ui::day_chart::corner);
    P_qty_m.set_back_color(ui::colors::white);
    P_qty_l.set_back_color(ui::day_chart::volume_scale);
    Label11.set_transparent(true);
    Label11.set_font_size(15.75);
    Label11.set_font_bold(true);
    Label11.set_fore_color(ui::colors::medium_green);
    Label11.set_word_wrap(true);
    Label3.set_back_color(ui::colors::red);
    Label3.set_fore_color(ui::colors::white);
    Label3.set_font_size(9.75);
    Label3.set_font_bold(true);

    C_date.on_click = [this] { C_date_Click(); };
    C_find.on_click = [this] { C_find_Click(); };
    C_start.on_click = [this] { C_start_Click(); };
    T_stkno.on_key_press = [this](int& key) { T_stkno_KeyPress(key); };
    C_left.on_click = [this] { C_left_Click(); };
    C_right.on_click = [this] { C_right_Click(); };
    C_cross.on_click = [this] { C_cross_Click(); };
    // The cross-hair follows the mouse without a button held.
    P_main_m.widget()->setMouseTracking(true);
    P_main_m.on_mouse_move = [this](int button, int shift, double x, double y) {
        P_main_m_MouseMove(button, shift, x, y);
    };
}

void F_sugest::Form_Load() {
    latest_date.clear();
    try {
        auto user = db::open_db(db::Database::user);
        latest_date = daily_watch::newest_date(user, common::kReferenceStock);
    } catch (const std::exception& e) {
        report_read_failure("無法讀取交易日：", e);
    }
    // The date an opener handed over wins; without one the chart opens on the latest day.
    std::string& focus = app::shell().sugest_date;
    focus = focus.empty() ? latest_date : daily_watch::key_from_shown(common::trim(focus));
    cross_mode = 0;
    cross_x = -200;
    cross_y = -80;
    L_price.set_visible(false);
    draw_sugest_chart();
}

void F_sugest::draw_sugest_chart() {
    for (ui::Canvas* c : {&P_main_m, &P_main_l, &P_mid, &P_qty_m, &P_qty_l}) c->cls();
    clear_readouts();
    L_price.set_caption("");
    cross_x = -200;
    cross_y = -80;

    const app::ShellState& shell = app::shell();
    const std::string& focus = shell.sugest_date;
    C_date.set_caption(daily_watch::shown_from_key(focus));
    L_date.set_caption(daily_watch::slashed_from_key(focus));
    L_stk.set_caption(shell.sugest_stk);
    stk_code = common::left_chars(shell.sugest_stk, 4);

    chart = {};
    scale.reset();
    const auto code = sugest_code(shell.sugest_stk);
    if (code) {
        try {
            if (db::stk_table_exists(*code)) {
                auto user = db::open_db(db::Database::user);
                auto comb = db::open_db(db::Database::comb);
                chart = load_sugest_data(user, comb, *code, focus);
            }
        } catch (const std::exception& e) {
            chart = {};
            report_read_failure("無法讀取股票資料：", e);
        }
        scale = sugest_scale(chart, P_main_m.scale_width(), P_main_m.scale_height(), P_qty_m.scale_height());
    }
    bar_pitch = scale ? scale->bar_pitch : 0;
    price_floor = scale ? scale->price_floor : 0;
    y_per_price = scale ? scale->y_per_price : 0;
    if (scale) draw_chart_content();
}

void F_sugest::draw_chart_content() {
    const SugestScale& s = *scale;
    const double W = P_main_m.scale_width(), H = P_main_m.scale_height();
    const double qW = P_qty_m.scale_width(), qH = P_qty_m.scale_height();

    // Price grid and its values.
    P_main_m.set_draw_width(1);
    P_main_m.set_draw_style(ui::DrawStyle::dot);
    for (const float p : price_grid_levels(s)) {
        const double y = s.price_y(p, H);
        P_main_m.line(0, y, W, y, ui::colors::gray);
        P_main_l.print_at(250, y - 100, common::format_number(p, "##0.0"), ui::colors::black);
    }
    P_main_m.set_draw_style(ui::DrawStyle::solid);

    // Volume grid and base line.
    if (s.vol_per_unit > 0) {
        if (const long q_step = volume_grid_step(chart.vol_max, chart.vol_min); q_step > 0) {
            for (double q = q_step; q <= chart.vol_max; q += q_step) {
                P_qty_m.line(0, qH - q * s.vol_per_unit - kQtyBase, qW, qH - q * s.vol_per_unit - kQtyBase,
                             ui::colors::silver);
                P_qty_l.print_at(150, qH - q * s.vol_per_unit - 170, common::format_number(q, "###0"),
                                 ui::colors::black);
            }
        }
    }
    P_qty_m.line(0, qH - kQtyBase, qW, qH - kQtyBase, ui::colors::orchid);

    // Bars, the focus band, volume and alerts.
    const long focus_number = date_number_of_key(app::shell().sugest_date);
    const double K = s.body_w;
    P_main_m.set_draw_width(2);
    int previous_month = support::month_key(chart.bar_data[1][col_date]);
    std::size_t alert = 0;
    for (int i = 1; i <= chart.bar_count; ++i) {
        const SugestBar& b = chart.bar_data[i];
        const double x = common::round_even((i - 1) * double(s.bar_pitch) + 50);
        const int month = support::month_key(b[col_date]);
        if (month != previous_month) {
            P_mid.print_at(x - 200, 10, std::to_string(month), ui::colors::black);
            P_main_m.line(x - 30, 0, x - 30, H, ui::colors::dim_gray);
        }
        const long date = std::lround(double(b[col_date]));
        if (date == focus_number) P_main_m.filled_box(x, 0, x + s.bar_pitch - 50, H, ui::colors::dim_gray);

        const float rise = b[col_close] - b[col_open];
        const ui::Color shadow = rise > 0 ? ui::colors::red : rise < 0 ? ui::colors::medium_green : ui::colors::white;
        const ui::Color body = rise > 0 ? ui::colors::red : rise < 0 ? ui::colors::medium_green : ui::market::flat_body;
        P_main_m.line(x + K / 2, s.price_y(b[col_high], H), x + K / 2, s.price_y(b[col_low], H), shadow);
        P_main_m.filled_box(x, s.price_y(b[col_open], H), x + K, s.price_y(b[col_close], H), body);
        if (s.vol_per_unit > 0)
            P_qty_m.filled_box(x, qH - b[col_volume] * s.vol_per_unit - kQtyBase, x + K, qH - kQtyBase,
                               ui::colors::orchid);

        while (alert < chart.alert_rows.size() && chart.alert_rows[alert].date_number < date) ++alert;
        if (alert < chart.alert_rows.size() && chart.alert_rows[alert].date_number == date) {
            const SugestAlert& a = chart.alert_rows[alert];
            // Stars below the pane's bottom edge are not drawn.
            const long stars = std::min<long>(a.star, static_cast<long>(qH / kStarStep) + 1);
            for (long k = 1; k <= stars; ++k) P_qty_m.print_at(x, (k - 1) * kStarStep, "☆", ui::colors::red);
            double y = kAdviceTop;
            for (const std::string& c : advice_chars(a.msg)) {
                P_qty_m.print_at(x, y, c, ui::colors::navy);
                y += kAdviceStep;
            }
            P_main_m.line(x + K / 2, s.price_y(b[col_low], H) + 60, x + K / 2, H, ui::colors::gray);
        }
        previous_month = month;
    }
}

void F_sugest::C_date_Click() {
    ui::show_form_modal("F_monview");
    const std::string& picked = common::dialog_vars().picked_date;
    if (!picked.empty()) C_date.set_caption(picked);
}

void F_sugest::C_find_Click() { pick_stock_code(T_stkno); }

void F_sugest::C_start_Click() {
    C_start.set_enabled(false);
    const auto found = listed_stock_or_say(T_stkno.text());
    if (found) {
        app::ShellState& shell = app::shell();
        shell.sugest_stk = *found;
        shell.sugest_date = daily_watch::key_from_shown(C_date.caption());
        draw_sugest_chart();
    }
    C_start.set_enabled(true);
}

void F_sugest::T_stkno_KeyPress(int& key_ascii) {
    if (key_ascii != kEnter) return;
    key_ascii = 0;
    C_start_Click();
}

void F_sugest::C_left_Click() { page(false); }
void F_sugest::C_right_Click() { page(true); }

void F_sugest::page(bool forward) {
    std::string& focus = app::shell().sugest_date;
    // A chart without a day table has nothing to page through.
    if (const auto code = sugest_code(stk_code)) {
        try {
            auto user = db::open_db(db::Database::user);
            if (user.table_exists(*code)) {
                const std::string table = db::quote_name(*code);
                auto r =
                    user.query(forward ? "select stk_date from " + table + " where stk_date > ? order by stk_date"
                                       : "select stk_date from " + table + " where stk_date < ? order by stk_date desc",
                               {focus});
                for (int n = 1; n <= kPageDays && r.next(); ++n) {
                    focus = r.text(0);
                    if (forward && focus >= latest_date) break;
                }
            }
        } catch (const std::exception& e) {
            report_read_failure("無法讀取股票資料：", e);
        }
    }
    toggle_marks();
    cross_x = -200;
    cross_y = -80;
    draw_sugest_chart();
}

void F_sugest::toggle_marks() {
    const double W = P_main_m.scale_width(), H = P_main_m.scale_height();
    P_main_m.set_draw_mode(ui::DrawMode::xor_pen);
    P_qty_m.set_draw_mode(ui::DrawMode::xor_pen);
    P_main_m.set_draw_width(1);
    P_main_m.line(cross_x, 0, cross_x, H, ui::colors::white);
    P_main_m.line(0, cross_y, W, cross_y, ui::colors::white);
    P_qty_m.box(cross_x - bar_pitch / 2.0, 5, cross_x + bar_pitch / 2.0, P_qty_m.scale_height() - 80, ui::colors::cyan);
    P_main_m.set_draw_mode(ui::DrawMode::copy_pen);
    P_qty_m.set_draw_mode(ui::DrawMode::copy_pen);
}

void F_sugest::C_cross_Click() {
    if (cross_mode != 0) {
        cross_mode = 0;
        toggle_marks();
        cross_x = -200;
        cross_y = -80;
        clear_readouts();
        L_price.set_visible(false);
    } else {
        cross_mode = -1;
        cross_x = -200;
        cross_y = -80;
        L_price.set_visible(true);
    }
}

void F_sugest::P_main_m_MouseMove(int, int, double x, double y) {
    P_main_m.set_draw_width(1);
    // Before any chart is drawn there is no slot to snap to.
    if (cross_mode == 0 || bar_pitch <= 0) return;
    toggle_marks();
    const int slot = slot_at(x, bar_pitch);
    cross_x = static_cast<int>(common::round_even((slot - 1) * double(bar_pitch) + bar_pitch / 2.0));
    cross_y = static_cast<int>(common::round_even(y));
    toggle_marks();
    const double H = P_main_m.scale_height();
    L_price.set_top(cross_y - 70);
    L_price.set_caption(common::format_number((H - cross_y) / y_per_price + price_floor, "##0.00"));
    show_readouts(slot);
}

void F_sugest::show_readouts(int slot) {
    const SugestBar& b = chart.bar_data[slot];
    L_stk_date.set_caption("日期: " + common::single_text(b[col_date]));
    L_stk_o.set_caption("開盤: " + common::single_text(b[col_open]));
    L_stk_h.set_caption("最高: " + common::single_text(b[col_high]));
    L_stk_l.set_caption("最低: " + common::single_text(b[col_low]));
    L_stk_c.set_caption("收盤: " + common::single_text(b[col_close]));
    L_stk_diff.set_caption(change_readout(b[col_close], b[col_change]));
    L_stk_qty.set_caption("成交量: " + common::single_text(b[col_volume]));
}

void F_sugest::clear_readouts() {
    for (ui::Label* l : {&L_stk_date, &L_stk_o, &L_stk_h, &L_stk_l, &L_stk_c, &L_stk_diff, &L_stk_qty})
        l->set_caption("");
}

}  // namespace screens::alert_radar
