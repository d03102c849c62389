#include "chart/notes/k_patterns.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "chart/chart_state.h"
#include "chart/frame_marks.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/render/overlay_hooks.h"
#include "indicators/single.h"

namespace chart {

namespace {

class Bars {
public:
    Bars(const ind::BarColumns& b, int n) : b_(b), n_(n) {}
    // Bar n - k exists (bar 1 and later).
    bool has(int back) const { return n_ - back >= 1 && n_ - back < b_.size(); }
    float O(int back) const { return b_.open[idx(back)]; }
    float H(int back) const { return b_.high[idx(back)]; }
    float L(int back) const { return b_.low[idx(back)]; }
    float C(int back) const { return b_.close[idx(back)]; }
    float V(int back) const { return b_.volume[idx(back)]; }
    bool red(int back) const { return C(back) > O(back); }
    bool black(int back) const { return C(back) < O(back); }

private:
    std::size_t idx(int back) const { return static_cast<std::size_t>(n_ - back); }
    const ind::BarColumns& b_;
    int n_;
};

// a / b in single precision; nothing for b = 0.
std::optional<float> ratio(double a, double b) {
    if (b == 0) return std::nullopt;
    return ind::single(a / b);
}
bool at_least(double a, double b, float limit) {
    const auto r = ratio(a, b);
    return r && *r >= limit;
}
bool at_most(double a, double b, float limit) {
    const auto r = ratio(a, b);
    return r && *r <= limit;
}

// Where bar n - 1 lies in the range of bars n - 5 .. n - 1.
struct Position {
    bool ok = false;
    float mx = 0, mn = 999999;
    float low = 0, high = 0, spread = 0;  // posL, posH, mx / mn

    // The low of bar n - back within the range.
    float low_of(float l) const { return ind::single((double(l) - mn) / (double(mx) - mn)); }
    bool low_end(float limit) const { return ok && low < 0.1f && spread >= limit; }
    bool high_end(float limit) const { return ok && high < 0.1f && spread >= limit; }
};

Position position(const Bars& b) {
    Position p;
    if (!b.has(5)) return p;
    for (int k = 1; k <= 5; ++k) {
        p.mx = std::max(p.mx, b.H(k));
        p.mn = std::min(p.mn, b.L(k));
    }
    if (p.mn <= 0 || p.mx == p.mn) return p;
    p.ok = true;
    p.low = p.low_of(b.L(1));
    p.high = ind::single((double(p.mx) - b.H(1)) / (double(p.mx) - p.mn));
    p.spread = ind::single(double(p.mx) / p.mn);
    return p;
}

// A single-bar island that is a doji with both shadows.
bool abandoned(const Bars& b) { return b.O(1) == b.C(1) && b.H(1) > b.C(1) && b.L(1) < b.C(1); }

KPattern star(const Bars& b, bool morning) {
    if (!b.has(2)) return {};
    if (morning ? !(b.L(0) > b.H(1)) : !(b.H(0) < b.L(1))) return {};
    for (int k = 2; k <= 20 && b.has(k); ++k) {
        if (morning ? b.H(k) < b.L(0) : b.L(k) > b.H(0)) continue;
        float m = morning ? b.H(1) : b.L(1);
        for (int j = 1; j < k; ++j) m = morning ? std::max(m, b.H(j)) : std::min(m, b.L(j));
        if (morning ? !(b.L(k) > m) : !(b.H(k) < m)) return {};
        const char* name = k == 2 ? (abandoned(b) ? (morning ? "晨星棄嬰" : "夜星棄嬰") : (morning ? "晨星" : "夜星"))
                                  : (morning ? "孤島晨星" : "孤島夜星");
        return {name, morning ? "U" : "D"};
    }
    return {};
}

bool three_methods(const Bars& b, bool rising) {
    if (!b.has(6) || !(b.C(1) > 0)) return false;
    if (rising ? !(b.red(0) && at_least(b.C(0) - b.O(0), b.C(1), 0.01f))
               : !(b.black(0) && at_least(b.O(0) - b.C(0), b.C(1), 0.01f)))
        return false;
    for (int k = 1; k <= 6; ++k)
        if (rising ? !(b.C(0) > b.H(k)) : !(b.C(0) < b.L(k))) return false;
    for (const int m : {4, 5, 6}) {
        bool holds = true;
        for (int j = m - 1; j >= 1 && holds; --j)
            holds = rising ? b.C(m) >= b.H(j) && b.O(m) <= b.L(j) : b.O(m) >= b.H(j) && b.C(m) <= b.L(j);
        if (holds) return true;
    }
    return false;
}

bool small_body_with_shadows(const Bars& b, int k) {
    return at_most(std::fabs(double(b.O(k)) - b.C(k)), b.C(k), 0.0025f) && b.H(k) > b.C(k) && b.L(k) < b.C(k);
}

}  // namespace

KPattern find_k_pattern(const ind::BarColumns& bars, int n) {
    const Bars b(bars, n);
    if (!b.has(0) || b.V(0) < 500 || b.C(0) < 2) return {};
    if (KPattern k = star(b, true); !k.name.empty()) return k;
    if (KPattern k = star(b, false); !k.name.empty()) return k;
    if (three_methods(b, true)) return {"上升三法", "U"};
    if (three_methods(b, false)) return {"下降三法", "D"};
    const Position p = position(b);
    const auto has = [&](int k) { return b.has(k); };

    if (p.low_end(1.07f) && b.red(0) && b.black(1) && b.black(2) && b.black(3) && b.C(0) >= b.H(1) &&
        b.C(0) >= b.H(2) && b.C(0) >= b.H(3))
        return {"一紅吃三黑", "U"};
    if (p.high_end(1.07f) && b.black(0) && b.red(1) && b.red(2) && b.red(3) && b.C(0) <= b.L(1) && b.C(0) <= b.L(2) &&
        b.C(0) <= b.L(3))
        return {"一黑吃三紅", "D"};
    if (p.low_end(1.1f) && b.black(3) && b.black(2) && at_least(b.O(3) - b.C(3), b.C(3), 0.01f) &&
        at_least(b.O(3) - b.C(2), b.C(2), 0.01f) && b.O(1) < b.C(2) && b.H(1) > b.C(2) && b.O(0) >= b.H(1) &&
        b.C(0) <= b.L(1))
        return {"閨中乳燕", "U"};
    const bool three_stars =
        has(2) && small_body_with_shadows(b, 2) && small_body_with_shadows(b, 1) && small_body_with_shadows(b, 0);
    if (p.high_end(1.07f) && three_stars) return {"空頭三星", "D"};
    if (p.low_end(1.07f) && three_stars) return {"多頭三星", "U"};
    if (p.ok && p.low_of(b.L(2)) < 0.1f && p.spread >= 1.07f && b.black(2) && b.red(1) && b.C(1) > b.O(2) &&
        b.O(1) < b.O(2) && b.black(0) && b.O(0) > b.C(1) && b.C(0) < b.O(1) &&
        at_most(std::fabs(double(b.C(0)) - b.C(2)), b.C(0), 0.0025f))
        return {"多頭三明治", "U"};
    if (has(2) && b.black(2) && b.red(1) && b.O(2) > b.C(1) && b.C(2) < b.O(1) && b.red(0) && b.C(0) > b.H(1) &&
        b.C(0) > b.H(2))
        return {"內困三紅", "U"};
    if (has(2) && b.red(2) && b.black(1) && b.O(2) < b.C(1) && b.C(2) > b.O(1) && b.black(0) && b.C(0) < b.L(1) &&
        b.C(0) < b.L(2))
        return {"內困三黑", "D"};
    const auto small_upper = [&](int k) { return at_most(double(b.H(k)) - b.C(k), b.C(k), 0.003f); };
    const auto small_lower = [&](int k) { return at_most(double(b.C(k)) - b.L(k), b.C(k), 0.003f); };
    if (has(2) && b.red(2) && b.red(1) && b.red(0) && b.O(2) < b.O(1) && b.O(1) < b.C(2) && b.O(1) < b.O(0) &&
        b.O(0) < b.C(1) && small_upper(2) && small_upper(1) && small_upper(0))
        return {"三紅兵", "U"};
    if (has(2) && b.black(2) && b.black(1) && b.black(0) && b.C(2) < b.O(1) && b.O(1) < b.O(2) && b.C(1) < b.O(0) &&
        b.O(0) < b.O(1) && small_lower(2) && small_lower(1) && small_lower(0))
        return {"三烏鴉", "D"};
    if (has(3) && b.red(2) && at_least(b.C(2) - b.O(2), b.C(3), 0.015f) && b.black(0) &&
        at_least(b.O(0) - b.C(0), b.C(1), 0.015f) && b.black(1) && b.L(1) > b.H(2) && b.O(0) > b.O(1) &&
        b.C(0) <= b.C(1) && b.L(0) > b.H(2))
        return {"雙鴉旋空", "D"};
    if (has(1) && b.black(1) && b.red(0) && b.V(0) > b.V(1) && b.C(0) >= b.H(1) && b.O(0) <= b.L(1) &&
        at_least(b.C(0) - b.O(0), b.C(1), 0.015f))
        return {"多頭吞噬線", "U"};
    if (has(1) && b.red(1) && b.black(0) && b.V(0) > b.V(1) && b.C(0) <= b.L(1) && b.O(0) >= b.H(1) &&
        at_least(b.O(0) - b.C(0), b.C(1), 0.015f))
        return {"空頭吞噬線", "D"};
    if (has(2) && b.black(1) && b.red(0) && b.V(0) < b.V(1) && b.O(1) >= b.H(0) && b.C(1) <= b.L(0) &&
        at_least(b.O(1) - b.C(1), b.C(2), 0.01f))
        return {"多頭母子懷抱線", "U"};
    if (has(2) && b.red(1) && b.black(0) && b.V(0) < b.V(1) && b.C(1) >= b.H(0) && b.O(1) <= b.L(0) &&
        at_least(b.C(1) - b.O(1), b.C(2), 0.01f))
        return {"空頭母子懷抱線", "D"};
    if (has(2) && b.black(1) && b.red(0) && b.O(0) == b.O(1) && at_least(b.O(1) - b.C(1), b.C(2), 0.01f) &&
        at_least(b.C(0) - b.O(0), b.C(1), 0.01f))
        return {"多頭隔離線", "U"};
    if (has(2) && b.red(1) && b.black(0) && b.O(0) == b.O(1) && at_least(b.C(1) - b.O(1), b.C(2), 0.01f) &&
        at_least(b.O(0) - b.C(0), b.C(1), 0.01f))
        return {"空頭隔離線", "D"};
    if (p.high_end(1.1f) && b.red(1) && b.black(0) && b.O(0) >= b.C(1) && b.O(1) < b.C(0) && b.C(0) < b.C(1) &&
        at_least(b.C(1) - b.O(1), b.C(2), 0.01f) && at_least(b.O(0) - b.C(0), b.C(1), 0.01f) &&
        b.C(0) <= (double(b.O(1)) + b.C(1)) / 2)
        return {"烏雲罩頂", "D"};
    if (p.low_end(1.1f) && b.black(1) && b.red(0) && b.O(0) <= b.C(1) && b.C(1) < b.C(0) && b.C(0) < b.O(1) &&
        at_least(b.O(1) - b.C(1), b.C(2), 0.01f) && at_least(b.C(0) - b.O(0), b.C(1), 0.01f) &&
        b.C(0) >= (double(b.O(1)) + b.C(1)) / 2)
        return {"底部貫穿線", "U"};
    if (p.low_end(1.07f) && b.black(1) && b.black(0) && b.O(0) > b.O(1) && b.C(0) == b.C(1) &&
        at_least(b.O(0) - b.C(0), b.C(1), 0.01f))
        return {"對齊低點", "U"};
    if (has(1) && b.C(0) == b.H(0) && b.O(0) == b.L(0) && at_least(b.C(0) - b.O(0), b.C(1), 0.02f))
        return {"長陽線", "U"};
    if (has(1) && b.O(0) == b.H(0) && b.C(0) == b.L(0) && at_least(b.O(0) - b.C(0), b.C(1), 0.02f))
        return {"長陰線", "D"};
    const double body = std::fabs(double(b.C(0)) - b.O(0));
    const float top = std::max(b.O(0), b.C(0)), bottom = std::min(b.O(0), b.C(0));
    const bool wide = has(1) && at_least(double(b.H(0)) - b.L(0), b.C(1), 0.02f);
    if (p.high_end(1.1f) && (b.L(0) == b.O(0) || b.L(0) == b.C(0)) && body > 0 &&
        at_least(double(b.H(0)) - top, body, 2.0f) && wide)
        return {"流星線", "D"};
    if (p.low_end(1.1f) && (b.H(0) == b.O(0) || b.H(0) == b.C(0)) && body > 0 &&
        at_least(double(bottom) - b.L(0), body, 2.0f) && wide)
        return {"鎚子線", "U"};
    return {};
}

void draw_k_patterns(f_pan&, const ChartView& view, FrameMarks& marks, int& i) {
    const KPattern k = find_k_pattern(disp_columns(view), i);
    marks.kpat_name = k.name;
    marks.kpat_dir = k.dir;
}

}  // namespace chart
