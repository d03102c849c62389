#pragma once
// The view, desk items and bars the pane engine tests draw with.

#include <algorithm>
#include <cmath>
#include <string>

#include "chart/chart_state.h"
#include "ui/types.h"

namespace pane_test {

// Bar places of 1.25 x 0.75 with no blank places; white labels, yellow
// titles, solid reference lines in `ref`.
inline void set_view_and_desk(chart::ChartState& s, ui::Color ref) {
    s.bar_width = 1.25f;
    s.x_scale = 0.75f;
    s.right_blank = 0;
    s.desk_setup[8] = std::to_string(ui::RGB(255, 255, 255));
    s.desk_setup[9] = "0Arial";
    s.desk_setup[10] = std::to_string(ui::RGB(255, 255, 0));
    s.desk_setup[12] = "1Arial";
    s.desk_setup[27] = "直線";
    s.desk_setup[28] = std::to_string(ref);
}

// `count` bars from bar 1: a rise and fall around 50 with ranges (a constant
// 50 when flat); last_bar and end_bar the last of them.
inline void set_wave_bars(chart::ChartState& s, int count, bool flat = false) {
    for (int b = 1; b <= count; ++b) {
        const float c = flat ? 50.0f : static_cast<float>(50 + 10 * std::sin(b / 7.0) + (b % 3));
        const float o = flat ? c : static_cast<float>(c + ((b % 2) ? 0.5 : -0.5));
        s.disp_series(b, chart::col::open) = o;
        s.disp_series(b, chart::col::high) = flat ? c : std::max(o, c) + 1;
        s.disp_series(b, chart::col::low) = flat ? c : std::min(o, c) - 1;
        s.disp_series(b, chart::col::close) = c;
        s.disp_series(b, chart::col::change) = b > 1 ? c - s.disp_series(b - 1, chart::col::close) : 0.0f;
        s.disp_series(b, chart::col::volume) = static_cast<float>(flat ? 1000 : 1000 + 37 * (b % 11));
    }
    s.last_bar = s.end_bar = count;
}

}  // namespace pane_test
