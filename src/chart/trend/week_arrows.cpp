// The bull/bear trend display on the main pane.

#include "chart/trend/week_arrows.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "chart/osc/sub_pane_frame.h"
#include "chart/overlay/kept_overlays.h"
#include "chart/render/overlay_hooks.h"
#include "chart/render/pane_paint.h"
#include "chart/shell/f_pan.h"
#include "indicators/week_trend.h"
#include "ui/canvas.h"
#include "ui/palette.h"

namespace chart {

namespace {

ui::Color band_colour(int dir) {
    return dir == 1 ? ui::RGB(64, 0, 0) : dir == -1 ? ui::RGB(0, 48, 0) : ui::colors::dim_gray;
}

ind::WeekColumns week_columns(const ChartState& s) {
    const auto rows = static_cast<std::size_t>(s.trend_week_count + 1);
    const auto column = [&](int c) { return std::span<const float>(s.trend_week_bars.col(c), rows); };
    return {column(col::date), column(col::open),  column(col::high),
            column(col::low),  column(col::close), s.trend_week_count};
}

void print_arrow(ui::Canvas& pane, double x, double y, const char* arrow) {
    pane.pset(x, y, 0);
    pane.set_current_x(x);
    pane.set_current_y(y);
    pane.set_fore_color(ui::colors::yellow);
    pane.set_font_bold(true);
    pane.print(arrow);
    pane.set_font_bold(false);
}

// The boxes of `steps`, in one call.
void draw_boxes(ui::Canvas& pane, std::span<const WeekStep> steps) {
    std::vector<ui::Canvas::Figure> boxes;
    boxes.reserve(steps.size());
    for (const WeekStep& st : steps) boxes.push_back({st.x1, st.y1, st.x2, st.y2, st.colour, true});
    pane.figures(boxes);
}

// The display's boxes and arrows, each drawn as it is found and added to
// `steps`.
void draw_steps(ui::Canvas& pane, ChartState& s, std::vector<WeekStep>& steps) {
    const double W = pane.scale_width(), H = pane.scale_height();
    const PaneGeometry geo = pane_geometry(s, W);
    const auto box = [&](double x1, double y1, double x2, double y2, ui::Color c) {
        steps.push_back({false, x1, y1, x2, y2, c, ""});
        pane.filled_box(x1, y1, x2, y2, c);
    };
    const auto arrow = [&](double x, double y, const char* glyph) {
        steps.push_back({true, x, y, 0, 0, 0, glyph});
        print_arrow(pane, x, y, glyph);
    };

    // 1. Bands.
    const std::vector<ind::TrendTurn> turns = ind::trend_turns(week_columns(s));
    if (!turns.empty()) {
        int k = 0;
        const std::size_t first = steps.size();
        for (int a = s.first_bar; a <= s.end_bar; ++a) {
            k = ind::trend_turn_of(turns, k, s.disp_series(a, col::date));
            const double x = geo.x(a);
            steps.push_back({false, x - geo.body, H - 50, x + geo.body, 50,
                             band_colour(turns[static_cast<std::size_t>(k)].dir), ""});
        }
        draw_boxes(pane, std::span<const WeekStep>(steps).subspan(first));
    }

    // The mapping of the boxes and zones: the view's range from its own bars.
    const ind::BarColumns cols = disp_columns(s);
    const auto bar = [](std::span<const float> c, int i) { return c[static_cast<std::size_t>(i)]; };
    float top = bar(cols.high, s.first_bar), bottom = bar(cols.low, s.first_bar);
    for (int a = s.first_bar; a <= s.end_bar; ++a) {
        top = std::max(top, bar(cols.high, a));
        bottom = std::min(bottom, bar(cols.low, a));
    }
    if (top == bottom) return;
    const double span = 1.1 * (double(top) - bottom);
    const double scale = H / span, base = (double(top) + bottom) / 2 - span / 2;
    const auto y = [&](float v) { return H - (v - base) * scale; };
    const ind::ShownBars shown{cols.high, cols.low, cols.close, cols.volume};

    // 2. Consolidation boxes and breakout arrows.
    for (const ind::Consolidation& z : ind::find_consolidations(shown, s.first_bar, s.end_bar)) {
        const double xu = geo.x(z.u);
        box(xu + (z.to - z.u + 0.5) * geo.pitch, y(z.hi3), xu - (z.n - 0.5) * geo.pitch, y(z.lo3),
            ui::colors::charcoal);
        const double ax = xu + (z.to - z.u - 0.5) * geo.pitch - 20;
        if (z.up) arrow(ax, y(bar(cols.low, z.to)) + 50, "↑");
        if (z.down) arrow(ax, y(bar(cols.high, z.to)) - 200, "↓");
    }

    // 3. Volume zones.
    for (const ind::VolumeZone& z : ind::find_volume_zones(shown, s.first_bar, s.end_bar)) {
        const double x = geo.x(z.x);
        if (z.high_held)
            box(x, y(bar(cols.high, z.x)), W - 100, y(z.high_to),
                z.heavy ? ui::colors::dark_navy : ui::RGB(0, 104, 160));
        if (z.low_held)
            box(x, y(bar(cols.low, z.x)), W - 100, y(z.low_to), z.heavy ? ui::colors::purple : ui::RGB(160, 80, 0));
    }
}

// Everything the display reads.
WeekKey week_trend_key(const ui::Canvas& pane, const ChartState& s) {
    WeekKey key{{{pane.scale_width(), pane.scale_height(), double(s.bar_width), double(s.x_scale),
                  double(s.right_blank), double(s.first_bar), double(s.end_bar), double(s.last_bar),
                  double(s.trend_week_count), double(s.period_mode)}},
                s.trend_week_key,
                {}};
    std::vector<float>& out = key.columns.value;
    const auto rows = static_cast<std::size_t>(s.last_bar + 1);
    for (int c : {col::date, col::high, col::low, col::close, col::volume}) {
        const float* from = s.disp_series.col(c);
        out.insert(out.end(), from, from + rows);
    }
    const ind::WeekColumns weeks = week_columns(s);
    for (const std::span<const float>& c : {weeks.date, weeks.open, weeks.high, weeks.low, weeks.close})
        out.insert(out.end(), c.begin(), c.end());
    return key;
}

void draw(f_pan& w, ChartState& s) {
    if (s.end_bar - s.first_bar > 850 || s.first_bar < 1 || s.end_bar > s.last_bar) return;
    ui::Canvas& pane = w.P_main_m;
    pane.set_draw_style(ui::DrawStyle::solid);
    KeptWeekSteps& kept = s.kept_overlays.get().week_arrows;
    // The steps are drawn as they are worked (also when the check of kept
    // work draws them afresh for kept ones); kept steps taken are drawn here.
    bool drawn = false;
    const std::vector<WeekStep>& taken = kept.take("the week trend's steps", week_trend_key(pane, s), [&] {
        std::vector<WeekStep> steps;
        draw_steps(pane, s, steps);
        drawn = true;
        return steps;
    });
    if (!drawn) {
        const std::span<const WeekStep> steps(taken);
        for (std::size_t i = 0; i < steps.size();) {
            if (steps[i].arrow) {
                print_arrow(pane, steps[i].x1, steps[i].y1, steps[i].glyph);
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < steps.size() && !steps[j].arrow) ++j;
            draw_boxes(pane, steps.subspan(i, j - i));
            i = j;
        }
    }
}

}  // namespace

std::string week_bars_key(std::string_view code, std::string_view last_bar_date) {
    return std::string(code) + "|" + std::string(last_bar_date);
}

// A failure ends the display alone; the candles and overlays still draw.
void draw_week_arrows(f_pan& w, ChartState& s) {
    paint_step("draw_week_arrows", [&] { draw(w, s); });
}

}  // namespace chart
