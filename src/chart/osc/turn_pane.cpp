// The turning-point pane: three strips of blocks, one block per bar, for the
// short, medium and long line's state (indicators/turn_states.h).

#include <algorithm>
#include <array>

#include "chart/chart_state.h"
#include "chart/osc/osc_panes.h"
#include "chart/osc/sub_pane_frame.h"
#include "indicators/turn_states.h"
#include "ui/canvas.h"
#include "ui/palette.h"

namespace chart {

namespace {

// The strips' tops as shares of the box height, short line first.
constexpr std::array<double, 3> kStripLift{0.66, 0.33, 0};

void draw_blocks(SubPane& pane, int strip, const ind::TurnSeries& line) {
    const double H = pane.H;
    const double lift = H * kStripLift[static_cast<std::size_t>(strip)];
    const float ya = static_cast<float>(H - lift - 80), yb = static_cast<float>(H - lift - H / 3.5);
    const double half = pane.geo.body / 2.0;
    for (int i = 0; i < line.size(); ++i) {
        const float st = line.state[static_cast<std::size_t>(i)];
        if (st != 1 && st != -1) continue;
        const double x = pane.geo.x(line.first + i);
        if (x + half < 0) continue;  // a warm-up bar left of the box
        pane.mid->filled_box(static_cast<float>(x - half), ya, static_cast<float>(x + half), yb,
                             st == 1 ? ui::colors::orange : ui::colors::azure);
    }
}

}  // namespace

void draw_turn_pane(f_pan& w, const ChartSettings& settings, ChartView& view, ChartWork& work, int p) {
    auto pane = sub_pane(w, settings, view, p);
    if (!pane) return;
    // The row labels stand right of the title; the title keeps clear of them.
    constexpr double label_left = 670;
    draw_pane_axis(*pane, "C", "轉向", label_left - 30);
    ui::Canvas& left = *pane->left;
    left.set_fore_color(ui::colors::light_gray);
    const double third = pane->L1 / 3;
    const std::array<const char*, 3> labels{"短線", "中線", "長線"};
    for (std::size_t k = 0; k < labels.size(); ++k) {
        text_at(left, label_left, static_cast<double>(k) * third + 140);
        left.print(labels[k]);
    }

    // Each line starts its warm-up at its own bar, late enough for at most
    // 849 rows; its row 0 is not written (no state before the first bar).
    const ind::BarColumns bars = disp_columns(view);
    const int base = tec_base_line(p);
    const int short_first = fit_first_row(std::max(view.first_bar - 48, 1) + 11, 12, view.end_bar);
    const ind::TurnSeries short_line = ind::turn_short_line(bars, short_first, view.end_bar);
    store_tec_line(work, base, short_line.state);
    draw_blocks(*pane, 0, short_line);
    if (view.end_bar - view.first_bar > 850) return;

    // The means never reach bar 0.
    const int medium_first = fit_first_row(std::max(view.first_bar - 10, 11), 11, view.end_bar);
    const ind::TurnSeries medium_line = ind::turn_medium_line(bars, medium_first, view.end_bar);
    store_tec_line(work, base + 1, medium_line.state);
    draw_blocks(*pane, 1, medium_line);

    const int seed = fit_first_row(std::max(view.first_bar - 31, 1) + 19, 20, view.end_bar) - 19;
    const ind::TurnSeries long_line = ind::turn_long_line(bars, seed, view.end_bar);
    store_tec_line(work, base + 2, long_line.state);
    draw_blocks(*pane, 2, long_line);
    tec_cell(work, kTecKindRow, base) = legend::turn;
}

}  // namespace chart
