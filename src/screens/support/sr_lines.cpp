#include "screens/support/sr_lines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "common/format.h"
#include "common/numbers.h"
#include "indicators/single.h"

namespace screens::support {

namespace {

using ind::single;

constexpr float kLineTolerance = 0.01f;
constexpr float kConfirmTolerance = 0.015f;

// Relative deviation of a y from the line's y at the same x, divided by the
// line's y with its sign.
float deviation(float line_y, float y) {
    if (line_y == 0) return y == line_y ? 0.0f : std::numeric_limits<float>::infinity();
    return single(std::fabs(double(line_y) - y) / line_y);
}

bool line_test(const PivotList& p, int k, int first, int n, float s, LineKind kind) {
    for (int i = std::max(first, 0); i <= n - 1; ++i) {
        const float line_y = single(p[k].y - double(single(double(p[i].x) - p[k].x)) * s);
        const bool beyond = kind == LineKind::resistance ? p[i].y < line_y : p[i].y > line_y;
        if (beyond && deviation(line_y, p[i].y) > kLineTolerance) return false;
    }
    return true;
}

class LineSearch {
public:
    LineSearch(const ChartGeometry& g, float newest_close, SrDetection& out)
        : g_(g), out_(out), y_top_(g.y(single(1.14 * newest_close))), y_bot_(g.y(single(0.86 * newest_close))) {}

    void three_pivot_lines(const PivotList& p, LineKind kind) {
        const int n = static_cast<int>(p.size()) - 1;
        const float two_w = single(2.0 * g_.bar_pitch);
        for (int k = 1; k <= n - 2; ++k) {
            for (int a = k + 1; a <= n - 1; ++a) {
                const float gap = single(double(p[a].x) - p[k].x);
                if (!(gap > two_w)) continue;
                const float s = single((double(p[k].y) - p[a].y) / std::fabs(gap));
                // The line test and the band do not depend on the confirming pivot.
                std::optional<bool> holds;
                const float y_end = end_y(p[a], s);
                for (int c = a + 1; c <= n; ++c) {
                    const float run = single(double(p[c].x) - p[a].x);
                    if (!(run > two_w) || p[c].y == 0) continue;
                    const float line_c = single(p[a].y - double(run) * s);
                    if (!(single(std::fabs(double(p[c].y) - line_c) / p[c].y) <= kConfirmTolerance)) continue;
                    if (!holds)
                        holds = kind == LineKind::resistance ? chk_res_line(p, k, n, s) : chk_sup_line(p, k, n, s);
                    if (*holds && in_band(y_end)) accept(kind, p[k], y_end);
                }
            }
        }
    }

    void long_lines(const PivotList& p, LineKind kind) {
        const int n = static_cast<int>(p.size()) - 1;
        const float w = g_.bar_pitch;
        const float min_span = single(22.0 * w), far_span = single(60.0 * w), near_tail = single(8.0 * w);
        for (int g = 1; g <= n - 2; ++g) {
            for (int a = g + 1; a <= n - 1; ++a) {
                const float span = single(double(p[a].x) - p[g].x);
                const float tail = single(double(g_.x_end) - p[a].x);
                if (span <= min_span || (tail < near_tail && span > far_span)) continue;
                const float s = single((double(p[g].y) - p[a].y) / std::fabs(span));
                const bool holds =
                    kind == LineKind::resistance ? chk_res_line_ext(p, g, n, s) : chk_sup_line_ext(p, g, n, s);
                if (!holds) continue;
                const float y_end = end_y(p[a], s);
                if (in_band(y_end)) accept(kind, p[g], y_end);
            }
        }
    }

private:
    const ChartGeometry& g_;
    SrDetection& out_;
    float y_top_, y_bot_;

    float end_y(const Pivot& a, float s) const { return single(a.y - double(single(g_.x_end - double(a.x))) * s); }
    bool in_band(float y_end) const { return y_top_ < y_end && y_end < y_bot_; }

    void accept(LineKind kind, const Pivot& from, float y_end) {
        SrLine l;
        l.kind = kind;
        l.from = from;
        l.y_end = y_end;
        l.price = single(std::floor(single(double(g_.price(y_end)) * 100)) / 100);
        const float bars_back = single((g_.x_end - double(from.x) + 0.5) / g_.bar_pitch);
        l.anchor_bar = 100 - static_cast<int>(std::floor(bars_back));
        l.term = line_term(l.anchor_bar);
        out_.prices[static_cast<int>(kind)][static_cast<int>(l.term)].push_back(l.price);
        out_.lines.push_back(l);
    }
};

}  // namespace

int ChartGeometry::X(int slot) const {
    return static_cast<int>(common::round_even(single(double(single((slot - 1) * double(bar_pitch))) + 50)));
}

float ChartGeometry::y(double p) const { return single(H - (p - base) * k); }

float ChartGeometry::price(double y_value) const { return single((H - y_value) / k + base); }

std::optional<ChartGeometry> chart_geometry(double W, double H, float hi, float lo) {
    ChartGeometry g;
    g.W = W;
    g.H = H;
    g.bar_pitch = std::min(single((W - 150) / 100), 400.0f);
    g.body_w = single(0.7 * g.bar_pitch);
    g.hi = hi;
    g.lo = lo;
    g.range = single(double(hi) - lo);
    if (!(g.range > 0)) return std::nullopt;
    g.base = single(lo - 0.075 * g.range);
    g.k = single(H / (1.15 * g.range));
    g.x_end = static_cast<int>(common::round_even(single(double(single(99.0 * g.bar_pitch)) + 50 + g.body_w / 2.0)));
    return g;
}

PivotLists find_pivots(const SrBars& bars, int first_slot, const ChartGeometry& g) {
    PivotLists out;
    const float half = g.body_w / 2;
    out.hi_pivots.push_back({static_cast<float>(g.X(first_slot)), g.y(bars[first_slot][col_high])});
    out.lo_pivots.push_back({static_cast<float>(g.X(first_slot)), g.y(bars[first_slot][col_low])});
    for (int h = std::max(4, first_slot + 3); h <= 97; ++h) {
        bool high = true, low = true;
        for (int j = h - 3; j <= h + 3; ++j) {
            if (j == h) continue;
            high = high && bars[h][col_high] >= bars[j][col_high];
            low = low && bars[h][col_low] <= bars[j][col_low];
        }
        const float x = single(g.X(h) + double(half));
        if (high) out.hi_pivots.push_back({x, g.y(bars[h][col_high])});
        if (low) out.lo_pivots.push_back({x, g.y(bars[h][col_low])});
    }
    const float x_newest = single(g.X(kSrSlots) + double(half));
    out.hi_pivots.push_back({x_newest, g.y(bars[kSrSlots][col_high])});
    out.lo_pivots.push_back({x_newest, g.y(bars[kSrSlots][col_low])});
    return out;
}

void thin_pivots(PivotList& p, LineKind kind, float bar_pitch) {
    const float near_limit = single(2.0 * bar_pitch + 2);
    int i = 2;
    while (i <= static_cast<int>(p.size()) - 3) {
        const bool near = single(double(p[i + 1].x) - p[i].x) <= near_limit;
        const bool a1 = p[i - 1].y < p[i].y, a2 = p[i + 1].y < p[i + 2].y;
        const bool d1 = p[i - 1].y > p[i].y, d2 = p[i + 1].y > p[i + 2].y;
        if (near && !((d1 || d2) && (a1 || a2))) {
            const bool falls_to_i = p[i - 1].y >= p[i].y;
            const int drop = (kind == LineKind::resistance) == falls_to_i ? i + 1 : i;
            p.erase(p.begin() + drop);
            i = 2;
        } else {
            ++i;
        }
    }
}

bool chk_res_line(const PivotList& p, int k, int n, float s) {
    return line_test(p, k, k + 1, n, s, LineKind::resistance);
}
bool chk_sup_line(const PivotList& p, int k, int n, float s) { return line_test(p, k, k + 1, n, s, LineKind::support); }
bool chk_res_line_ext(const PivotList& p, int k, int n, float s) {
    return line_test(p, k, k - 1, n, s, LineKind::resistance);
}
bool chk_sup_line_ext(const PivotList& p, int k, int n, float s) {
    return line_test(p, k, k - 1, n, s, LineKind::support);
}

Term line_term(int m) {
    if (m > 70) return Term::short_term;
    if (m >= 41) return Term::medium_term;
    return Term::long_term;
}

SrDetection find_sr_lines(const SrBars& bars, int first_slot, const ChartGeometry& g) {
    PivotLists p = find_pivots(bars, first_slot, g);
    thin_pivots(p.hi_pivots, LineKind::resistance, g.bar_pitch);
    thin_pivots(p.lo_pivots, LineKind::support, g.bar_pitch);
    return detect_lines(std::move(p), g, bars[kSrSlots][col_close]);
}

SrDetection detect_lines(PivotLists thinned, const ChartGeometry& g, float newest_close) {
    SrDetection d;
    d.pivots = std::move(thinned);
    LineSearch search(g, newest_close, d);
    search.three_pivot_lines(d.pivots.hi_pivots, LineKind::resistance);
    search.three_pivot_lines(d.pivots.lo_pivots, LineKind::support);
    search.long_lines(d.pivots.hi_pivots, LineKind::resistance);
    search.long_lines(d.pivots.lo_pivots, LineKind::support);
    return d;
}

std::string sr_caption(std::vector<float> prices) {
    std::sort(prices.begin(), prices.end());
    std::string caption;
    float before = 0;
    for (float v : prices) {
        if (v == before) continue;
        caption += caption.empty() ? " " : "\u3000";
        caption += common::single_text(v);
        before = v;
    }
    return caption;
}

}  // namespace screens::support
