#include "reports/chip/chip_chart.h"

#include <algorithm>
#include <cmath>

#include "common/format.h"
#include "common/numbers.h"
#include "ui/canvas.h"

namespace reports::chip {

namespace {
constexpr double kMaxRowStep = 32767;
constexpr double kColumnWidth = 1450;
constexpr int kLabelHeight = 200;
}  // namespace

std::string chip_condition(Institution who, ChipKind kind) {
    const std::string marks = kind == ChipKind::long_chips ? "('1', '3')" : "('2', '3')";
    switch (who) {
    case Institution::foreign: return "w.f_chip in " + marks;
    case Institution::trust: return "w.t_chip in " + marks;
    case Institution::dealer: return "w.s_chip in " + marks;
    case Institution::foreign_and_trust: return "w.f_chip in " + marks + " and w.t_chip in " + marks;
    }
    return "0";
}

float price_tick(float min_prc) {
    if (min_prc >= 500) return 1;
    if (min_prc >= 100) return 0.5f;
    if (min_prc >= 50) return 0.1f;
    if (min_prc >= 10) return 0.05f;
    return 0.01f;
}

ui::Color bar_color(double value) {
    if (value > 10000) return ui::colors::indigo;
    if (value > 7000) return ui::colors::pale_cyan;
    if (value > 5000) return ui::colors::green;
    if (value > 3000) return ui::colors::magenta;
    if (value > 2000) return ui::colors::apricot;
    if (value > 1000) return ui::colors::yellow;
    return ui::colors::white;
}

double ChartScale::y(double price) const { return (max_prc - price) / tick * row_step + 200; }

ChartScale chart_scale(const std::vector<Level>& levels, float close, double height) {
    ChartScale s;
    for (const Level& l : levels) {
        s.max_prc = std::max(s.max_prc, l.price);
        s.min_prc = std::min(s.min_prc, l.price);
    }
    s.tick = price_tick(s.min_prc);
    s.max_prc = std::max(s.max_prc, close);
    s.min_prc = std::min(s.min_prc, close);
    const double span = s.max_prc != s.min_prc ? (height - 400) / ((s.max_prc - s.min_prc) / s.tick) : height - 400;
    s.row_step = static_cast<int>(std::clamp(common::round_even(span), 1.0, kMaxRowStep));
    return s;
}

int label_every(int row_step) {
    if (row_step >= 150) return 1;
    const int step = std::max(row_step, 1);
    return std::max(2, (kLabelHeight + step - 1) / step);
}

void draw_chart(ui::Canvas& main, ui::Canvas& price, const ChartScale& s, const std::vector<Level>& levels,
                float close) {
    const double height = main.scale_height();
    const double width = main.scale_width();
    main.set_draw_style(ui::DrawStyle::dot);
    const bool dense = s.row_step < 150;
    const int every = label_every(s.row_step);
    for (int k = 0;; ++k) {
        const double y = common::round_even(200.0 + static_cast<double>(k) * s.row_step);
        if (y > height - 120) break;
        main.line(0, y, width, y, ui::colors::gray);
        if (k % every == 0)
            price.print_at(100, y - 70, common::format_number(s.max_prc - k * s.tick, "##0.00"), ui::colors::white);
    }
    main.set_draw_style(ui::DrawStyle::solid);
    const double close_y = common::round_even(s.y(close));
    main.line(0, close_y, width, close_y, ui::colors::red);
    for (std::size_t n = 0; n < levels.size(); ++n) {
        const double y = s.y(levels[n].price);
        for (int c = 0; c < 4; ++c) {
            const double v = levels[n].hold[static_cast<std::size_t>(c)];
            if (v < kMinHolding) continue;
            const double left = c * kColumnWidth;
            main.filled_box(left + 100, common::round_even(y - s.row_step / 2.0), left + 500,
                            common::round_even(y + s.row_step / 2.0), bar_color(v));
            // With narrow rows every second level's figure moves right. The
            // lowest rows' figures stand above the chart's bottom edge.
            const double text_x = left + (dense && (n + 1) % 2 == 0 ? 1000 : 530);
            const std::string text = common::single_text(v);
            const double text_y = std::min(common::round_even(y - 65), height - main.text_height(text));
            main.print_at(text_x, text_y, text, ui::colors::white);
        }
    }
}

}  // namespace reports::chip
