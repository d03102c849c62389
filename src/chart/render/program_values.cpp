#include "chart/render/program_values.h"

#include <cstddef>

#include "chart/chart_state.h"
#include "chart/render/main_legend.h"
#include "chart/shell/f_pan.h"

namespace chart {

void show_prg_values(f_pan& w, const ChartState& s, int n) {
    if (n < 1 || n > 3) return;
    const int first = 5 * (n - 1);
    for (int k = first; k < first + 5; ++k) w.L_d_data[k].set_caption("");
    const int t = program_value_offset(s, s);
    for (int j = 0; j < 3; ++j) {
        const int m = 3 * n + j;
        if (auto text = program_value_caption(s, m, t)) {
            ui::Label& label = w.L_d_data[first + j];
            label.set_fore_color(s.show_val_colors[static_cast<std::size_t>(m)]);
            label.set_caption(*text);
        }
    }
}

}  // namespace chart
