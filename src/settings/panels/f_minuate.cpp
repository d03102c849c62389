#include "settings/panels/f_minuate.h"

#include "chart/chart_access.h"
#include "ui/palette.h"

namespace settings {

namespace {

constexpr std::array<int, 8> kPeriods = {5, 10, 15, 20, 30, 60, 90, 120};
constexpr ui::Color kOther = ui::colors::lavender;

}  // namespace

F_minuate::F_minuate() : ui::Form("F_minuate") {
    set_caption("分鐘線");
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(30 + 450 * 8, 390);
    buttons_ = {&C_5, &C_10, &C_15, &C_20, &C_30, &C_60, &C_90, &C_120};
    for (std::size_t k = 0; k < buttons_.size(); ++k)
        buttons_[k]->on_click = [this, p = kPeriods[k]] { choose_period(p); };
}

void F_minuate::Form_Load() {
    chart::apply_settings({.minute_white = 30});
    show_choice(30);
}

void F_minuate::show_choice(int minutes) {
    for (std::size_t k = 0; k < buttons_.size(); ++k)
        buttons_[k]->set_back_color(kPeriods[k] == minutes ? ui::colors::white : kOther);
}

void F_minuate::choose_period(int minutes) {
    chart::choose_minute_period(minutes);
    show_choice(minutes);
    if (ui::Form* chart = ui::find_form("f_pan")) chart->activate();
}

}  // namespace settings
