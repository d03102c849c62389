#include "reports/broker/f_mio_sn.h"

#include <algorithm>
#include <cmath>

#include "app/stock_sources.h"
#include "chart/chart_access.h"
#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "reports/broker/broker_lists.h"
#include "reports/broker/broker_window.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace reports::broker {

namespace {

// A labelled sign: "+" and red above 0, black at 0, green below.
void set_signed(ui::Label& l, double v, const char* pattern) {
    l.set_caption(std::string("差　異: ") + (v > 0 ? "+" : "") + common::format_number(v, pattern));
    l.set_fore_color(v > 0 ? ui::colors::red : v < 0 ? ui::colors::dark_green : ui::colors::black);
}

}  // namespace

F_mio_sn::F_mio_sn() : ui::Form("F_mio_sn", ui::FormKind::document) {
    set_caption("股票別券商進出");
    set_client_size(11970, 10155);
    set_back_color(ui::colors::navy);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&L_stkno, &Label2, &Label3}) {
        c->set_back_color(ui::colors::navy);
        c->set_fore_color(ui::colors::white);
    }
    L_stkno.set_font_size(12);  // the window font
    L_stkno.set_font_bold(true);
    Label2.set_font_bold(true);
    C_find.set_back_color(ui::colors::yellow);
    C_start.set_back_color(ui::RGB(255, 128, 128));
    P_main_l.set_back_color(ui::day_chart::price_scale);
    P_main_m.set_back_color(ui::colors::black);
    P_main_r.set_back_color(ui::colors::white);
    Picture5.set_back_color(ui::day_chart::corner);
    P_mid.set_back_color(ui::day_chart::month_strip);
    Picture1.set_back_color(ui::colors::dark_cyan);
    P_qty_l.set_back_color(ui::day_chart::volume_scale);
    P_qty_m.set_back_color(ui::colors::white);
    P_qty_r.set_back_color(ui::colors::white);
    P_sn_l.set_back_color(ui::colors::lavender);
    P_sn_m.set_back_color(ui::colors::white);
    P_sn_r.set_back_color(ui::colors::white);
    for (ui::Label* l :
         {&L_stk_date, &L_stk_o, &L_stk_h, &L_stk_l, &L_stk_c, &L_stk_diff, &L_stk_qty, &L_total, &L_sqty, &L_mname})
        l->set_back_color(ui::colors::white);
    L_stk_date.set_fore_color(ui::colors::blue);
    L_stk_h.set_fore_color(ui::colors::rust);
    L_stk_l.set_fore_color(ui::colors::dark_green);
    L_stk_c.set_fore_color(ui::colors::red);
    L_stk_qty.set_fore_color(ui::colors::maroon);
    L_mname.set_fore_color(ui::colors::periwinkle);
    L_mname.set_font_size(15.75);
    L_mname.set_font_bold(true);
    for (int k = 1; k <= kSnDays; ++k) {
        C_z[k] = std::make_unique<ui::CommandButton>(*this, "C_z" + std::to_string(k), "",
                                                     ui::Rect{720.0 + (k - 1) * 240.0, 9960, 234, 165});
        C_z[k]->set_font_size(8.25);
        C_z[k]->set_back_color(ui::colors::yellow);
        C_z[k]->on_click = [this, k] { C_z_Click(k); };
    }
    C_start.on_click = [this] { C_start_Click(); };
    C_find.on_click = [this] { C_find_Click(); };
    T_stkno.on_key_press = [this](int& key) {
        if (key == 13) C_start_Click();
    };
    List1.on_click = [this] { List1_Click(); };
    P_main_m.on_mouse_move = [this](int, int, double x, double) { show_bar_info(x); };
    P_qty_m.on_mouse_move = [this](int, int, double x, double) { show_bar_info(x); };
    P_sn_m.on_mouse_move = [this](int, int, double x, double) { show_bar_info(x); };
}

void F_mio_sn::Form_Load() {
    try {
        auto mio = db::open_db(db::Database::mio);
        const SnCalendar cal = read_sn_calendar(mio);
        sn_rank_date = cal.rank_date;
        sn_from_date = cal.from_date;
    } catch (const std::exception& e) {
        report_read_failure(e);
    }
    sn_base_day = 30;
    C_z[30]->set_back_color(ui::colors::red);
    sn_broker_max = kSnBrokers;
    sn_loaded = false;
    sn_cursor_x = -80;
    const std::string& stk = chart::handed_stock();
    if (!stk.empty()) {
        T_stkno.set_text(stk);
        C_start_Click();
    }
}

void F_mio_sn::C_start_Click() {
    C_start.set_enabled(false);
    const std::string entry = T_stkno.text();
    std::optional<app::FoundStock> found;
    try {
        if (common::char_count(entry) >= 2) found = app::find_stk(entry, db::Database::user);
    } catch (const std::exception& e) {
        report_read_failure(e);
        C_start.set_enabled(true);
        return;
    }
    if (!found) {
        ui::message_box("股票代號錯誤!!", ui::Buttons::ok, ui::Icon::exclamation, "錯誤訊息");
        C_start.set_enabled(true);
        return;
    }
    sn_stk_no = common::trim(found->stk_no);
    sn_stk_name = found->stk_name;
    L_stkno.set_caption(sn_stk_no + " " + sn_stk_name);
    draw_sn_chart();

    sn_net = {};
    sn_names = {};
    List1.clear();
    try {
        auto mio = db::open_db(db::Database::mio);
        const std::vector<RankEntry> ranking = read_ranking(mio, sn_stk_no, sn_rank_date);
        const BrokerNames names = broker_names_of(read_brokers(mio));
        std::vector<int> ranked;
        for (std::size_t i = 0; i < ranking.size() && i < static_cast<std::size_t>(kSnBrokers); ++i) {
            const int m_no = ranking[i].m_no;
            std::string name = m_no > 0 && m_no <= kMaxBroker ? names[m_no] : std::string();
            if (name.empty()) name = std::to_string(m_no);  // listed by its number
            sn_names[i + 1] = name;
            List1.add_item(name);
            ranked.push_back(m_no);
        }
        sn_net = read_sn_nets(mio, sn_stk_no, sn_from_date, ranked, sn_days);
    } catch (const std::exception& e) {
        report_read_failure(e);
    }
    sn_cursor_x = -80;
    calc_sn_cum();
    get_sn_scale();
    if (List1.list_count() > 0) {
        List1.set_list_index(0);  // draws the broker pane
        if (chart::handed_stock().empty()) List1.set_focus();
    } else {
        clear_read_outs();
        clear_sn_panes();
    }
    show_day(kSnDays);
    show_broker_day(List1.list_index() + 1, kSnDays);
    sn_loaded = true;
    C_start.set_enabled(true);
}

void F_mio_sn::C_find_Click() {
    ui::show_form_modal("F_sel_stock2");
    const std::string& picked = common::dialog_vars().picked_stk;
    if (!picked.empty()) T_stkno.set_text(common::left_chars(picked, 4));
}

void F_mio_sn::clear_read_outs() {
    for (ui::Label* l :
         {&L_stk_diff, &L_stk_o, &L_stk_h, &L_stk_l, &L_stk_c, &L_stk_qty, &L_stk_date, &L_total, &L_sqty, &L_mname})
        l->set_caption("");
}

void F_mio_sn::List1_Click() {
    clear_read_outs();
    show_day(kSnDays);
    show_broker_day(List1.list_index() + 1, kSnDays);
    clear_sn_panes();
}

void F_mio_sn::C_z_Click(int index) {
    if (index < 1 || index > kSnDays) return;
    C_z[sn_base_day]->set_back_color(ui::colors::yellow);
    C_z[index]->set_back_color(ui::colors::red);
    sn_base_day = index;
    if (!sn_loaded) return;
    calc_sn_cum();
    get_sn_scale();
    clear_sn_panes();
    List1.set_focus();
}

void F_mio_sn::show_day(int d) {
    const SnDay& s = sn_days[d];
    if (s.date.empty()) return;
    L_stk_date.set_caption(sn_date_text(s.date));
    L_stk_o.set_caption("開盤價: " + common::format_number(s.o, "##0.00"));
    L_stk_h.set_caption("最高價: " + common::format_number(s.h, "##0.00"));
    L_stk_l.set_caption("最低價: " + common::format_number(s.l, "##0.00"));
    L_stk_c.set_caption("收盤價: " + common::format_number(s.c, "##0.00"));
    L_stk_qty.set_caption("成交量: " + common::format_number(s.qty, "#####0"));
    set_signed(L_stk_diff, s.diff, "##0.00");
}

void F_mio_sn::show_broker_day(int b, int d) {
    if (b < 1 || b > kSnBrokers || d < 1 || d > kSnDays) return;
    L_total.set_caption("參考量: " + std::to_string(sn_net[b][d]));
    if (d < 2) {
        L_sqty.set_caption("");
        return;
    }
    set_signed(L_sqty, static_cast<double>(sn_net[b][d] - sn_net[b][d - 1]), "####0");
}

// ---- drawing

void F_mio_sn::draw_sn_chart() {
    for (ui::Canvas* c : {&P_main_m, &P_main_l, &P_mid, &P_qty_m, &P_qty_l}) c->cls();
    sn_days = {};
    try {
        auto user = db::open_db(db::Database::user);
        sn_days = read_sn_days(user, sn_stk_no, sn_from_date);
    } catch (const std::exception& e) {
        report_read_failure(e);
    }
    double high = 0, low = 9999, vol_high = 0, vol_low = 99999;
    bool any = false;
    for (int k = 1; k <= kSnDays; ++k) {
        const SnDay& s = sn_days[k];
        if (s.date.empty()) continue;
        any = true;
        high = std::max<double>(high, s.h);
        low = std::min<double>(low, s.l);
        vol_high = std::max<double>(vol_high, s.qty);
        vol_low = std::min<double>(vol_low, s.qty);
    }
    if (!any) return;
    double range = high - low;
    if (!(range > 0)) range = 1;  // a flat stock stands in the middle of the pane
    const double base = low - 0.075 * range;
    const double H = P_main_m.scale_height();
    const double price_scale = H / (1.15 * range);
    auto y_of = [&](double p) { return H - (p - base) * price_scale; };
    const double pitch = std::min(400.0, (P_main_m.scale_width() - 150) / kSnDays);
    const double body = 0.7 * pitch;
    const double QH = P_qty_m.scale_height();
    const double vol_scale = vol_high > 0 ? QH / (1.15 * vol_high) : 0;
    auto vy_of = [&](double v) { return QH - v * vol_scale - 70; };

    // Price grid.
    P_main_m.set_draw_width(1);
    P_main_m.set_draw_style(ui::DrawStyle::dot);
    const double step = price_grid_step(range);
    const double first = std::floor(base / step) * step;
    const double last = std::round(1.1 * range + base);
    for (double p = first; p <= last; p += step) {
        P_main_m.line(0, y_of(p), 9495, y_of(p), ui::colors::gray);
        P_main_l.set_current_x(250);
        P_main_l.set_current_y(P_main_l.scale_height() - (p - base) * price_scale - 100);
        P_main_l.print(common::format_number(p, "##0.00"));
    }
    P_main_m.set_draw_style(ui::DrawStyle::solid);

    // Volume grid.
    const double vstep = volume_grid_step(vol_high, vol_low);
    if (vstep > 0 && vol_scale > 0) {
        for (double v = vstep; v <= vol_high; v += vstep) {
            P_qty_m.line(0, vy_of(v), P_qty_m.scale_width(), vy_of(v), ui::colors::silver);
            P_qty_l.set_current_x(150);
            P_qty_l.set_current_y(P_qty_l.scale_height() - v * vol_scale - 120);
            P_qty_l.print(common::format_number(v, "###0"));
        }
    }
    P_qty_m.line(0, QH - 70, P_qty_m.scale_width(), QH - 70, ui::colors::black);

    // Candles and volume bars.
    P_main_m.set_draw_width(2);
    std::string prev_month;
    for (int k = 1; k <= kSnDays; ++k) {
        const SnDay& s = sn_days[k];
        if (s.date.empty()) continue;
        const double x = std::round((k - 1) * pitch + 50);
        const std::string month = s.date.substr(0, 4);
        if (!prev_month.empty() && month != prev_month) {
            P_mid.set_current_x(x - 200);
            P_mid.set_current_y(10);
            P_mid.print(month);
            P_main_m.set_draw_width(1);
            P_main_m.line(x - 30, 0, x - 30, H, ui::colors::dim_gray);
            P_main_m.set_draw_width(2);
        }
        prev_month = month;
        const ui::Color c = s.c > s.o ? ui::colors::red : s.c == s.o ? ui::market::flat_body : ui::market::fall;
        const ui::Color vc = s.c > s.o ? ui::colors::red : s.c == s.o ? ui::colors::gray : ui::colors::dark_green;
        P_main_m.line(x + body / 2, y_of(s.h), x + body / 2, y_of(s.l), c);
        P_main_m.filled_box(x, y_of(s.o), x + body, y_of(s.c), c);
        P_qty_m.filled_box(x, vy_of(s.qty), x + body, QH - 70, vc);
    }
    P_main_m.set_draw_width(1);
}

void F_mio_sn::calc_sn_cum() { sn_range = rebase_nets(sn_net, sn_base_day); }

void F_mio_sn::get_sn_scale() { sn_scale_ = sn_scale(sn_range, P_sn_m.scale_height()); }

void F_mio_sn::move_cursor_line(long x) {
    for (ui::Canvas* c : {&P_main_m, &P_qty_m, &P_sn_m}) {
        c->set_draw_mode(ui::DrawMode::xor_pen);
        c->line(static_cast<double>(x), 0, static_cast<double>(x), c->scale_height(), ui::colors::white);
        c->set_draw_mode(ui::DrawMode::copy_pen);
    }
}

void F_mio_sn::clear_sn_panes() {
    for (ui::Canvas* c : {&P_sn_m, &P_sn_l, &P_sn_r}) c->cls();
    for (ui::Canvas* c : {&P_main_m, &P_qty_m}) {
        c->set_draw_mode(ui::DrawMode::xor_pen);
        c->line(static_cast<double>(sn_cursor_x), 0, static_cast<double>(sn_cursor_x), c->scale_height(),
                ui::colors::white);
        c->set_draw_mode(ui::DrawMode::copy_pen);
    }
    sn_cursor_x = -80;

    const double H = P_sn_m.scale_height();
    const double W = P_sn_m.scale_width();
    const double zero = static_cast<double>(sn_scale_.zero_y);
    auto label = [this](double y, std::int64_t v) {
        P_sn_l.set_current_x(100);
        P_sn_l.set_current_y(y - 60);
        P_sn_l.print(std::to_string(v));
    };
    P_sn_l.set_font_size(9);
    P_sn_l.set_font_bold(false);
    P_sn_m.set_draw_style(ui::DrawStyle::dot);
    if (sn_scale_.step_h > 0) {
        std::int64_t v = 0;
        for (double y = zero; y <= H; y += sn_scale_.step_h, v -= sn_scale_.step) {
            P_sn_m.line(0, y, W, y, ui::colors::gray);
            label(y, v);
        }
        v = 0;
        for (double y = zero; y >= 0; y -= sn_scale_.step_h, v += sn_scale_.step) {
            P_sn_m.line(0, y, W, y, ui::colors::gray);
            label(y, v);
        }
    } else {
        label(zero, 0);  // no spread of nets: the zero line alone
    }
    P_sn_m.set_draw_style(ui::DrawStyle::solid);
    P_sn_m.line(0, zero, W, zero, ui::colors::blue);

    const int b = List1.list_index() + 1;
    if (b >= 1 && b <= kSnBrokers) {
        const auto& net = sn_net[b];
        const double s = sn_scale_.scale;
        for (int d = 2; d <= kSnDays; ++d) {
            const auto n = static_cast<double>(net[d] - net[d - 1]);
            P_sn_m.filled_box(237.0 * d - 177, zero - s * n, 237.0 * d - 10, zero,
                              n < 0 ? ui::colors::dark_green : ui::RGB(250, 180, 60));
        }
        for (int d = 1; d < kSnDays; ++d)
            P_sn_m.line(237.0 * d - 107, zero - s * static_cast<double>(net[d]), 237.0 * d + 130,
                        zero - s * static_cast<double>(net[d + 1]), ui::colors::red);
    } else {
        P_sn_m.line(237.0 - 107, zero, 237.0 * (kSnDays - 1) + 130, zero, ui::colors::red);
    }
    L_mname.set_caption(List1.text());
}

void F_mio_sn::show_bar_info(double x) {
    move_cursor_line(sn_cursor_x);
    const BarAt at = bar_at(x);
    sn_cursor_x = at.line_x;
    move_cursor_line(sn_cursor_x);
    const int b = List1.list_index() + 1;
    if (b < 1 || at.day < 1 || at.day > kSnDays) return;
    show_day(at.day);
    show_broker_day(b, at.day);
}

}  // namespace reports::broker
