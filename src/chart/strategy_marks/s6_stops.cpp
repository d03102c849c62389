#include "chart/strategy_marks/s6_stops.h"

#include <algorithm>
#include <cmath>

#include "chart/frame_marks.h"
#include "chart/render/overlay_hooks.h"
#include "chart/strategy_marks/light_paint.h"
#include "chart/strategy_marks/rule_bar.h"

namespace chart {

namespace strategy_marks {

namespace {

constexpr int kYellow = 0x00FFFF;  // RGB(255, 255, 0)

float ratio(double a, double b) { return RuleBar::div(a, b); }

}  // namespace

std::vector<TriangleMark> strategy6_marks(const ind::ChartBarsView& bars, SigRows& rows, int first_bar, int end_bar,
                                          const LightGeometry& geo) {
    std::vector<TriangleMark> marks;
    const ind::BarColumns cols = bar_columns(bars);
    const auto& O = bars.open;
    const auto& H = bars.high;
    const auto& L = bars.low;
    const auto& C = bars.close;
    const auto& V = bars.volume;
    int position = 0;
    float stop = 0;
    for (int j = std::max(first_bar - 20, kStrategy6FirstBar); j <= std::min(end_bar, bars.last_bar); ++j) {
        if (position == 1 && C[j] < stop) position = 0;
        if (position == -1 && C[j] > stop) position = 0;
        int signal = 0;
        const auto enter = [&](int dir, float level) {
            signal = dir;
            position = dir;
            stop = level;
        };
        // Breakouts.
        rule([&] {
            if (position == 1 || !((C[j] > H[j - 1] && C[j] > H[j - 2]) || (C[j] > H[j - 2] && C[j] > H[j - 3])))
                return;
            const float l5 = std::min({L[j], L[j - 1], L[j - 2], L[j - 3], L[j - 4]});
            if (ratio(C[j] - l5, l5) >= 0.012f &&
                (ratio(H[j] - C[j], C[j - 1]) <= 0.013f || H[j] - C[j] < f32(0.8 * (C[j] - L[j]))))
                enter(1, O[j - 1]);
        });
        rule([&] {
            if (position == -1 || !((C[j] < L[j - 1] && C[j] < L[j - 2]) || (C[j] < L[j - 2] && C[j] < L[j - 3])))
                return;
            const float h5 = std::max({H[j], H[j - 1], H[j - 2], H[j - 3], H[j - 4]});
            if (ratio(h5 - C[j], h5) >= 0.012f &&
                (ratio(C[j] - L[j], C[j - 1]) <= 0.013f || C[j] - L[j] < f32(0.8 * (H[j] - C[j]))))
                enter(-1, O[j - 1]);
        });
        // Entries after a volume burst.
        const auto slope = [&] {
            const float now = ind::calc_avg_close(bars, 20, j), before = ind::calc_avg_close(bars, 20, j - 1);
            return ratio(double(now) - before, before);
        };
        rule([&] {
            if (position != 0) return;
            int k = -1;
            if (ratio(C[j - 1] - L[j - 1], C[j - 2]) >= 0.015f) k = j - 1;
            else if (ratio(C[j - 2] - L[j - 2], C[j - 3]) >= 0.015f) k = j - 2;
            if (k < 0) return;
            if (V[k] >= f32(1.5 * ind::calc_avg_qty(bars, 20, k)) && ratio(C[k] - L[j], C[k]) >= 0.03f &&
                (slope() > -0.008f || C[j] < L[k]))
                enter(1, C[k]);
        });
        rule([&] {
            if (position != 0) return;
            int k = -1;
            if (ratio(H[j - 1] - C[j - 1], C[j - 2]) >= 0.015f) k = j - 1;
            else if (ratio(H[j - 2] - C[j - 2], C[j - 3]) >= 0.015f) k = j - 2;
            if (k < 0) return;
            if (V[k] >= f32(1.5 * ind::calc_avg_qty(bars, 20, k)) && ratio(H[k] - C[j], C[k]) >= 0.03f &&
                (slope() < 0.008f || C[j] > H[k]))
                enter(-1, C[k]);
        });
        // Engulfing bars.
        rule([&] {
            if (position != 1 && ratio(C[j] - O[j], C[j - 1]) > 0.015f &&
                ratio(O[j - 1] - C[j - 1], C[j - 2]) >= 0.015f && C[j] >= O[j - 1] && O[j] < C[j - 1])
                enter(1, C[j - 1]);
        });
        rule([&] {
            if (position != -1 && ratio(O[j] - C[j], C[j - 1]) > 0.015f &&
                ratio(C[j - 1] - O[j - 1], C[j - 2]) >= 0.015f && O[j] >= C[j - 1] && C[j] < O[j - 1])
                enter(-1, O[j - 1]);
        });
        if (signal == 0) continue;
        // Confirmation by the direction of J.
        calc_work_kd(rows, cols, j, 9);
        const float J0 = rows[kKdRow].val2, J1 = rows[kKdRow - 1].val2;
        if ((signal == -1 && J0 > J1) || (signal == 1 && J0 < J1)) {
            position = 0;
            continue;
        }
        const long x = std::lround(geo.x(j));
        if (signal == 1) marks.push_back({x, std::lround(geo.y(L[j]) + 50), "▲", kYellow});
        else marks.push_back({x, std::lround(geo.y(H[j]) - 200), "▼", kYellow});
    }
    return marks;
}

}  // namespace strategy_marks

void draw_pan6(f_pan& w, const ChartView& view, FrameMarks& marks, float& main_scale, float& main_base) {
    strategy_marks::draw_engine_marks(w, view, marks.sig_rows, main_scale, main_base, strategy_marks::strategy6_marks);
}

}  // namespace chart
