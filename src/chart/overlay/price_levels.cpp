#include "chart/overlay/price_levels.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "chart/chart_state.h"

namespace chart {

namespace {

constexpr int kBars = 100;
constexpr int kMaxIndex = 50;  // point lists and level lists end at index 50

struct Fault {};

// A swing-point list: index 0 the window's first bar, then the swings in
// time order, the last index the window's last bar.
struct Points {
    std::vector<float> x, y;
    int n() const { return static_cast<int>(x.size()) - 1; }
    void erase(int g) {
        x.erase(x.begin() + g);
        y.erase(y.begin() + g);
    }
};

float div(float a, float b) {
    if (b == 0) throw Fault{};
    return a / b;
}

// Nearest with halves to even, as a 16-bit position.
float position16(float v) {
    const float r = std::nearbyint(v);
    if (r > 32767 || r < -32768) throw Fault{};
    return r;
}

// Whether the line from point i with slope m keeps the points first..n-1 on
// its side within 1 % of its y.
bool line_holds(const Points& p, int i, int first, float m, bool highs) {
    for (int t = std::max(first, 0); t <= p.n() - 1; ++t) {
        const float yl = p.y[i] - (p.x[t] - p.x[i]) * m;
        const float off = div(std::fabs(yl - p.y[t]), yl);
        const bool beyond = highs ? p.y[t] < yl : p.y[t] > yl;
        if (off > 0.01f && beyond) return false;
    }
    return true;
}

void thin(Points& p, float P, bool highs) {
    int g = 2;
    while (g <= p.n() - 2) {
        const bool apart = p.x[g + 1] - p.x[g] > 2 * P + 2;
        const bool turns =
            (p.y[g - 1] > p.y[g] && p.y[g + 1] < p.y[g + 2]) || (p.y[g - 1] < p.y[g] && p.y[g + 1] > p.y[g + 2]);
        if (apart || turns) {
            ++g;
            continue;
        }
        const bool rising = p.y[g - 1] < p.y[g];
        p.erase(highs == rising ? g : g + 1);
        g = 2;
    }
}

struct Layout {
    float H, L0, S, P, XR, YHI, YLO;
    float price(float y) const { return div(H - y, S) + L0; }
};

// Appends the level where the line through j with slope m meets the right
// edge, when it meets it inside the band, to the group of point i.
void add_level(std::array<std::vector<float>, 3>& groups, const Layout& l, const Points& p, int i, int j, float m) {
    const float yR = p.y[j] - (l.XR - p.x[j]) * m;
    if (!(l.YHI < yR && yR < l.YLO)) return;
    const float level = std::floor(l.price(yR) * 100) / 100;
    const int s = kBars - static_cast<int>(std::floor(div(l.XR - p.x[i] + 0.5f, l.P)));
    auto& list = groups[s > 70 ? 0 : s >= 41 ? 1 : 2];
    if (static_cast<int>(list.size()) >= kMaxIndex) throw Fault{};
    list.push_back(level);
}

std::array<std::vector<float>, 3> side_levels(const Points& p, const Layout& l, bool highs) {
    std::array<std::vector<float>, 3> groups;
    const int n = p.n();
    const float P = l.P;
    for (int i = 1; i <= n - 2; ++i)
        for (int j = i + 1; j <= n - 1; ++j)
            for (int k = j + 1; k <= n; ++k) {
                if (!(p.x[j] - p.x[i] > 2 * P && p.x[k] - p.x[j] > 2 * P)) continue;
                const float m = div(p.y[i] - p.y[j], std::fabs(p.x[j] - p.x[i]));
                const float yk = p.y[j] - (p.x[k] - p.x[j]) * m;
                if (div(std::fabs(p.y[k] - yk), p.y[k]) > 0.015f) continue;
                if (!line_holds(p, i, i + 1, m, highs)) continue;
                add_level(groups, l, p, i, j, m);
            }
    for (int i = 1; i <= n - 2; ++i)
        for (int j = i + 1; j <= n - 1; ++j) {
            const float d = p.x[j] - p.x[i];
            const float e = l.XR - p.x[j];
            if (d <= 22 * P || (e < 8 * P && d > 60 * P)) continue;
            const float m = div(p.y[i] - p.y[j], std::fabs(d));
            if (!line_holds(p, i, i - 1, m, highs)) continue;
            add_level(groups, l, p, i, j, m);
        }
    return groups;
}

std::array<std::vector<float>, 6> compute(std::span<const LevelBar> bars, float H, float W) {
    if (bars.size() != kBars) throw Fault{};
    float hmax = 0, lmin = 9999;
    for (const LevelBar& b : bars) {
        hmax = std::max(hmax, b.high);
        lmin = std::min(lmin, b.low);
    }
    const float R = hmax - lmin;
    if (R == 0) throw Fault{};
    Layout l{};
    l.H = H;
    l.L0 = lmin - 0.075f * R;
    l.S = div(H, 1.15f * R);
    l.P = std::min((W - 150) / 100, 400.0f);
    const float B = 0.7f * l.P;
    auto y = [&](float price) { return H - (price - l.L0) * l.S; };
    auto XL = [&](int pos) { return position16(50 + static_cast<float>(pos - 1) * l.P); };
    l.XR = position16(99 * l.P + 50 + B / 2);
    const float close = bars[kBars - 1].close;
    l.YHI = y(1.14f * close);
    l.YLO = y(0.86f * close);

    auto at = [&](int pos) -> const LevelBar& { return bars[static_cast<std::size_t>(pos - 1)]; };
    Points hi{{50}, {y(at(1).high)}}, lo{{50}, {y(at(1).low)}};
    for (int b = 4; b <= 97; ++b) {
        bool top = true, bottom = true;
        for (int d : {-3, -2, -1, 1, 2, 3}) {
            top = top && at(b).high >= at(b + d).high;
            bottom = bottom && at(b).low <= at(b + d).low;
        }
        const float x = XL(b) + B / 2;
        if (top) {
            hi.x.push_back(x);
            hi.y.push_back(y(at(b).high));
        }
        if (bottom) {
            lo.x.push_back(x);
            lo.y.push_back(y(at(b).low));
        }
    }
    if (hi.n() >= kMaxIndex || lo.n() >= kMaxIndex) throw Fault{};
    const float xe = XL(kBars) + B / 2;
    hi.x.push_back(xe);
    hi.y.push_back(y(at(kBars).high));
    lo.x.push_back(xe);
    lo.y.push_back(y(at(kBars).low));
    thin(hi, l.P, true);
    thin(lo, l.P, false);

    const auto highs = side_levels(hi, l, true);
    const auto lows = side_levels(lo, l, false);
    std::array<std::vector<float>, 6> out{highs[0], highs[1], highs[2], lows[0], lows[1], lows[2]};
    for (auto& list : out) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    return out;
}

}  // namespace

std::array<std::vector<float>, 6> price_levels(std::span<const LevelBar> bars, float H, float W) {
    try {
        return compute(bars, H, W);
    } catch (const Fault&) {
        return {};
    }
}

void calc_price_levels(const ChartView& v, ChartWork& s, double H, double W) {
    std::fill(s.price_level_counts.begin(), s.price_level_counts.end(), 0);
    if (v.end_bar < kBars - 1 || v.end_bar >= kDispRows) return;
    std::vector<LevelBar> bars;
    for (int p = 1; p <= kBars; ++p) {
        const int row = v.end_bar - kBars + p;
        bars.push_back({v.disp_series(row, col::high), v.disp_series(row, col::low), v.disp_series(row, col::close)});
    }
    const auto lists = price_levels(bars, static_cast<float>(H), static_cast<float>(W));
    for (std::size_t k = 0; k < lists.size(); ++k) {
        auto& target = s.price_level_lists[k + 1];
        for (std::size_t v = 0; v < lists[k].size(); ++v) target[v + 1] = lists[k][v];
        s.price_level_counts[k + 1] = static_cast<int>(lists[k].size());
    }
}

}  // namespace chart
