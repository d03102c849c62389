#include "screens/intraday/quote_marks.h"

#include <cmath>

#include "ui/controls.h"

namespace screens::intraday {

bool at_price(float value, float price) { return std::abs(double(value) - price) < 0.005; }

ui::Color move_color(float value, float ref) {
    if (value > ref) return ui::colors::red;
    if (value < ref) return kDarkGreen;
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
        label.set_back_color(kDarkGreen);
        label.set_fore_color(ui::colors::white);
    } else {
        label.set_fore_color(move_color(value, ref));
    }
}

std::string time_text(std::string_view s) {
    if (s.size() < 6) return std::string(s);
    return std::string(s.substr(0, 2)) + ":" + std::string(s.substr(2, 2)) + ":" + std::string(s.substr(4, 2));
}

}  // namespace screens::intraday
