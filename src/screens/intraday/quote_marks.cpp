#include "screens/intraday/quote_marks.h"

#include <cmath>

#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/palette.h"

namespace screens::intraday {

bool at_price(float value, float price) { return std::abs(double(value) - price) < 0.005; }

ui::Color move_color(float value, float ref) {
    if (value > ref) return ui::colors::red;
    if (value < ref) return ui::colors::pine_green;
    return ui::colors::black;
}

void show_price_label(ui::Label& label, const std::string& text, float value, float ref, float limit_up,
                      float limit_down) {
    label.set_caption(text);
    label.set_back_color(ui::colors::white);
    if (value > 0 && limit_up > 0 && at_price(value, limit_up)) {
        label.set_back_color(ui::colors::red);
        label.set_fore_color(ui::colors::white);
    } else if (value > 0 && limit_down > 0 && at_price(value, limit_down)) {
        label.set_back_color(ui::colors::pine_green);
        label.set_fore_color(ui::colors::white);
    } else {
        label.set_fore_color(move_color(value, ref));
    }
}

void show_price_cell(ui::Grid& g, int row, int col, float price, ui::Color fore, float limit_up, float limit_down) {
    g.set_cell_fore_color(row, col, fore);
    if (at_price(price, limit_down)) {
        g.set_cell_back_color(row, col, ui::colors::pine_green);
        g.set_cell_fore_color(row, col, ui::colors::white);
    } else if (at_price(price, limit_up)) {
        g.set_cell_back_color(row, col, ui::colors::red);
        g.set_cell_fore_color(row, col, ui::colors::white);
    }
}

std::string time_text(std::string_view s) {
    if (s.size() < 6) return std::string(s);
    return std::string(s.substr(0, 2)) + ":" + std::string(s.substr(2, 2)) + ":" + std::string(s.substr(4, 2));
}

void style_chart_panels(ui::Canvas& P_top, std::initializer_list<ui::Label*> strip, ui::Canvas& P_main,
                        ui::Canvas& P_lft, ui::Canvas& P_chip, std::initializer_list<ui::Label*> chip_labels) {
    P_top.set_back_color(ui::colors::blue);
    int k = 0;
    for (ui::Label* l : strip) {
        l->set_transparent(true);
        l->set_fore_color(ui::colors::white);
        if (k++ < 2) l->set_font_bold(true);
    }
    P_main.set_back_color(ui::colors::black);
    P_lft.set_back_color(ui::colors::button_face);
    P_chip.set_back_color(ui::colors::white);
    for (ui::Label* l : chip_labels) l->set_transparent(true);
}

void build_quote_panel(ui::Canvas& P_under, std::array<std::unique_ptr<ui::Label>, 10>& captions,
                       const std::array<const char*, 10>& texts, std::initializer_list<ui::Label*> values) {
    P_under.set_back_color(ui::colors::button_face);
    for (int i = 0; i < 10; ++i) {
        auto& l = captions[static_cast<std::size_t>(i)];
        l = std::make_unique<ui::Label>(P_under, "Label10(" + std::to_string(i) + ")",
                                        texts[static_cast<std::size_t>(i)],
                                        ui::Rect{60.0 + 1347 * (i % 5), i < 5 ? 90.0 : 465.0, 600, 300});
        l->set_transparent(true);
    }
    for (ui::Label* l : values) {
        l->set_back_color(ui::colors::white);
        l->set_alignment(ui::Align::right);
    }
}

}  // namespace screens::intraday
