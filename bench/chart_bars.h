#pragma once
// A chart state over kBars synthetic daily bars, all visible at once (bar
// width 0.11), with candlesticks, shadows and a dotted grid in the desk
// settings; or over more bars, of which the newest kBars or so fit.

#include <algorithm>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/shell/pane_layout.h"

constexpr int kBars = 850;

inline void fill_chart_bars(chart::ChartState& s, int bars = kBars) {
    s = chart::ChartState{};
    double c = 60;
    unsigned seed = 11;
    for (int i = 1; i <= bars; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double o = c;
        c = std::max(5.0, c + ((seed >> 16) % 1000 / 1000.0 - 0.49) * 2.0);
        s.disp_series(i, chart::col::date) = static_cast<float>(1000000 + (i / 22 + 1) * 100 + i % 22 + 1);
        s.disp_series(i, chart::col::open) = static_cast<float>(o);
        s.disp_series(i, chart::col::high) = static_cast<float>(std::max(o, c) + (seed % 100) / 80.0);
        s.disp_series(i, chart::col::low) = static_cast<float>(std::min(o, c) - (seed % 77) / 80.0);
        s.disp_series(i, chart::col::close) = static_cast<float>(c);
        s.disp_series(i, chart::col::change) = static_cast<float>(c - o);
        s.disp_series(i, chart::col::volume) = static_cast<float>(1000 + seed % 5000);
    }
    s.day_count = s.last_bar = s.end_bar = bars;
    s.period_mode = 1;
    s.bar_width = 0.11f;
    s.x_scale = 0.75f;
    s.right_blank = 4;
    s.rev_on = -1;
    s.desk_setup[15] = "點線";
    s.desk_setup[16] = "8421504";
    s.desk_setup[21] = "255";
    s.desk_setup[24] = "65280";
    s.desk_setup[29] = "1";
    s.desk_setup[30] = "4210752";
}

// The main window's chart area and four sub-panes under the main pane.
inline void set_chart_area(chart::ChartState& s) {
    app::shell().frame_w = 22000;
    app::shell().side_panel_w = 6900;
    app::shell().grid_area_h = 7000;
    app::shell().pan_area_h = 8000;
    s.pane_top = chart::pane_tops({1, 0.8f, 0.7f, 0.6f, 0.5f}, 7000, 8000);
    s.tec_pane_count = 4;
}
