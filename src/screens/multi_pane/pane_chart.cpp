#include "screens/multi_pane/pane_chart.h"

#include <algorithm>
#include <cmath>

#include "common/format.h"
#include "common/numbers.h"
#include "ui/canvas.h"
#include "ui/palette.h"

namespace screens::multi_pane {

namespace {

// The bottom line the volume bars stand on lies this far above the pane's edge.
constexpr double kVolumeFloor = 30;

struct StepRow {
    float below;
    float step;
};
constexpr StepRow kPriceSteps[] = {{2, 0.1f}, {5, 0.5f}, {15, 1},   {25, 3},     {50, 5},
                                   {150, 10}, {300, 30}, {600, 50}, {1500, 100}, {3000, 200}};

// One label and dotted grid line of the volume scale, h above the pane's bottom edge.
void draw_vol_label(ui::Canvas& pane, long v, double h, double vol_h) {
    const double W = pane.scale_width(), H = pane.scale_height();
    const int digits = static_cast<int>(std::to_string(v < 0 ? -v : v).size());
    pane.line(801, H - h, W, H - h, ui::colors::silver);
    const double y = std::max(40.0, common::round_even(H - 35 - h));
    const double x = 720 - 90.0 * digits;
    pane.set_current_x(x);
    pane.set_current_y(h > vol_h - 50 ? y : y - 50);
    pane.print((v < 0 ? "" : " ") + std::to_string(v));
}

}  // namespace

float get_prc_step(float span) {
    for (const StepRow& r : kPriceSteps)
        if (span < r.below) return r.step;
    return 500;
}

long volume_unit(float vtop) {
    const double half = common::round_even(static_cast<double>(vtop) / 2);
    if (half < 1) return 0;
    const std::string digits = std::to_string(static_cast<long long>(half));
    long unit = digits[0] - '0';
    for (std::size_t i = 1; i < digits.size(); ++i) unit *= 10;
    return unit;
}

std::string pane_date_text(float date_number) {
    const std::string d = std::to_string(static_cast<long>(date_number));
    if (date_number > 1000000) return d.substr(0, 3) + "/" + d.substr(3, 2) + "/" + d.substr(5, 2);
    if (d.size() < 6) return d;
    return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2);
}

ui::Color color_against(float value, float reference) {
    if (value > reference) return ui::market::rise;
    if (value < reference) return ui::colors::deep_green;
    return ui::colors::gray;
}

double PaneScale::y(float p) const {
    if (!has_prices()) return mid;
    return split - (p - base) * scale;
}

PaneScale pane_scale(const PaneBars& bars, int bar_count, double width, double split, double vol_h) {
    PaneScale sc;
    sc.split = split;
    sc.mid = (kHeaderBottom + split) / 2;
    sc.pitch = static_cast<float>((width - kScaleRight) / (bar_count + 1));
    sc.body = 0.7f * sc.pitch;
    sc.first = bars.oldest() >= 1 ? std::max(kPaneSlots + 1 - bar_count, bars.oldest()) : kPaneSlots + 1;

    sc.hi = 0;
    sc.lo = 999999;
    sc.vmax = 0;
    for (int s = sc.first; s <= kPaneSlots; ++s) {
        sc.hi = std::max(sc.hi, bars.at(s, f_high));
        sc.lo = std::min(sc.lo, bars.at(s, f_low));
        sc.vmax = std::max(sc.vmax, bars.at(s, f_volume));
    }
    if (!sc.has_bars()) return sc;

    sc.span = sc.hi - sc.lo;
    if (sc.span > 0) {
        sc.scale = static_cast<float>(split - kHeaderBottom) / (sc.span * 1.05f);
        sc.base = sc.lo - 0.025f * sc.span;
        sc.step = get_prc_step(sc.span);
    }
    if (sc.vmax > 0) {
        sc.vtop = sc.vmax * 1.1f;
        sc.vscale = static_cast<float>(vol_h - kVolumeFloor) / sc.vtop;
    }
    return sc;
}

void draw_pane_frame(ui::Canvas& pane, double split) {
    const double W = pane.scale_width(), H = pane.scale_height();
    pane.cls();
    pane.set_fore_color(ui::colors::ink_navy);
    pane.set_draw_style(ui::DrawStyle::solid);
    pane.line(0, kHeaderBottom, W, kHeaderBottom);
    pane.line(kScaleRight, 0, kScaleRight, H);
    pane.line(0, split, W, split);
}

void draw_pane_chart(ui::Canvas& pane, const PaneBars& bars, const PaneScale& sc, int bar_count, double vol_h) {
    if (!sc.has_bars()) return;
    const double W = pane.scale_width(), H = pane.scale_height();

    // Price grid and its labels, clear of the split line.
    pane.set_draw_style(ui::DrawStyle::dot);
    if (sc.has_prices()) {
        const float start = std::floor(sc.base / sc.step) * sc.step;
        const float top = sc.span + sc.base;
        for (int i = 0;; ++i) {
            const float p = start + static_cast<float>(i) * sc.step;
            if (p > top) break;
            const double y = sc.y(p);
            if (y >= sc.split - 80) continue;
            pane.line(kScaleRight + 1, y, W, y, ui::colors::silver);
            pane.set_current_x(150);
            pane.set_current_y(y - 100);
            pane.print(common::format_number(p, "###0.00"));
        }
    }

    // Volume scale.
    if (const long unit = volume_unit(sc.vtop); unit > 0) {
        for (long v = unit; static_cast<float>(v) < sc.vtop; v += unit)
            draw_vol_label(pane, v, common::round_even(static_cast<float>(v) * sc.vscale), vol_h);
    }
    pane.set_draw_style(ui::DrawStyle::solid);

    // Bodies, wicks and volume bars.
    const double half_body = sc.body / 2;
    for (int s = sc.first; s <= kPaneSlots; ++s) {
        const double x = sc.x(s + bar_count - kPaneSlots);
        const float o = bars.at(s, f_open), c = bars.at(s, f_close);
        const ui::Color ink = color_against(c, o);
        pane.filled_box(x - half_body, sc.y(o), x + half_body, sc.y(c), ink);
        pane.filled_box(x - 2, sc.y(bars.at(s, f_high)), x + 2, sc.y(bars.at(s, f_low)), ink);
        const double v_h = static_cast<double>(bars.at(s, f_volume) * sc.vscale);
        pane.filled_box(x - half_body, H - kVolumeFloor - v_h, x + half_body, H - kVolumeFloor, ink);
    }
}

BarQuote bar_quote(const PaneBars& bars, int s) {
    BarQuote q;
    const float pc = bars.holds(s - 1) ? bars.at(s - 1, f_close) : 0.0f;
    const float o = bars.at(s, f_open), h = bars.at(s, f_high), l = bars.at(s, f_low), c = bars.at(s, f_close);
    q.open = common::format_number(o, "##0.00");
    q.high = common::format_number(h, "##0.00");
    q.low = common::format_number(l, "##0.00");
    q.close = common::format_number(c, "##0.00");
    q.rate = pc > 0 ? common::format_number((c - pc) / pc * 100.0f, "##0.0") + "%" : "0%";
    q.volume = common::single_text(bars.at(s, f_volume));
    q.date = pane_date_text(bars.at(s, f_date));
    q.open_color = color_against(o, pc);
    q.high_color = color_against(h, pc);
    q.low_color = color_against(l, pc);
    q.close_color = color_against(c, pc);
    return q;
}

}  // namespace screens::multi_pane
