#include "strategy/platform/f_fig.h"

#include <cmath>

#include "common/format.h"
#include "common/strings.h"
#include "strategy/platform/platform_window.h"
#include "strategy/platform/profit_chart.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace strategy::platform {

namespace {

constexpr ui::Color kAxis = ui::RGB(48, 48, 48);
constexpr ui::Color kGrid = ui::colors::medium_gray;
constexpr ui::Color kBelowZero = ui::RGB(160, 0, 0);
constexpr ui::Color kCurve = ui::RGB(0, 80, 160);
constexpr std::size_t kLabelChars = 18;

// Text at a place, in a colour: the place is set by a white point there.
void print_at(ui::Canvas& p, double x, double y, const std::string& text, ui::Color c, bool bold = false) {
    p.pset(x, y, ui::colors::white);
    p.set_current_x(x);
    p.set_current_y(y);
    p.set_font_bold(bold);
    p.set_fore_color(c);
    p.print(text);
    p.set_font_bold(false);
    p.set_fore_color(kAxis);
}

std::string value_label(double v) {
    const std::string text = common::format_number(v, "###,###,##0.00");
    const std::size_t chars = common::char_count(text);
    return chars < kLabelChars ? std::string(kLabelChars - chars, ' ') + text : text;
}

}  // namespace

F_fig::F_fig() : ui::Form("F_fig") {
    set_caption("回測績效走勢圖");
    set_border_style(ui::BorderStyle::fixed_single);
    set_client_size(11295, 7455);
    P_m.set_back_color(ui::colors::window_background);
    P_m.set_auto_redraw(true);
    Timer1.on_tick = [this] { Timer1_Timer(); };
    C_print.on_click = [this] { C_print_Click(); };
}

void F_fig::Form_Load() { center_on_screen(); }

void F_fig::Timer1_Timer() {
    Timer1.set_interval(0);
    if (!own_trades_) {
        trades_.clear();
        if (auto* w = dynamic_cast<Multi6Platform*>(ui::find_form("F_multi6"))) trades_ = w->trade_list.trades;
    }
    if (trades_.size() <= 1) {
        ui::message_box("無回測資料");
        unload();
        return;
    }
    draw(trades_);
}

void F_fig::draw(const std::vector<Trade>& trades) {
    const ProfitCurve curve = profit_curve(trades);
    const ProfitScale s = profit_scale(curve);
    const auto y_of = [&](double v) { return plot::bottom - (v - s.bottom) * s.yscale; };
    const auto x_of = [&](double t) { return plot::left + t * s.xscale; };

    P_m.cls();
    P_m.set_fore_color(kAxis);
    P_m.set_draw_width(2);
    P_m.line(plot::left, plot::top, plot::left, plot::bottom, kAxis);
    P_m.line(plot::left, plot::bottom, plot::right, plot::bottom, kAxis);

    // Horizontal grid: from 0 down to the bottom, then from 0 up to the top;
    // a pass whose 0 lies outside the plot starts at its first step inside.
    const auto grid_row = [&](double v, ui::Color label) {
        const double y = y_of(v);
        P_m.set_draw_width(2);
        P_m.line(1460, y, 1540, y, kAxis);
        P_m.set_draw_width(1);
        P_m.set_draw_style(ui::DrawStyle::dot);
        P_m.line(1540, y, plot::right, y, kGrid);
        P_m.set_draw_style(ui::DrawStyle::solid);
        print_at(P_m, 0, y - 80, value_label(v), label, true);
    };
    const double first_down = s.top >= 0 ? 0 : std::floor(s.top / s.vstep) * s.vstep;
    for (double v = first_down; v >= s.bottom; v -= s.vstep) grid_row(v, kBelowZero);
    const double first_up = s.bottom <= 0 ? 0 : std::ceil(s.bottom / s.vstep) * s.vstep;
    for (double v = first_up; v <= s.top; v += s.vstep) grid_row(v, kAxis);

    // Vertical grid and trade numbers.
    for (double t = 0; t <= s.k; t += s.hstep) {
        const double x = x_of(t);
        P_m.set_draw_width(2);
        P_m.line(x, 6460, x, 6540, kAxis);
        P_m.set_draw_width(1);
        P_m.set_draw_style(ui::DrawStyle::dot);
        P_m.line(x, plot::top, x, 6460, kGrid);
        P_m.set_draw_style(ui::DrawStyle::solid);
        print_at(P_m, x - 100, 6700, common::format_number(t, "###,##0"), ui::colors::deep_green);
    }
    print_at(P_m, 550, 120, "(績效金額)", kAxis);
    print_at(P_m, 10000, 7000, "(交易次數)", ui::colors::deep_green);

    // The curve and its new highs.
    P_m.set_draw_width(1);
    double px = x_of(1), py = y_of(curve.points[0]);
    for (std::size_t i = 0; i < curve.points.size(); ++i) {
        const double x = x_of(static_cast<double>(i + 1)), y = y_of(curve.points[i]);
        P_m.line(px, py, x, y, kCurve);
        if (curve.new_high[i]) P_m.filled_box(x - 20, y - 20, x + 20, y + 20, ui::colors::violet);
        px = x, py = y;
    }
}

void F_fig::C_print_Click() {
    P_m.set_auto_redraw(false);
    std::string why;
    const bool printed = ui::print_canvas(P_m, &why);
    P_m.set_auto_redraw(true);
    // Not printed at the user's own answer: nothing to say.
    if (!printed && !why.empty()) ui::message_box("列印失敗!!\n" + why);
}

void register_profit_chart() {
    if (!ui::is_form_registered("F_fig")) ui::register_form<F_fig>("F_fig");
}

}  // namespace strategy::platform
