// The Bollinger channel and the consolidation boxes of the main pane.

#include "chart/overlay/bollinger_overlay.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "chart/frame_marks.h"
#include "chart/overlay/kept_overlays.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/render/overlay_hooks.h"
#include "indicators/bollinger.h"
#include "indicators/single.h"
#include "indicators/sma.h"
#include "ui/canvas.h"
#include "ui/palette.h"

namespace chart {

namespace {

constexpr const char* kFile = "bol.inf";
constexpr int kMaxWindow = 50;
constexpr int kMaxOutside = 30;
constexpr int kMaxChannelPoints = 846;
constexpr int kWidthCell = 851;

using ind::single;

// One anchor's window: positions 1..n are bars anchor .. anchor - n + 1.
struct Window {
    int n = 0;
    int inside = 0;            // m
    std::vector<int> outside;  // positions of the outside bars, in order
};

// The window of anchor bar B; throws when it needs more than 50 bars or 30
// outside bars, or reaches before row 0.
Window grow_window(const OverlayBars& b, int B) {
    const float hi = b.high(B), lo = b.low(B);
    Window w;
    bool prev_outside = false;
    for (int pos = 2;; ++pos) {
        if (pos > kMaxWindow) throw std::out_of_range("box window over 50 bars");
        const int bar = B - pos + 1;
        const bool inside = b.low(bar) < hi && b.high(bar) > lo;
        if (!inside) {
            if (prev_outside) {
                w.n = pos - 2;
                break;
            }
            if (static_cast<int>(w.outside.size()) == kMaxOutside)
                throw std::out_of_range("box window over 30 outside bars");
            w.outside.push_back(pos);
        }
        prev_outside = !inside;
    }
    w.inside =
        w.n - static_cast<int>(std::count_if(w.outside.begin(), w.outside.end(), [&](int p) { return p <= w.n; }));
    return w;
}

// The box of anchor B with its window, or nothing when the window is not one.
std::optional<BolBox> box_at(const OverlayBars& b, int B, const Window& w, int end_bar) {
    std::vector<float> highs, lows;
    for (int pos = 1; pos <= w.n; ++pos) {
        const bool left_out =
            (w.outside.size() > 0 && pos == w.outside[0]) || (w.outside.size() > 1 && pos == w.outside[1]);
        if (left_out) continue;
        highs.push_back(b.high(B - pos + 1));
        lows.push_back(b.low(B - pos + 1));
    }
    if (highs.size() < 3) return std::nullopt;
    std::partial_sort(highs.begin(), highs.begin() + 3, highs.end(), std::greater<>());
    std::partial_sort(lows.begin(), lows.begin() + 3, lows.end());
    const float h1 = highs[0], h2 = highs[1], h3 = highs[2];
    const float l1 = lows[0], l2 = lows[1], l3 = lows[2];
    if (!(h2 - l2 <= single(l2 * 0.01 * (w.inside + 1)) && h1 - l1 <= single(l1 * 0.12))) return std::nullopt;

    BolBox box{B, w.n, end_bar + 1, h3, l3, BoxExit::young};
    for (int i = B + 1; i <= end_bar; ++i) {
        if (b.low(i) >= h3 || b.high(i) <= l3) {
            box.exit_bar = i;
            break;
        }
    }
    const int span = (box.exit_bar - 1 - B) + w.n;
    const bool mature = span >= 15 && (span >= 20 || overlay_ratio(double(h3) - l3, l3) < 0.08);
    if (mature) {
        const float c = b.close(box.exit_bar);
        box.exit = c >= h3 ? BoxExit::up : c <= l3 ? BoxExit::down : BoxExit::inside;
    }
    return box;
}

bool any_strategy_preset(const ChartSettings& s) {
    return s.pan1_on == -1 || s.pan2_on == -1 || s.pan3_on == -1 || s.pan4_on == -1;
}

void compute_channel(BolMarks& m, const OverlayFrame& f, const OverlayBars& b, const BolSettings& set) {
    const int n = f.end_bar - f.start + 1;
    if (n < 1 || n > kMaxChannelPoints) return;
    const std::span<const float> close(b.view.close.data, static_cast<std::size_t>(b.view.close.rows));
    const auto points = ind::bollinger_fixed_divisor(close, f.start, f.end_bar, set.period);
    std::vector<ind::BollingerPoint> pt(static_cast<std::size_t>(n));
    std::copy(points.begin(), points.begin() + std::min<std::ptrdiff_t>(n, std::ssize(points)), pt.begin());
    for (int k = 1; k <= n; ++k) {
        m.bol_buf[static_cast<std::size_t>(k)] = pt[static_cast<std::size_t>(k - 1)].mid;
        m.bol_buf[static_cast<std::size_t>(kWidthCell + k)] = pt[static_cast<std::size_t>(k - 1)].width;
    }
    m.bol_buf[850] = static_cast<float>(n);
    m.bol_buf[847] = static_cast<float>(set.period);
    m.bol_buf[848] = static_cast<float>(set.colours[3]);
    m.bol_buf[849] = static_cast<float>(set.colours[5]);
    m.bol_buf[1699] = static_cast<float>(set.colours[4]);
    m.bol_buf[1701] = 0;
    CurveSegments& segments = m.channel;
    segments.reserve(3 * static_cast<std::size_t>(n));
    for (int j = f.start + 1; j <= f.end_bar; ++j) {
        const auto& p = pt[static_cast<std::size_t>(j - f.start - 1)];
        const auto& q = pt[static_cast<std::size_t>(j - f.start)];
        if (!(p.mid > 0)) continue;
        add_bar_segment(segments, f, j, p.mid, q.mid, set.colours[2]);
        add_bar_segment(segments, f, j, double(p.mid) + p.width, double(q.mid) + q.width, set.colours[0]);
        add_bar_segment(segments, f, j, double(p.mid) - p.width, double(q.mid) - q.width, set.colours[1]);
    }
    m.channel_drawn = true;
}

void compute_box(BolMarks& m, const ChartSettings& s, const OverlayFrame& f, const OverlayBars& b, const BolBox& box,
                 const BolSettings& set) {
    if (box.exit == BoxExit::inside) return;
    const int d = box.exit_bar - 1;
    const double xb = f.calc_bar_x(box.anchor);
    const double x1 = xb - (box.window - 0.5) * f.pitch, x2 = xb + (d - box.anchor + 0.5) * f.pitch;
    const double y1 = f.calc_price_y(box.top), y2 = f.calc_price_y(box.bottom);
    if (box.exit == BoxExit::young) {
        m.boxes.push_back({x1, y1, x2, y2, set.colours[2], std::nullopt, {}});
        return;
    }
    const bool up = box.exit == BoxExit::up;
    const ui::Color outline = box.exit_bar > f.end_bar ? ui::colors::yellow : up ? ui::colors::white : ui::colors::cyan;
    m.boxes.push_back({x1, y1, x2, y2, outline, std::nullopt, {}});
    if (any_strategy_preset(s)) return;
    BolMarks::Box& out = m.boxes.back();
    const int i = box.exit_bar;
    if (up) out.arrow = OverlayGlyph{f.calc_bar_x(i) - 80, f.calc_price_y(b.low(i)) + 200, "↑", ui::colors::white};
    else out.arrow = OverlayGlyph{f.calc_bar_x(i) - 80, f.calc_price_y(b.high(i)) - 300, "↓", ui::colors::white};

    float prev = single(box.bottom + (double(box.top) - box.bottom) / 2);
    const ui::Color line = up ? ui::colors::white : ui::colors::cyan;
    const double half = f.view.body / 2.0;
    for (const StopStep& st : box_stop_line(b, box, up, f.end_bar)) {
        const double x = f.calc_bar_x(st.bar);
        BolMarks::Step& step = out.steps.emplace_back();
        if (st.burst_mark) step.burst = OverlayGlyph{x - 80, f.calc_price_y(b.high(st.bar)) - 200, "※", st.burst};
        step.rise = {x - half, f.calc_price_y(prev), x - half, f.calc_price_y(st.level), line};
        step.level = {x - half, f.calc_price_y(st.level), x + half, f.calc_price_y(st.level), line};
        prev = st.level;
    }
}

void restart_bol_marks(BolMarks& m) {
    m.channel_drawn = false;
    m.channel.clear();
    m.boxes.clear();
}

void work_bol(BolMarks& m, const ChartSettings& s, const BolSettings& set, const OverlayFrame& f,
              const OverlayBars& b) {
    if (f.too_wide()) return;
    if (s.bol_mode_a == -1) compute_channel(m, f, b, set);
    if (s.bol_mode_b != -1) return;
    for (const BolBox& box : find_bol_boxes(b, f.start, f.end_bar)) compute_box(m, s, f, b, box, set);
}

}  // namespace

void compute_bol(const ChartDocument&, const ChartSettings& s, const ChartView& v, FrameMarks& marks) {
    BolMarks& m = marks.bollinger;
    restart_bol_marks(m);
    const BolSettings set = read_bol_settings();
    work_bol(m, s, set, overlay_frame(v, marks.pane_width, marks.pane_height, v.main_scale, v.main_base),
             overlay_bars(v));
}

namespace {

// All work_bol reads.
BolKey bol_key(const BolSettings& set, const ChartSettings& s, const ChartView& v, const OverlayFrame& f,
               const OverlayBars& b, const BolMarks& before) {
    BolKey key{set,
               {overlay_frame_key(v, f)},
               {s.bol_mode_a, s.bol_mode_b, s.pan1_on, s.pan2_on, s.pan3_on, s.pan4_on},
               {price_columns(b)},
               {before.bol_buf}};
    for (int r = 0; r <= b.last_bar; ++r) key.columns.value.push_back(b.volume(r));
    return key;
}

}  // namespace

void compute_kept_bol(KeptBolMarks& kept, const ChartSettings& s, const ChartView& v, FrameMarks& marks) {
    BolMarks& m = marks.bollinger;
    restart_bol_marks(m);
    const BolSettings set = read_bol_settings();
    const OverlayFrame f = overlay_frame(v, marks.pane_width, marks.pane_height, v.main_scale, v.main_base);
    const OverlayBars b = overlay_bars(v);
    m = kept.take("the Bollinger overlay's marks", bol_key(set, s, v, f, b, m), [&] {
        BolMarks afresh = m;
        work_bol(afresh, s, set, f, b);
        return afresh;
    });
}

void paint_bol(ui::Canvas& pane, const ChartView&, const FrameMarks& marks) {
    const BolMarks& m = marks.bollinger;
    if (m.channel_drawn) pane.lines(m.channel);
    for (const BolMarks::Box& box : m.boxes) {
        pane.box(box.x1, box.y1, box.x2, box.y2, box.colour);
        if (box.arrow) draw_glyph(pane, *box.arrow);
        for (const BolMarks::Step& st : box.steps) {
            if (st.burst) draw_glyph(pane, *st.burst);
            pane.line(st.rise.x1, st.rise.y1, st.rise.x2, st.rise.y2, st.rise.color);
            pane.line(st.level.x1, st.level.y1, st.level.x2, st.level.y2, st.level.color);
        }
    }
}

BolSettings read_bol_settings() {
    const auto items = read_settings_fields(kFile, 7);
    BolSettings set;
    set.period = settings_int16(items[0], kFile);
    for (std::size_t k = 0; k < set.colours.size(); ++k) set.colours[k] = settings_colour(items[k + 1], kFile);
    return set;
}

std::vector<BolBox> find_bol_boxes(const OverlayBars& b, int start, int end_bar) {
    std::vector<BolBox> out;
    // A window that cannot be formed ends the pass; the boxes found so far
    // stand.
    try {
        for (int B = end_bar; B >= start;) {
            const Window w = grow_window(b, B);
            const auto box = w.inside >= 6 ? box_at(b, B, w, end_bar) : std::nullopt;
            if (!box) {
                B -= 1;
                continue;
            }
            out.push_back(*box);
            B -= w.n + 1;
        }
    } catch (const std::out_of_range&) {}
    return out;
}

std::vector<StopStep> box_stop_line(const OverlayBars& b, const BolBox& box, bool up, int end_bar) {
    std::vector<StopStep> out;
    const std::span<const float> volume(b.view.volume.data, static_cast<std::size_t>(b.view.volume.rows));
    float stop = single(box.bottom + (double(box.top) - box.bottom) / 2);
    for (int k = box.exit_bar; k <= std::min(end_bar, b.last_bar); ++k) {
        const float c = b.close(k);
        if (up ? c < stop : c > stop) break;
        if (k - 13 < 0) throw std::out_of_range("stop line volume means before row 0");
        const double older = ind::mean_of_whole_sums(volume, k - 4, 10);
        const double recent = ind::mean_of_whole_sums(volume, k, 10);
        const double v_min = std::min(older, recent);
        float hi10 = 0, lo10 = 1.0e8F;  // 99999999 as a single holds 1.0E+8
        for (int t = k - 9; t <= k; ++t) {
            hi10 = std::max(hi10, b.high(t));
            lo10 = std::min(lo10, b.low(t));
        }
        const double vol = b.volume(k), prev_close = b.close(k - 1);
        StopStep st{k, 0, ui::colors::white, false};
        if (up) {
            if (b.high(k) >= 0.99 * hi10 && vol >= 1.75 * v_min && overlay_ratio(c - prev_close, prev_close) >= 0.065) {
                stop = std::max({stop, single(0.95 * c), box.bottom});
                const bool long_shadow = overlay_ratio(double(b.high(k)) - c, prev_close) >= 0.022;
                st.burst = vol >= 2.7 * recent && long_shadow ? ui::colors::magenta : ui::colors::white;
                st.burst_mark = true;
            }
            if (overlay_ratio(double(c) - stop, stop) >= 0.08) stop = single(0.92 * c);
        } else {
            if (b.low(k) >= 1.01 * lo10 && vol >= v_min) stop = std::min({stop, single(1.05 * c), box.top});
            if (overlay_ratio(double(stop) - c, c) >= 0.08) stop = single(1.08 * c);
        }
        st.level = stop;
        out.push_back(st);
    }
    return out;
}

}  // namespace chart
