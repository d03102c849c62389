#include "screens/quick_view/f_fast_show.h"

#include <string>

#include "common/dialog_protocol.h"
#include "common/dates.h"
#include "common/format.h"
#include "common/strings.h"
#include "indicators/single.h"
#include "ui/palette.h"

namespace screens::quick_view {

namespace {

constexpr ui::Color kLevelText = ui::RGB(204, 95, 220);
constexpr double kMargin = 450;     // the label margin left of the bars
constexpr double kVolumeBase = 80;  // volume bars stand this far above the bottom

ui::Color against(double value, double reference) {
    return value > reference ? ui::colors::red : value < reference ? ui::colors::dark_green : ui::colors::deep_blue;
}

}  // namespace

bool open_quick_view(const std::string& stock_cell, const std::string& list_date) {
    common::DialogVars& dv = common::dialog_vars();
    if (!dv.quick_view_on) return false;
    if (common::char_count(common::trim(common::left_chars(stock_cell, 5))) != 4) return false;
    dv.quick_view_stk = stock_cell;
    std::string digits = list_date;
    std::erase(digits, '/');
    dv.quick_view_date = digits.size() == 7 ? common::picked_to_date_key(digits).value_or(digits) : digits;
    ui::show_form("F_fast_show");
    return true;
}

F_fast_show::F_fast_show() : ui::Form("F_fast_show") {
    set_caption("個股速覽");
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(6885, 4485);
    set_back_color(ui::colors::white);
    const ui::FontSpec font{"新細明體", 9.75, true};
    for (ui::Label* l :
         {&L_stk, &L_date, &Label_o, &L_o, &Label_h, &L_h, &Label_l, &L_l, &Label_c, &L_c, &Label_diff, &L_diff}) {
        l->set_font(font);
        l->set_back_color(ui::colors::white);
        l->set_fore_color(ui::colors::deep_blue);
    }
    for (ui::Label* l : {&Label_o, &Label_h, &Label_l, &Label_c, &Label_diff}) l->set_fore_color(ui::colors::dark_gray);
    L_stk.set_font({"新細明體", 11.25, true});
    L_stk.set_fore_color(ui::colors::red);
    P_main.set_back_color(ui::colors::white);
    P_main.set_fore_color(ui::colors::black);
}

void F_fast_show::Form_Load() {
    center_on_screen();
    const common::DialogVars& dv = common::dialog_vars();
    view = build_quick_view(dv.quick_view_stk, dv.quick_view_date, P_main.scale_width(), P_main.scale_height());
    L_stk.set_caption(dv.quick_view_stk);
    show_labels();
    if (view.bars_read) draw_chart();
}

void F_fast_show::show_labels() {
    L_date.set_caption(view.date_text);
    if (!view.reference) return;
    const ReferenceBar& ref = *view.reference;
    const std::pair<ui::Label*, double> prices[] = {
        {&L_o, ref.open}, {&L_h, ref.high}, {&L_l, ref.low}, {&L_c, ref.close}};
    for (const auto& [label, value] : prices) {
        label->set_caption(common::number_text(value));
        label->set_fore_color(against(value, ref.previous_close));
    }
    L_diff.set_caption((ref.change > 0 ? "+" : "") + common::number_text(ref.change));
    L_diff.set_fore_color(against(ref.change, 0));
}

void F_fast_show::draw_chart() {
    ui::Canvas& c = P_main;
    const QuickView& q = view;
    const double W = c.scale_width(), H = c.scale_height();
    const auto y = [&](double price) { return q.y(price, H); };

    c.line(kMargin, 0, kMargin, H, ui::colors::black);
    if (!q.reference) return;
    c.line(kMargin + 1, y(q.r), W, y(q.r), ui::colors::red);

    // Levels every 5 % of the reference close: above it from 5 % to 50 %, below from -50 % to -5 %.
    c.set_draw_style(ui::DrawStyle::dot);
    const auto levels = [&](double from, double to, int label) {
        const float step = ind::single(q.r * 0.05);
        const float last = ind::single(to);
        for (float j = ind::single(from); j <= last; j = ind::single(double(j) + step), label += 5) {
            c.line(kMargin + 1, y(j), W, y(j), ui::colors::silver);
            c.pset(20, y(j) - 50, kLevelText);
            c.print_at(20, y(j) - 50, std::to_string(label) + "%", kLevelText);
        }
    };
    // A reference close of 0 or less gives no step between levels.
    if (q.r > 0) {
        levels(q.r * 1.05, q.r * 1.5 + 0.1, 5);
        levels(q.r * 0.5, q.r * 0.95 + 0.1, -50);
    }
    c.set_draw_style(ui::DrawStyle::solid);

    for (int i = 1; i <= kQuickSlots; ++i) {
        const QuickBar& bar = q.bars[i];
        const double x = (i - 1) * double(q.s) + q.s / 2.0 + kMargin;
        if (q.asked_date != 0 && bar.date == q.asked_date) c.filled_box(x, 0, x + q.b, H, ui::colors::light_gray);
        c.filled_box(x, H - bar.volume * double(q.v) - kVolumeBase, x + q.b, H - kVolumeBase, ui::market::volume);
        const ui::Color colour = bar.close > bar.open    ? ui::market::rise
                                 : bar.close == bar.open ? ui::colors::gray
                                                         : ui::market::fall;
        c.filled_box(x, y(bar.close), x + q.b, y(bar.open), colour);
        c.filled_box(x + q.b / 2.0 - 2, y(bar.high), x + q.b / 2.0 + 2, y(bar.low), colour);
    }
}

}  // namespace screens::quick_view
