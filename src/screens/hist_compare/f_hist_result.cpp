#include "screens/hist_compare/f_hist_result.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/shell_state.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "data/db/databases.h"
#include "data/db/user_errors.h"
#include "ui/dialogs.h"
#include "ui/timer.h"
#include "ui/palette.h"

namespace screens::hist {

namespace {

constexpr const char* kEndLine = "-------End-------";
constexpr int kChartDays = 80;

// Halves to the even whole number.
double nearest(double x) { return common::round_even(x); }

// A candle: the shadow from low to high through the body's middle, then the
// body from open to close.
template <class Y>
void candle(ui::Canvas& c, double x, double b, const IndexDay& d, Y y, ui::Color shadow, ui::Color body) {
    c.line(x + b / 2, y(d.low), x + b / 2, y(d.high), shadow);
    c.filled_box(x, y(d.open), x + b, y(d.close), body);
}

}  // namespace

F_hist_result::F_hist_result() : ui::Form("F_hist_result", ui::FormKind::document) {
    set_caption("大盤歷史線形比對");
    set_client_size(10440, 8955);
    const ui::FontSpec font{"新細明體", 9};
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &Command4, &Label1,  &L_dte0, &Label2,   &L_dte1,  &Label3,  &L_knum,   &Label4, &T_dur0,
             &Label6,   &T_dur1,  &Frame1, &Option1,  &Option2, &Option3, &Command3, &Label5, &L_ans_num,
             &Label7,   &Label8,  &Label9, &Label10,  &L_31,    &L_32,    &Command1, &List1,  &Command2,
             &P_samp,   &C_start, &L_dur,  &P_main_l, &P_mid,   &P_qty_l, &P_main_m, &P_qty_m})
        c->set_font(font);
    for (auto* row : {&L_next_up, &L_next_down, &L_3day_up, &L_3day_down})
        for (ui::Label& l : *row) l.set_font(font);
    T_dur0.set_text("800101");
    Option1.set_value(true);
    L_ans_num.set_fore_color(ui::colors::red);
    for (auto* row : {&L_next_up, &L_3day_up})
        for (ui::Label& l : *row) l.set_fore_color(ui::colors::red);
    for (auto* row : {&L_next_down, &L_3day_down})
        for (ui::Label& l : *row) l.set_fore_color(ui::colors::dark_green);
    P_samp.set_back_color(ui::colors::white);
    P_top.set_back_color(ui::colors::deep_blue);
    L_dur.set_transparent(true);
    L_dur.set_fore_color(ui::colors::white);
    L_dur.set_alignment(ui::Align::center);
    P_main_l.set_back_color(ui::day_chart::price_scale);
    P_main_m.set_back_color(ui::colors::black);
    Picture5.set_back_color(ui::day_chart::corner);
    P_mid.set_back_color(ui::day_chart::month_strip);
    P_qty_l.set_back_color(ui::day_chart::volume_scale);
    P_qty_m.set_back_color(ui::colors::white);
    Label11.set_font({"新細明體", 15.75, true});
    Label11.set_fore_color(ui::colors::medium_green);
    Label11.set_transparent(true);
    Label11.set_word_wrap(true);
    C_start.on_click = [this] { C_start_Click(); };
    List1.on_click = [this] { List1_Click(); };
}

std::array<ui::Label, 4> F_hist_result::counter_row(const std::string& name, double top) {
    // Label 0 left of the scale, labels 1 to 3 under its three sections.
    return {ui::Label{*this, name + "(0)", "", {3780, top, 720, 255}},
            ui::Label{*this, name + "(1)", "", {4500, top, 660, 255}},
            ui::Label{*this, name + "(2)", "", {5160, top, 660, 255}},
            ui::Label{*this, name + "(3)", "", {5820, top, 660, 255}}};
}

void F_hist_result::Form_Load() {
    take_marked_range();
    try {
        auto user = db::open_db(db::Database::user);
        if (const auto newest = db::newest_day_table_date(user)) T_dur1.set_text(*newest);
    } catch (const std::exception& e) {
        ui::message_box("無法讀取交易日曆：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "注意");
    }
    code_sample_bars();
    draw_sample_bars();
}

void F_hist_result::Form_Activate() {
    // The chart marked another range while the window was open: the search
    // compares the range it shows and draws.
    const app::ShellState& s = app::shell();
    if (s.range_dates == sample_dates && s.range_bars == sample_bars) return;
    take_marked_range();
    code_sample_bars();
    draw_sample_bars();
}

void F_hist_result::take_marked_range() {
    const app::ShellState& s = app::shell();
    sample_dates = s.range_dates;
    sample_bars = s.range_bars;
    L_dte0.set_caption(sample_dates[0]);
    L_dte1.set_caption(sample_dates[1]);
    L_knum.set_caption(std::to_string(sample_bars));
}

void F_hist_result::code_sample_bars() {
    try {
        auto user = db::open_db(db::Database::user);
        sample = hist::code_sample_bars(
            read_index_days(user, common::trim(sample_dates[0]), common::trim(sample_dates[1]), kMaxSampleBars));
    } catch (const std::exception& e) {
        sample = Sample{};
        ui::message_box("無法讀取加權指數資料：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation,
                        "注意");
    }
}

void F_hist_result::C_start_Click() {
    C_start.set_enabled(false);
    List1.clear();
    ui::do_events();
    HistSearch q;
    q.sample = sample.codes;
    q.bars = std::clamp(sample_bars, 1, kMaxSampleBars);
    q.sample_first = sample_dates[0];
    q.from = T_dur0.text();
    q.to = T_dur1.text();
    q.tolerance = Option1.value() ? 0 : Option2.value() ? 1 : 2;
    HistResult r;
    try {
        auto comb = db::open_db(db::Database::comb);
        auto user = db::open_db(db::Database::user);
        r = search_history(comb, user, q);
    } catch (const std::exception& e) {
        ui::message_box("比對失敗：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation, "注意");
        C_start.set_enabled(true);
        return;
    }
    hit_periods.clear();
    for (const HistHit& h : r.hits) {
        List1.add_item(h.first + "- " + h.last);
        hit_periods.push_back(h.first + h.last);
    }
    List1.add_item(kEndLine);
    if (!r.hits.empty()) List1.set_list_index(0);
    L_ans_num.set_caption(std::to_string(r.hits.size()));
    show_counts(r);
    C_start.set_enabled(true);
    if (r.capped)
        ui::message_box("比對成功超過 " + std::to_string(kMaxHits) + " 筆，只列出前 " + std::to_string(kMaxHits) +
                            " 筆，請縮短比對期間。",
                        ui::Buttons::ok, ui::Icon::exclamation, "注意");
}

void F_hist_result::show_counts(const HistResult& r) {
    const int matches = static_cast<int>(r.hits.size());
    std::array<std::array<ui::Label, 4>*, 4> rows{&L_next_up, &L_next_down, &L_3day_up, &L_3day_down};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        auto& labels = *rows[row];
        const auto& counts = r.counts[row];
        labels[0].set_caption(share_text(counts[0], matches));
        for (std::size_t k = 1; k < 4; ++k) labels[k].set_caption(counts[k] >= 1 ? std::to_string(counts[k]) : "");
    }
}

void F_hist_result::List1_Click() {
    const int i = List1.list_index();
    if (i < 0 || i >= List1.list_count() - 1 || i >= static_cast<int>(hit_periods.size())) return;
    sel_period = hit_periods[static_cast<std::size_t>(i)];
    L_dur.set_caption(sel_period.substr(0, 6) + " - " + sel_period.substr(6, 6));
    draw_hit_chart();
}

void F_hist_result::draw_sample_bars() {
    ui::Canvas& c = P_samp;
    c.cls();
    const int n = std::min<int>(static_cast<int>(sample.bars.size()), kMaxSampleBars);
    if (n == 0) return;
    const double H = c.scale_height(), W = c.scale_width();
    // A flat sample still gets a scale of 1 point.
    const double range = std::max<double>(sample.high - sample.low, 1);
    const double base = sample.low - 0.075 * range;
    const double scale = H / (1.15 * range);
    auto y = [&](double p) { return H - (p - base) * scale; };
    double pitch = (W - 150) / n, margin = 100;
    if (pitch > 200) {
        pitch = 200;
        margin = nearest((W - 200.0 * n) / 2);
    }
    const double b = 0.7 * pitch;

    c.set_draw_style(ui::DrawStyle::dot);
    c.set_fore_color(ui::colors::gray);
    const double step = nearest(50 * scale);
    if (step >= 1) {
        int k = 0;
        for (double v = 0; v <= nearest(H); v += step, ++k) {
            c.line(0, H - v - 100, W, H - v - 100, ui::colors::gray);
            c.print_at(0, H - v - 220, " " + std::to_string(50 * k) + " ", ui::colors::gray);
        }
    }
    c.set_draw_style(ui::DrawStyle::solid);
    c.set_draw_width(2);
    for (int i = 0; i < n; ++i) {
        const IndexDay& d = sample.bars[static_cast<std::size_t>(i)];
        const ui::Color colour = d.close > d.open    ? ui::colors::red
                                 : d.close == d.open ? ui::colors::deep_blue
                                                     : ui::RGB(0, 160, 0);
        candle(c, nearest(i * pitch + margin), b, d, y, colour, colour);
    }
    c.set_draw_width(1);
}

void F_hist_result::draw_hit_chart() {
    for (ui::Canvas* c : {&P_main_m, &P_main_l, &P_top, &P_mid, &P_qty_m, &P_qty_l}) c->cls();
    if (sel_period.size() < 12) return;
    const std::string first = sel_period.substr(0, 6), last = sel_period.substr(6, 6);
    std::vector<IndexDay> days;
    try {
        auto user = db::open_db(db::Database::user);
        days = read_index_days_from(user, chart_start_key(first), kChartDays);
    } catch (const std::exception& e) {
        ui::message_box("無法讀取加權指數資料：" + db::logged_message(e), ui::Buttons::ok, ui::Icon::exclamation,
                        "注意");
        return;
    }
    if (days.empty()) return;
    float high = days[0].high, low = days[0].low;
    double top_qty = days[0].qty, low_qty = days[0].qty;
    for (const IndexDay& d : days) {
        high = std::max(high, d.high);
        low = std::min(low, d.low);
        top_qty = std::max(top_qty, d.qty);
        low_qty = std::min(low_qty, d.qty);
    }
    ui::Canvas& m = P_main_m;
    const double H = m.scale_height(), W = m.scale_width();
    // A flat period or one without volume still gets a scale.
    const double range = std::max<double>(high - low, 1);
    const double base = low - 0.075 * range;
    const double scale = H / (1.15 * range);
    auto y = [&](double p) { return H - (p - base) * scale; };
    const double pitch = std::min((W - 150) / kChartDays, 400.0);
    const double b = 0.7 * pitch;
    const double QH = P_qty_m.scale_height();
    const double qty_scale = QH / (1.15 * std::max(top_qty, 1.0));

    // Price grid and its labels.
    m.set_draw_style(ui::DrawStyle::dot);
    m.set_fore_color(ui::colors::gray);
    const int g = price_grid_step(range);
    for (double v = nearest(std::floor(base / g) * g); v <= nearest(1.1 * range + base); v += g) {
        const double gy = H - (v - base) * scale;
        m.line(0, gy, 9495, gy, ui::colors::gray);
        P_main_l.print_at(250, gy - 100, common::format_number(v, "####0"), ui::colors::black);
    }
    m.set_draw_style(ui::DrawStyle::solid);

    // Volume grid, its labels and the base line.
    const double u = volume_grid_step(std::floor((top_qty - low_qty) / 2));
    if (u > 0) {
        for (double v = u; v <= top_qty; v += u) {
            P_qty_m.line(0, QH - v * qty_scale - 120, P_qty_m.scale_width(), QH - v * qty_scale - 120,
                         ui::colors::silver);
            P_qty_l.print_at(350, QH - v * qty_scale - 170, common::format_number(v, "###0"), ui::colors::black);
        }
    }
    P_qty_m.line(0, QH - 120, P_qty_m.scale_width(), QH - 120, ui::colors::black);

    m.set_draw_width(2);
    std::string month = days[0].date.substr(0, 4);
    for (std::size_t n = 0; n < days.size(); ++n) {
        const IndexDay& d = days[n];
        const double x = nearest(static_cast<double>(n) * pitch + 50);
        const std::string bar_month = d.date.substr(0, 4);
        if (bar_month != month) {
            P_mid.print_at(x - 200, 10, bar_month, ui::colors::black);
            m.line(x - 30, 0, x - 30, H, ui::colors::dim_gray);
        }
        if (d.date >= first && d.date <= last) m.filled_box(x, 0, x + pitch, H, ui::colors::gray);
        ui::Color shadow, body, volume;
        if (d.close > d.open) shadow = body = volume = ui::colors::red;
        else if (d.close < d.open) {
            shadow = body = ui::market::fall;
            volume = ui::colors::dark_green;
        } else {
            shadow = ui::colors::deep_blue;
            body = ui::market::flat_body;
            volume = ui::colors::gray;
        }
        candle(m, x, b, d, y, shadow, body);
        P_qty_m.filled_box(x, QH - d.qty * qty_scale - 120, x + b, QH - 120, volume);
        month = bar_month;
    }
    m.set_draw_width(1);
}

void register_hist_result() {
    if (!ui::is_form_registered("F_hist_result")) ui::register_form<F_hist_result>("F_hist_result");
}

}  // namespace screens::hist
