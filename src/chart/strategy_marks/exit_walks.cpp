#include "chart/strategy_marks/exit_walks.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "chart/chart_state.h"
#include "chart/render/main_legend.h"
#include "chart/shell/f_pan.h"
#include "chart/strategy_marks/light_paint.h"
#include "common/numbers.h"
#include "ui/canvas.h"
#include "ui/types.h"
#include "ui/palette.h"

namespace chart {

namespace strategy_marks {

namespace {

float f32(double v) { return static_cast<float>(v); }

// The sum of the volumes of a - 9 .. a, each partial sum a whole number.
double whole_volume_sum(const ind::ChartBarsView& b, int a) {
    double sum = 0;
    for (int k = a - 9; k <= a; ++k) sum = common::round_even(sum + b.volume[k]);
    return sum;
}

bool has_window(const ind::ChartBarsView& b, int a) { return a - 9 >= 0 && a <= b.last_bar && a < b.close.rows; }

}  // namespace

bool long_warning(const ind::ChartBarsView& b, int a) {
    if (!has_window(b, a)) return false;
    const float c = b.close[a], c1 = b.close[a - 1];
    if (c >= f32(1.066 * c1)) return false;
    for (int j = a - 1; j >= a - 3; --j) {
        if (b.close[j] < b.open[j]) continue;
        if (c >= b.open[a] && b.high[a] >= b.high[j] && b.volume[a] <= f32(0.825 * b.volume[j])) return true;
        break;
    }
    const double v = common::round_even(whole_volume_sum(b, a) / 10);
    float h = b.high[a];
    for (int k = a - 6; k < a; ++k) h = std::max(h, b.high[k]);
    const float u = b.high[a] - c, vol = b.volume[a];
    return b.high[a] >= f32(0.99 * h) &&
           ((vol >= f32(1.8 * v) && u >= f32(0.01 * c1)) || (vol >= f32(1.2 * v) && u >= f32(0.02 * c1)));
}

bool short_warning(const ind::ChartBarsView& b, int a) {
    if (!has_window(b, a)) return false;
    const float c = b.close[a], c1 = b.close[a - 1], vol = b.volume[a];
    if (c <= f32(0.933 * c1)) return false;
    const double sum = whole_volume_sum(b, a);
    for (int j = a - 1; j >= a - 3; --j) {
        if (b.close[j] > b.open[j]) continue;
        if (c > b.open[a]) break;
        // The mean of the volumes below 2.5 times the mean; none: no mark.
        const double w = sum / 10;
        double low_sum = 0;
        int n = 0;
        for (int k = a - 9; k <= a; ++k) {
            if (b.volume[k] >= 2.5 * w) continue;
            low_sum = common::round_even(low_sum + b.volume[k]);
            ++n;
        }
        if (n > 0 && vol <= f32(0.65 * common::round_even(low_sum / n))) return true;
        break;
    }
    const double v = common::round_even(sum / 10);
    float lo = b.low[a];
    for (int k = a - 6; k < a; ++k) lo = std::min(lo, b.low[k]);
    const float u = c - b.low[a];
    return b.low[a] <= f32(1.01 * lo) &&
           ((vol >= f32(1.3 * v) && u >= f32(0.01 * c1)) || (vol >= f32(0.95 * v) && u >= f32(0.02 * c1)));
}

float exit_factor(bool up, float g, ExitMember member, bool long_periods) {
    if (g < 0.04f) return up ? 0.975f : 1.025f;
    const double s = member == ExitMember::caller_level ? 0.2 : 0.15;
    const bool manual = member == ExitMember::manual;
    if (up) return std::max(f32(0.995 - (0.02 + s * (g - 0.04))), long_periods ? 0.89f : manual ? 0.925f : 0.95f);
    return std::min(f32(1.005 + (0.02 + s * (g - 0.04))), long_periods ? 1.11f : manual ? 1.075f : 1.05f);
}

float snap_to_mean(bool up, float level, float m) {
    if (up) return f32(0.9925 * m) <= level && level <= f32(1.012 * m) ? f32(0.9925 * m) : level;
    return f32(0.988 * m) <= level && level <= f32(1.0075 * m) ? f32(1.0075 * m) : level;
}

namespace {

// The walk's reads worked out of the bars.
class WorkedReads final : public ExitWalkReads {
public:
    explicit WorkedReads(const ind::ChartBarsView& bars) : bars_(bars) {}
    float mean20(int bar) override { return ind::calc_avg_close(bars_, 20, bar); }
    bool warned(bool up, int a) override { return up ? long_warning(bars_, a) : short_warning(bars_, a); }

private:
    const ind::ChartBarsView& bars_;
};

}  // namespace

ExitWalk walk_exit(const ind::ChartBarsView& bars, const ExitWalkInput& in) {
    WorkedReads reads(bars);
    return walk_exit_through(bars, in, reads);
}

ExitWalk walk_exit_through(const ind::ChartBarsView& bars, const ExitWalkInput& in, ExitWalkReads& reads) {
    ExitWalk out;
    const int e0 = in.e0;
    if ((in.dir != 1 && in.dir != -1) || e0 < 0 || e0 > bars.last_bar || e0 >= bars.close.rows) return out;
    const bool up = in.dir == 1;
    // The strategy and the manual member start from the entry bar itself.
    const bool own_entry = in.member != ExitMember::caller_level;
    const float entry_close = bars.close[e0];
    const float early = up ? bars.low[e0] : bars.high[e0];
    float L = own_entry ? (up ? f32(0.99 * bars.low[e0]) : f32(1.01 * bars.high[e0])) : in.level;
    float Q = up ? f32(1.03 * L) : f32(0.97 * L);
    float R = up ? 0.0f : std::numeric_limits<float>::infinity();
    out.levels.push_back(L);
    out.end = in.end_bar + 1;
    const int last = std::min(in.end_bar, bars.last_bar);
    for (int b = e0 + 1; b <= last; ++b) {
        const float c = bars.close[b];
        const bool broken = up ? c < L : c > L;
        if (b - e0 <= 5) {
            const bool tested = !(in.member == ExitMember::strategy && up && b == e0 + 1);
            if (tested && broken) {
                out.end = b;
                break;
            }
            if (own_entry) L = early;
        } else {
            if (broken) {
                out.end = b;
                break;
            }
            if (up ? c > Q : c < Q) {
                Q = c;
                const float g = entry_close != 0 ? f32((up ? c - entry_close : entry_close - c) / entry_close) : 0.0f;
                L = f32(exit_factor(up, g, in.member, in.long_periods) * c);
            }
            L = snap_to_mean(up, L, reads.mean20(b));
            if (up ? L < R : L > R) L = R;
            R = L;
        }
        out.levels.push_back(L);
    }
    out.last_level = L;
    if (own_entry) {
        for (int a = e0 + 1; a <= out.end - 1 && a <= last; ++a)
            if (reads.warned(up, a)) out.warn_bars.push_back(a);
    }
    return out;
}

}  // namespace strategy_marks

namespace {

struct WalkPaint {
    ui::Color line;
    ui::Color warning;
};

// The strategy's and the user's lines: white and magenta warnings (long),
// orange and cyan warnings (short).
WalkPaint own_entry_colours(bool up) {
    return {up ? ui::colors::white : ui::RGB(255, 140, 30), up ? ui::colors::magenta : ui::colors::cyan};
}

// The line of a walk on a pane of width W x height Ht, then the warning
// lines.
ExitPrcPaint walk_paint(double W, double Ht, const ChartView& s, const strategy_marks::ExitWalk& walk, int e0,
                        const WalkPaint& colours, bool warnings) {
    const double P = s.bar_width * 112.0, B = P * s.x_scale;
    const auto X = [&](int b) { return W - 80 - (s.end_bar + s.right_blank - b + 1) * P + B; };
    const auto y = [&](float p) { return Ht - (static_cast<double>(p) - s.main_base) * s.main_scale; };
    ExitPrcPaint out;
    out.walked = true;
    out.colour = colours.line;
    out.x = X(e0);
    out.y = y(walk.levels[0]);
    out.segments = exit_steps(W, Ht, s, walk.levels, e0, colours.line);
    if (warnings) {
        for (const int a : walk.warn_bars) {
            const double xc = X(a) - B / 2;
            out.segments.push_back({xc, y(s.disp_series(a, col::low)) + 200, xc, Ht, colours.warning});
        }
    }
    return out;
}

void paint_walk(f_pan& w, const ChartView& s, const strategy_marks::ExitWalk& walk, int e0, const WalkPaint& colours,
                bool warnings) {
    ui::Canvas& pane = w.P_main_m;
    const ExitPrcPaint p = walk_paint(pane.scale_width(), pane.scale_height(), s, walk, e0, colours, warnings);
    pane.set_fore_color(p.colour);
    pane.pset(p.x, p.y);
    pane.lines(p.segments);
}

strategy_marks::ExitWalkInput walk_input(const ChartView& s, strategy_marks::ExitMember member, int bar, int dir,
                                         float level) {
    return {.member = member,
            .e0 = bar,
            .dir = dir,
            .level = level,
            .end_bar = s.end_bar,
            .long_periods = s.period_mode == 2 || s.period_mode == 3};
}

strategy_marks::ExitWalk run_walk(const ChartView& s, strategy_marks::ExitMember member, int bar, int dir,
                                  float level) {
    return strategy_marks::walk_exit(strategy_marks::view_bars(s), walk_input(s, member, bar, dir, level));
}

}  // namespace

std::vector<ui::Canvas::Segment> exit_steps(double W, double Ht, const ChartView& s, const std::vector<float>& levels,
                                            int e0, ui::Color colour) {
    const double P = s.bar_width * 112.0, B = P * s.x_scale;
    const auto X = [&](int b) { return W - 80 - (s.end_bar + s.right_blank - b + 1) * P + B; };
    const auto y = [&](float p) { return Ht - (static_cast<double>(p) - s.main_base) * s.main_scale; };
    std::vector<ui::Canvas::Segment> segments;
    segments.reserve(2 * levels.size());
    ui::Canvas::Segment step{X(e0), y(levels[0]), X(e0) + B / 2, y(levels[0]), colour};
    segments.push_back(step);
    for (std::size_t k = 1; k < levels.size(); ++k) {
        const int b = e0 + static_cast<int>(k);
        for (const double x : {X(b) - P, X(b)}) {
            step = {step.x2, step.y2, x, y(levels[k]), colour};
            segments.push_back(step);
        }
    }
    return segments;
}

void reset_exit_prices(const ChartView& view, ChartWork& work) {
    work.long_exit_count = 0;
    work.short_exit_count = 0;
    work.monitor_date = view.end_bar >= 0 && view.end_bar < kDispRows ? view.disp_series(view.end_bar, col::date) : 0;
}

void add_exit_price(ChartWork& work, int dir, float price) {
    int& count = dir == 1 ? work.long_exit_count : work.short_exit_count;
    auto& list = dir == 1 ? work.long_exits : work.short_exits;
    if (count >= 10) return;
    count = std::max(count, 0) + 1;
    list[static_cast<std::size_t>(count)] = price;
}

ExitPrcPaint exit_prc_paint(const ChartShared& shared, const ChartSettings& settings, const ChartView& view,
                            double width, double height, int bar, int dir) {
    return exit_prc_paint(shared, settings, view, width, height, bar, dir, strategy_marks::walk_exit);
}

ExitPrcPaint exit_prc_paint(
    const ChartShared& shared, const ChartSettings& settings, const ChartView& view, double width, double height,
    int bar, int dir,
    const std::function<strategy_marks::ExitWalk(const ind::ChartBarsView&, const strategy_marks::ExitWalkInput&)>&
        walk_of) {
    if (shared.cur_stk.compare(0, 3, "000") == 0 || (dir != 1 && dir != -1)) return {};
    const strategy_marks::ExitWalk walk =
        walk_of(strategy_marks::view_bars(view), walk_input(view, strategy_marks::ExitMember::strategy, bar, dir, 0));
    if (walk.levels.empty()) return {};
    ExitPrcPaint out =
        walk_paint(width, height, view, walk, bar, own_entry_colours(dir == 1), settings.warn_lines_on == -1);
    out.listed = walk.end >= view.end_bar;
    out.exit_price = walk.last_level;
    return out;
}

void refresh_exit_legend(f_pan& w, const ChartSettings& settings, const ChartView& view, const ChartWork& work) {
    int ma_row = 1, sar_row = 1, bol_row = 1;
    show_main_legend(w, {settings, view, work}, w.frame_marks, ma_row, sar_row, bol_row);
}

void calc_exit_prc(f_pan& w, const ChartShared& shared, const ChartSettings& settings, const ChartView& view,
                   ChartWork& work, int bar, int dir) {
    if (shared.cur_stk.compare(0, 3, "000") == 0) return;
    ui::Canvas& pane = w.P_main_m;
    const ExitPrcPaint p = exit_prc_paint(shared, settings, view, pane.scale_width(), pane.scale_height(), bar, dir);
    if (p.walked) {
        pane.set_fore_color(p.colour);
        pane.pset(p.x, p.y);
        pane.lines(p.segments);
        if (p.listed) add_exit_price(work, dir, p.exit_price);
    }
    refresh_exit_legend(w, settings, view, work);
}

void draw_manual_exit(f_pan& w, const ChartSettings& settings, const ChartView& view, ChartWork& work, int bar,
                      int dir) {
    const ChartView& s = view;
    if (dir != 1 && dir != -1) return;
    const strategy_marks::ExitWalk walk = run_walk(s, strategy_marks::ExitMember::manual, bar, dir, 0);
    if (walk.levels.empty()) return;
    const bool up = dir == 1;
    ui::Canvas& pane = w.P_main_m;
    const double P = s.bar_width * 112.0;
    const double x = pane.scale_width() - 80 - (s.end_bar + s.right_blank - bar + 1) * P;
    const double Ht = pane.scale_height();
    const float price = up ? s.disp_series(bar, col::low) : s.disp_series(bar, col::high);
    const double y = Ht - (static_cast<double>(price) - s.main_base) * s.main_scale + (up ? 150 : -300);
    pane.set_fore_color(ui::colors::white);
    pane.pset(x, y);
    pane.print(up ? "▲" : "▼");
    paint_walk(w, s, walk, bar, own_entry_colours(up), settings.warn_lines_on == -1);
    if (walk.end >= s.end_bar) add_exit_price(work, dir, walk.last_level);
}

void calc_exit_prc4(f_pan& w, const ChartSettings& settings, const ChartView& view, const ChartWork& work, int bar,
                    int dir, float level) {
    const ChartView& s = view;
    if (dir == 1 || dir == -1) {
        const strategy_marks::ExitWalk walk = run_walk(s, strategy_marks::ExitMember::caller_level, bar, dir, level);
        if (!walk.levels.empty()) {
            const bool up = dir == 1;
            paint_walk(w, s, walk, bar, {up ? ui::RGB(255, 192, 30) : ui::RGB(45, 150, 255), 0}, false);
        }
    }
    refresh_exit_legend(w, settings, view, work);
}

}  // namespace chart
