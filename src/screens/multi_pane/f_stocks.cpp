#include "screens/multi_pane/f_stocks.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <exception>

#include "common/stock.h"
#include "common/stock_list.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/user_errors.h"
#include "ui/dialogs.h"

namespace screens::multi_pane {

namespace {

// The toolbar's strip above the client area in the window's design.
constexpr double kToolbarH = 420;
constexpr double kClientW = 15210;
constexpr double kClientH = 10635;

struct PaneSize {
    double width, height;
};
// Width and height of the size classes 1..4.
constexpr PaneSize kPaneSizes[] = {{0, 0}, {9000, 5100}, {7600, 5100}, {10160, 7080}, {5070, 3400}};

struct PanePlace {
    double left, top;
    int size_class;
};
struct Layout {
    int count;
    PanePlace place[kMaxPanes];
};
constexpr Layout kLayouts[] = {
    {2, {{3000, 420, 1}, {3000, 5525, 1}}},
    {4, {{0, 420, 2}, {7620, 420, 2}, {0, 5525, 2}, {7620, 5525, 2}}},
    {6, {{0, 420, 3}, {10180, 420, 4}, {10180, 3820, 4}, {0, 7220, 4}, {5090, 7220, 4}, {10180, 7220, 4}}},
    {9,
     {{0, 420, 4},
      {5090, 420, 4},
      {10180, 420, 4},
      {0, 3820, 4},
      {5090, 3820, 4},
      {10180, 3820, 4},
      {0, 7220, 4},
      {5090, 7220, 4},
      {10180, 7220, 4}}},
};

struct ToolButton {
    const char* tip;
    const char* glyph;  // nullptr: a separator
};
constexpr ToolButton kToolButtons[] = {
    {"2分割視窗", "2"}, {"4分割視窗", "4"}, {"6分割視窗", "6"}, {"9分割視窗", "9"},   {"", nullptr},
    {"放大", "+"},      {"縮小", "-"},      {"", nullptr},      {"往前1/2頁", "«"},   {"往前一格", "‹"},
    {"往後一格", "›"},  {"往後1/2頁", "»"}, {"到最後", "最"},   {"", nullptr},        {"日線", "日"},
    {"週線", "週"},     {"月線", "月"},     {"", nullptr},      {"標示線開關", "標"},
};

// A 16 x 16 toolbar picture: the glyph in dark blue on a light tile.
ui::Picture button_picture(const char* glyph) {
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(192, 192, 192, 0));
    QPainter p(&img);
    p.setPen(QColor(0, 0, 96));
    p.setBrush(QColor(235, 240, 250));
    p.drawRect(0, 0, 15, 15);
    QFont f;
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromUtf8(glyph));
    p.end();
    return ui::Picture(img);
}

std::string indexed(const char* name, int i) { return std::string(name) + "(" + std::to_string(i) + ")"; }

}  // namespace

StockPane::StockPane(ui::Form& form, int i)
    : P_w(form, indexed("P_w", i)),
      C_stk(P_w, indexed("C_stk", i), std::string(kNoStock), {60, 60, 675, 315}),
      L_stkname(P_w, indexed("L_stkname", i), "", {900, 120, 675, 255}),
      Leb0(P_w, indexed("Leb0", i), "開", {1620, 120, 195, 195}),
      Leb1(P_w, indexed("Leb1", i), "高", {2340, 120, 195, 195}),
      Leb2(P_w, indexed("Leb2", i), "低", {3060, 120, 195, 195}),
      Leb3(P_w, indexed("Leb3", i), "收", {3780, 120, 195, 195}),
      L_o(P_w, indexed("L_o", i), "100.00", {1800, 120, 555, 195}),
      L_h(P_w, indexed("L_h", i), "100.00", {2520, 120, 555, 195}),
      L_l(P_w, indexed("L_l", i), "100.00", {3240, 120, 555, 195}),
      L_c(P_w, indexed("L_c", i), "100.00", {3960, 120, 555, 195}),
      L_rate(P_w, indexed("L_rate", i), "%", {4560, 120, 435, 195}),
      L_dte(P_w, indexed("L_dte", i), "94/04/21", {900, 420, 795, 195}),
      Leb4(P_w, indexed("Leb4", i), "成交量", {900, 4060, 555, 195}),
      L_q(P_w, indexed("L_q", i), "999999", {1440, 4060, 555, 195}),
      C_cls(P_w, indexed("C_cls", i), "X", {0, 4850, 255, 195}) {
    P_w.set_back_color(ui::colors::white);
    C_stk.set_back_color(ui::colors::yellow);
    C_cls.set_back_color(ui::colors::light_magenta);
    L_stkname.set_fore_color(ui::colors::violet);
    L_stkname.set_font_bold(true);
    for (ui::Label* l : {&Leb0, &Leb1, &Leb2, &Leb3, &Leb4, &L_rate}) l->set_fore_color(ui::colors::dark_gray);
    for (ui::Label* l : {&L_o, &L_h, &L_l, &L_c}) l->set_fore_color(ui::colors::red);
    for (ui::Label* l : {&L_stkname, &Leb0, &Leb1, &Leb2, &Leb3, &Leb4, &L_o, &L_h, &L_l, &L_c, &L_rate})
        l->set_transparent(true);
    L_rate.set_alignment(ui::Align::right);
    L_dte.set_fore_color(ui::colors::rust);
    L_q.set_fore_color(ui::colors::violet);
    for (ui::Label* l : {&L_dte, &L_q}) l->set_back_color(ui::colors::white);
    // The values in a compact size, so that four-digit prices and ROC dates of
    // three-digit years fit their boxes.
    for (ui::Label* l : {&L_o, &L_h, &L_l, &L_c, &L_rate, &L_dte, &L_q}) l->set_font_size(8);
}

std::array<ui::Label*, 12> StockPane::value_labels() {
    return {&Leb0, &Leb1, &Leb2, &Leb3, &Leb4, &L_o, &L_h, &L_l, &L_c, &L_rate, &L_q, &L_dte};
}

F_stocks::F_stocks() : ui::Form("F_stocks", ui::FormKind::document) {
    set_caption("多重分割視窗");
    set_border_style(ui::BorderStyle::fixed_single);

    Toolbar1.set_button_size(16, 16);
    for (const ToolButton& b : kToolButtons) {
        if (b.glyph) Toolbar1.add_button({}, b.tip, button_picture(b.glyph));
        else Toolbar1.add_separator();
    }
    // The toolbar takes its final height once polished: size the client after it.
    window_widget()->ensurePolished();
    set_client_size(kClientW, kClientH - kToolbarH);
    Toolbar1.on_button_click = [this](int index) { Toolbar1_ButtonClick(index); };

    for (int i = 0; i < kMaxPanes; ++i) {
        panes[static_cast<std::size_t>(i)] = std::make_unique<StockPane>(*this, i);
        StockPane& p = pane(i);
        p.C_stk.on_click = [this, i] { C_stk_Click(i); };
        p.C_cls.on_click = [this, i] { C_cls_Click(i); };
        // The read-out line follows the pointer with no button held.
        p.P_w.widget()->setMouseTracking(true);
        p.P_w.on_mouse_move = [this, i](int b, int s, double x, double y) { P_w_MouseMove(i, b, s, x, y); };
        p.P_w.on_mouse_down = [this, i](int b, int s, double x, double y) { P_w_MouseDown(i, b, s, x, y); };
    }
    Timer1.on_tick = [this] { Timer1_Timer(); };
}

void F_stocks::Form_Load() {
    move(0, 0);
    const std::string& slot0 = common::stock_list().stk_list[0];
    cur_code = common::stock_code_of(slot0);
    pane(0).L_stkname.set_caption(common::mid_chars(slot0, 7, 3));
    pane(0).C_stk.set_caption(cur_code.empty() ? std::string(kNoStock) : cur_code);

    end_date.clear();
    if (is_pane_code(cur_code)) {
        try {
            auto user = db::open_db(db::Database::user);
            end_date = newest_stk_date(user, cur_code);
        } catch (const std::exception&) {
            // No day table: the panes have no end date to show.
        }
    }
    newest_date = end_date;

    bar_count = 80;
    pane_count = 2;
    bar_period = 'd';
    readout_on = 0;
    cursor_bar = -80;
    mouse_held = 0;
    pane_split_y = {0, 4050, 4050, 5580, 2725};
    pane_vol_h = {0, 1050, 1050, 1500, 675};
    pane_bars.assign(static_cast<std::size_t>(pane_count), PaneBars{});
    lay_out_panes();
    update_step_buttons();
    if (is_pane_code(cur_code)) load_stk_bars(0);
    Timer1.set_enabled(true);
}

void F_stocks::Timer1_Timer() {
    Timer1.set_enabled(false);
    draw_all_panes();
}

bool F_stocks::takes_part(int i) const {
    const StockPane& p = *panes[static_cast<std::size_t>(i)];
    return p.C_stk.caption() != kNoStock && p.P_w.visible();
}

// ---- Loading and drawing

void F_stocks::clear_pane_bars(int i) {
    if (i < static_cast<int>(pane_bars.size())) pane_bars[static_cast<std::size_t>(i)] = PaneBars{};
}

void F_stocks::load_stk_bars(int p) {
    // A pane never keeps bars of an earlier stock or period: a read that
    // finds no row leaves it empty.
    clear_pane_bars(p);
    if (p >= static_cast<int>(pane_bars.size()) || !is_pane_code(cur_code)) return;
    try {
        auto user = db::open_db(db::Database::user);
        pane_bars[static_cast<std::size_t>(p)] = read_pane_bars(user, cur_code, end_date, bar_period);
    } catch (const std::exception&) {
        // A code without a day table, or an unreadable database: the pane stays empty.
    }
}

void F_stocks::draw_pane(int p) {
    StockPane& sp = pane(p);
    if (sp.C_stk.caption() == kNoStock) {
        set_labels_visible(p, false);
        return;
    }
    static const PaneBars kNone{};
    const PaneBars& bars = p < static_cast<int>(pane_bars.size()) ? pane_bars[static_cast<std::size_t>(p)] : kNone;
    const PaneScale sc = pane_scale(bars, bar_count, sp.P_w.scale_width(), split_of(p), vol_h_of(p));
    bar_pitch[static_cast<std::size_t>(p)] = sc.pitch;
    draw_pane_chart(sp.P_w, bars, sc, bar_count, vol_h_of(p));
}

void F_stocks::lay_out_panes() {
    const Layout* layout = &kLayouts[0];
    for (const Layout& l : kLayouts)
        if (l.count == pane_count) layout = &l;
    for (int i = 0; i < kMaxPanes; ++i) {
        StockPane& p = pane(i);
        const bool shown = i < layout->count;
        p.P_w.set_visible(shown);
        if (!shown) continue;
        const PanePlace& at = layout->place[i];
        const PaneSize& size = kPaneSizes[at.size_class];
        pane_size[static_cast<std::size_t>(i)] = at.size_class;
        p.P_w.move(at.left, at.top - kToolbarH, size.width, size.height);
    }
}

void F_stocks::draw_all_panes() {
    lay_out_panes();
    for (int i = 0; i < kMaxPanes; ++i) {
        StockPane& p = pane(i);
        // Pane 0 always shows the stock it opened on; it has no file.
        const std::string file_code =
            i >= 1 ? read_pane_file(i).value_or(std::string(kNoStock)) : std::string(kNoStock);
        if (p.P_w.visible()) {
            draw_pane_frame(p.P_w, split_of(i));
            cur_code = p.C_stk.caption();
            if (file_code != kNoStock) {
                cur_code = file_code;
                p.C_stk.set_caption(file_code);
            }
            if (!is_pane_code(cur_code)) {
                set_labels_visible(i, false);
                clear_pane_bars(i);
            } else {
                p.Leb4.set_top(split_of(i) + 10);
                p.L_q.set_top(split_of(i) + 10);
                load_stk_bars(i);
                draw_pane(i);
            }
        }
        p.C_cls.set_top(p.P_w.height() - 250);
    }
    show_pane_quotes();
}

void F_stocks::redraw_panes() {
    for (int i = 0; i < kMaxPanes; ++i) {
        StockPane& p = pane(i);
        if (!p.P_w.visible()) continue;
        draw_pane_frame(p.P_w, split_of(i));
        cur_code = p.C_stk.caption();
        if (is_pane_code(cur_code)) draw_pane(i);
    }
}

void F_stocks::reload_panes() {
    for (int i = 0; i < kMaxPanes; ++i) {
        StockPane& p = pane(i);
        if (!p.P_w.visible()) continue;
        draw_pane_frame(p.P_w, split_of(i));
        cur_code = p.C_stk.caption();
        if (is_pane_code(cur_code)) {
            load_stk_bars(i);
            draw_pane(i);
        } else {
            set_labels_visible(i, false);
            clear_pane_bars(i);
        }
    }
}

// ---- Value labels and the read-out line

void F_stocks::set_labels_visible(int i, bool on) {
    for (ui::Label* l : pane(i).value_labels()) l->set_visible(on);
}

void F_stocks::fill_labels(int i, int s) {
    StockPane& p = pane(i);
    const bool has_bars = i < static_cast<int>(pane_bars.size());
    if (!has_bars || !pane_bars[static_cast<std::size_t>(i)].holds(s)) {
        for (ui::Label* l : {&p.L_o, &p.L_h, &p.L_l, &p.L_c, &p.L_rate, &p.L_q, &p.L_dte}) l->set_caption("");
        return;
    }
    const BarQuote q = bar_quote(pane_bars[static_cast<std::size_t>(i)], s);
    p.L_o.set_caption(q.open);
    p.L_o.set_fore_color(q.open_color);
    p.L_h.set_caption(q.high);
    p.L_h.set_fore_color(q.high_color);
    p.L_l.set_caption(q.low);
    p.L_l.set_fore_color(q.low_color);
    p.L_c.set_caption(q.close);
    p.L_c.set_fore_color(q.close_color);
    p.L_rate.set_caption(q.rate);
    p.L_rate.set_fore_color(q.close_color);
    p.L_q.set_caption(q.volume);
    p.L_dte.set_caption(q.date);
}

void F_stocks::show_pane_quotes() {
    if (mouse_held == -1) return;
    for (int i = 0; i < kMaxPanes; ++i) {
        if (!takes_part(i)) continue;
        pane(i).L_stkname.set_caption(common::left_chars(stock_name(pane(i).C_stk.caption()), 3));
        fill_labels(i, kPaneSlots);
    }
}

void F_stocks::draw_readout_line(int i, int k) {
    // No line stands left of the first bar (-80 is "none").
    const double pitch = bar_pitch[static_cast<std::size_t>(i)];
    if (k < 1 || pitch <= 0) return;
    ui::Canvas& c = pane(i).P_w;
    const double x = kScaleRight + (k - 0.5) * pitch;
    c.set_draw_mode(ui::DrawMode::xor_pen);
    c.line(x, kHeaderBottom + 1, x, c.scale_height(), ui::colors::white);
    c.set_draw_mode(ui::DrawMode::copy_pen);
}

void F_stocks::show_bar_info(int k) {
    if (mouse_held == -1 || k < 1) return;
    for (int i = 0; i < kMaxPanes; ++i) {
        if (!takes_part(i)) continue;
        draw_readout_line(i, cursor_bar);
        draw_readout_line(i, k);
        const int s = kPaneSlots - bar_count + k;
        if (i < static_cast<int>(pane_bars.size()) && pane_bars[static_cast<std::size_t>(i)].holds(s))
            fill_labels(i, s);
    }
    cursor_bar = k;
}

void F_stocks::P_w_MouseMove(int i, int, int, double x, double y) {
    if (!takes_part(i) || readout_on != -1) return;
    if (!(x > kScaleRight && y > kHeaderBottom && y < split_of(i))) return;
    const double pitch = bar_pitch[static_cast<std::size_t>(i)];
    if (pitch <= 0) return;
    mouse_bar = std::min(static_cast<int>((x - kScaleRight) / pitch) + 1, bar_count);
    show_bar_info(mouse_bar);
}

void F_stocks::P_w_MouseDown(int, int button, int, double, double) {
    mouse_held = button == ui::mouse_left && readout_on == -1 ? -1 : 0;
}

void F_stocks::reset_readout() {
    cursor_bar = -80;
    mouse_held = 0;
    show_pane_quotes();
}

// ---- Commands

void F_stocks::set_pane_count(int n) {
    if (pane_count == n) return;
    pane_count = n;
    pane_bars.assign(static_cast<std::size_t>(n), PaneBars{});
    draw_all_panes();
    reset_readout();
}

void F_stocks::set_period(char period) {
    if (bar_period == period) return;
    bar_period = period;
    reload_panes();
    reset_readout();
}

void F_stocks::update_step_buttons() {
    for (int b : {tb_back_half, tb_back_one, tb_fwd_one, tb_fwd_half})
        Toolbar1.button(b).set_enabled(!end_date.empty());
}

void F_stocks::step_bars(int n, bool back) {
    if (end_date.empty()) return;
    try {
        auto user = db::open_db(db::Database::user);
        end_date = step_end_date(user, end_date, n, bar_period, back);
    } catch (const std::exception& e) {
        ui::message_box("交易日曆讀取失敗：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "注意");
    }
}

void F_stocks::step_bars_back(int n) { step_bars(n, true); }

void F_stocks::step_bars_fwd(int n) { step_bars(n, false); }

void F_stocks::Toolbar1_ButtonClick(int index) {
    switch (index) {
    case tb_two: set_pane_count(2); break;
    case tb_four: set_pane_count(4); break;
    case tb_six: set_pane_count(6); break;
    case tb_nine: set_pane_count(9); break;
    case tb_zoom_in:
    case tb_zoom_out:
        bar_count = index == tb_zoom_in ? std::max(20, bar_count - 20) : std::min(kPaneSlots, bar_count + 20);
        redraw_panes();
        reset_readout();
        break;
    case tb_back_half:
    case tb_back_one:
    case tb_fwd_one:
    case tb_fwd_half: {
        if (end_date.empty()) break;
        const int n = index == tb_back_one || index == tb_fwd_one ? 1 : bar_count / 2;
        if (index == tb_back_half || index == tb_back_one) step_bars_back(n);
        else step_bars_fwd(n);
        reload_panes();
        reset_readout();
        break;
    }
    case tb_latest:
        end_date = newest_date;
        reload_panes();
        reset_readout();
        break;
    case tb_day: set_period('d'); break;
    case tb_week: set_period('w'); break;
    case tb_month: set_period('m'); break;
    case tb_readout:
        if (readout_on == -1) {
            for (int i = 0; i < kMaxPanes; ++i)
                if (takes_part(i)) draw_readout_line(i, cursor_bar);
            readout_on = 0;
            reset_readout();
        } else {
            readout_on = -1;
        }
        break;
    default: break;
    }
}

void F_stocks::C_stk_Click(int i) {
    std::string& slot0 = common::stock_list().stk_list[0];
    const std::string kept = slot0;
    slot0.clear();
    ui::show_form_modal("F_keyin_stk");
    const std::string chosen = common::stock_list().stk_list[0];
    if (!chosen.empty()) {
        StockPane& p = pane(i);
        p.C_stk.set_caption(common::stock_code_of(chosen));
        p.L_stkname.set_caption(common::mid_chars(chosen, 7, 3));
        draw_pane_frame(p.P_w, split_of(i));
        cur_code = p.C_stk.caption();
        const bool valid = is_pane_code(cur_code);
        if (valid) {
            load_stk_bars(i);
            draw_pane(i);
            if (i >= 1) {
                try {
                    write_pane_file(i, cur_code);
                } catch (const std::exception& e) {
                    ui::message_box("無法儲存分割視窗的股票：" + db::logged_message(e), ui::Buttons::ok,
                                    ui::Icon::exclamation, "注意");
                }
            }
        } else {
            clear_pane_bars(i);
        }

        if (readout_on == 0) {
            show_pane_quotes();
        } else {
            draw_readout_line(i, cursor_bar);
            if (mouse_held == 0) {
                show_bar_info(mouse_bar);
            } else {
                // The line is frozen: this pane alone shows the frozen bar.
                const int s = kPaneSlots - bar_count + cursor_bar;
                if (cursor_bar >= 1 && i < static_cast<int>(pane_bars.size()) &&
                    pane_bars[static_cast<std::size_t>(i)].holds(s))
                    fill_labels(i, s);
            }
        }
        p.Leb4.set_top(split_of(i) + 10);
        p.L_q.set_top(split_of(i) + 10);
        set_labels_visible(i, valid);
    }
    common::stock_list().stk_list[0] = kept;
}

void F_stocks::C_cls_Click(int i) {
    StockPane& p = pane(i);
    draw_pane_frame(p.P_w, split_of(i));
    p.C_stk.set_caption(std::string(kNoStock));
    p.L_stkname.set_caption("");
    set_labels_visible(i, false);
    if (i >= 1 && !delete_pane_file(i))
        ui::message_box("無法刪除分割視窗設定檔：" + pane_file(i), ui::Buttons::ok, ui::Icon::exclamation, "注意");
}

}  // namespace screens::multi_pane
