// The strategy 4 overlay: consolidation boxes, their breakout marks and stop
// lines.

#include "chart/overlay/consolidation_boxes.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "chart/overlay/kept_overlays.h"
#include "chart/render/overlay_hooks.h"
#include "chart/shell/f_pan.h"
#include "chart/strategy_marks/exit_walks.h"
#include "common/numbers.h"
#include "indicators/single.h"
#include "ui/palette.h"

namespace chart {

namespace {

using ind::single;

constexpr int kPlaces = 50;

// The mark of a breakout bar u: a point at the corner in the pane's colour,
// then the glyph in white.
void breakout_mark(ui::Canvas& pane, double x, double y, const char* glyph) {
    pane.pset(x, y);
    pane.set_fore_color(ui::colors::white);
    pane.print_at(x, y, glyph, ui::colors::white);
}

}  // namespace

std::optional<ConsolidationBox> consolidation_box(const OverlayBars& b, int i) {
    const float hi = b.high(i), lo = b.low(i);
    std::array<int, 31> outside{};
    int c = 0;
    int places = 0;
    for (int p = 2;; ++p) {
        if (p > kPlaces) throw std::out_of_range("strategy 4 look-back without an end");
        const int k = i - p + 1;
        const float h = b.high(k), l = b.low(k);
        if ((h < hi || l < hi) && (h > lo || l > lo)) continue;
        outside.at(static_cast<std::size_t>(++c)) = p;
        if (outside[static_cast<std::size_t>(c - 1)] == p - 1) {
            places = p - 2;
            break;
        }
    }
    int inside = places;
    for (int n = 1; n <= c; ++n) inside -= outside[static_cast<std::size_t>(n)] <= places ? 1 : 0;
    if (inside < 8) return std::nullopt;

    std::vector<float> highs{0}, lows{0};  // place 0 unused
    for (int m = 1; m <= places; ++m) {
        if (m == outside[1] || m == outside[2]) continue;
        highs.push_back(b.high(i - m + 1));
        lows.push_back(b.low(i - m + 1));
    }
    const int nb = static_cast<int>(highs.size()) - 1;
    for (int a = 1; a <= 3; ++a) {
        for (int x = a + 1; x <= nb; ++x) {
            if (highs[a] < highs[x]) std::swap(highs[a], highs[x]);
            if (lows[a] > lows[x]) std::swap(lows[a], lows[x]);
        }
    }
    if (single(double(highs[2]) - lows[2]) > single(double(lows[2]) * 0.0075 * (inside + 1))) return std::nullopt;
    if (single(double(highs[1]) - lows[1]) > single(double(lows[1]) * 0.1)) return std::nullopt;
    return ConsolidationBox{places, inside, highs[3], lows[3]};
}

namespace {

// The walk of strategy 4 over the view, each step done as it is found and
// added to `steps`.
void walk_boxes(f_pan& w, const ChartView& v, const ChartSettings& set, const ChartWork& work, const OverlayFrame& f,
                const OverlayBars& b, std::vector<BoxStep>& steps) {
    ui::Canvas& pane = w.P_main_m;
    const int last = f.last_worked();
    const double pitch = common::round_even(v.bar_width * 112.0);
    const int lowest = f.start - 8;
    const auto mark = [&](double x, double y, const char* glyph) {
        steps.push_back({.kind = BoxStep::mark, .x1 = x, .y1 = y, .glyph = glyph});
        breakout_mark(pane, x, y, glyph);
    };
    const auto exit = [&](int e, int dir, float stop) {
        steps.push_back({.kind = BoxStep::exit, .bar = e, .dir = dir, .stop = stop});
        calc_exit_prc4(w, set, v, work, e, dir, stop);
    };
    for (int i = last; i >= lowest;) {
        if (i < 0) throw std::out_of_range("strategy 4 reference bar before the series");
        const std::optional<ConsolidationBox> box = consolidation_box(b, i);
        if (!box) {
            --i;
            continue;
        }
        const float top = box->top, bottom = box->bottom;
        int e = last;
        for (int q = i + 1; q <= last; ++q) {
            const float h = b.high(q), l = b.low(q);
            if (!((h < top || l < top) && (h > bottom || l > bottom))) {
                e = q - 1;
                break;
            }
        }
        if (set.pan4_mode != 0) {
            const double xi = common::round_even(f.calc_bar_x(i));
            const BoxStep st{.kind = BoxStep::box,
                             .x1 = xi + (e - i + 0.5) * pitch,
                             .y1 = f.calc_price_y(top),
                             .x2 = xi - (box->places - 0.5) * pitch,
                             .y2 = f.calc_price_y(bottom)};
            steps.push_back(st);
            pane.box(st.x1, st.y1, st.x2, st.y2, ui::colors::silver);
        }
        if (e < last) {
            const float ratio = overlay_ratio_single(double(top) - bottom, bottom);
            const bool tight = ratio <= 0.05f;
            const int up = b.close(e) > top ? e : b.close(e + 1) > top ? e + 1 : -1;
            if (up >= 0) {
                mark(common::round_even(f.calc_bar_x(up) - 80), f.calc_price_y(b.low(up)) + 100, "▲");
                exit(e, 1, tight ? bottom : single(top * 0.95));
            }
            const int down = b.close(e) < bottom ? e : b.close(e + 1) < bottom ? e + 1 : -1;
            if (down >= 0) {
                mark(common::round_even(f.calc_bar_x(down) - 80), f.calc_price_y(b.high(down)) - 220, "▼");
                exit(e, -1, tight ? top : single(bottom * 1.05));
            }
        }
        i -= box->places - 2;
    }
}

}  // namespace

void draw_consolidation_boxes(f_pan& w, const ChartView& v, const ChartSettings& set, ChartWork& work, float main_scale,
                              float main_base) {
    const OverlayFrame f = overlay_frame(w.P_main_m, v, main_scale, main_base);
    const OverlayBars b = overlay_bars(v);
    KeptBoxSteps& kept = work.kept_overlays.get().boxes;
    const OverlayFrameKey frame = overlay_frame_key(v, f);
    std::vector<float> columns = price_columns(b);
    if (kept.kept && same_bit_values(kept.frame, frame) && kept.mode == set.pan4_mode &&
        same_bit_values(kept.columns, columns)) {
        ui::Canvas& pane = w.P_main_m;
        for (const BoxStep& st : kept.steps) {
            switch (st.kind) {
            case BoxStep::box: pane.box(st.x1, st.y1, st.x2, st.y2, ui::colors::silver); break;
            case BoxStep::mark: breakout_mark(pane, st.x1, st.y1, st.glyph); break;
            case BoxStep::exit: calc_exit_prc4(w, set, v, work, st.bar, st.dir, st.stop); break;
            }
        }
        return;
    }
    kept = KeptBoxSteps{};
    walk_boxes(w, v, set, work, f, b, kept.steps);
    kept.frame = frame;
    kept.mode = set.pan4_mode;
    kept.columns = std::move(columns);
    kept.kept = true;
}

}  // namespace chart
