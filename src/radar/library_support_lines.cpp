// 支撐壓力線 (201): straight lines through the swing highs (resistance) and
// swing lows (support) of the newest 100 daily or weekly bars, sought on a
// fixed virtual chart of 100 bars so that slopes, gaps and tolerances are
// measured in chart units. Each line found is reported by its price at the
// newest bar: supports from arr_result place 1 (highest first), resistances
// from place 101 (lowest first), for the line kinds chosen (short: first
// point within the newest 30 bars; medium: 31-60; long: older).

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "common/numbers.h"
#include "common/strings.h"
#include "radar/array_terms.h"
#include "script/code_table.h"

namespace radar {

namespace {

constexpr float kWidth = 10455, kLeft = 150, kHeight = 6135;
constexpr int kBars = 100;
constexpr int kMaxPoints = 50;  // swing points after entry 0, and prices per line list
const float kStep = (kWidth - kLeft) / kBars;
const float kBody = kStep * 0.7f;

// The search stops quietly at a full list or an arithmetic fault.
struct Stop {};

float round_even(float v) { return static_cast<float>(common::round_even(v)); }

struct Chart {
    float base = 0, scale = 0;
    float y(float price) const { return kHeight - (price - base) * scale; }
    float price(float y) const { return (kHeight - y) / scale + base; }
};

float bar_x(int t) { return kBody / 2 + round_even(static_cast<float>(t - 1) * kStep + 50); }
const float kLastX = round_even(99 * kStep + 50 + kBody / 2);

// Swing points, entry 0 the oldest bar, entries 1..n in time order.
struct Points {
    std::vector<float> x = std::vector<float>(1), y = std::vector<float>(1);
    int n() const { return static_cast<int>(x.size()) - 1; }
    void add(float px, float py) {
        if (n() >= kMaxPoints) throw Stop{};
        x.push_back(px);
        y.push_back(py);
    }
    void remove(int i) {
        x.erase(x.begin() + i);
        y.erase(y.begin() + i);
    }
};

// Drops one of two close points until no close pair with unmixed neighbours
// is left: of the highs the lower, of the lows the higher.
void thin(Points& p, bool highs) {
    int i = 2;
    while (i <= p.n() - 2) {
        const auto& y = p.y;
        const bool close = p.x[i + 1] - p.x[i] <= 2 * kStep + 2;
        const bool mixed = (y[i - 1] > y[i] || y[i + 1] > y[i + 2]) && (y[i - 1] < y[i] || y[i + 1] < y[i + 2]);
        if (close && !mixed) {
            const bool before_higher = y[i - 1] < y[i];
            p.remove(highs ? (before_higher ? i : i + 1) : (before_higher ? i + 1 : i));
            i = 2;
        } else {
            ++i;
        }
    }
}

// Whether no point first .. e - 1 lies more than 1 % beyond the line through
// point j with slope s: above it for a resistance line, below it for a
// support line (y grows downwards).
bool line_holds(std::span<const float> x, std::span<const float> y, bool highs, int j, int first, int e, float s) {
    for (int i = first; i <= e - 1; ++i) {
        const float line = y[j] - (x[i] - x[j]) * s;
        const float off = std::fabs(line - y[i]) / line;
        if (off > 0.01f && (highs ? line > y[i] : line < y[i])) return false;
    }
    return true;
}

struct Lists {
    std::array<std::vector<float>, 3> kinds;  // short, medium, long
};

class Search {
public:
    Search(const Chart& c, float close) : chart_(c), top_(c.y(1.14f * close)), bottom_(c.y(0.86f * close)) {}

    void lines(const Points& p, bool highs, Lists& out) const {
        const int n = p.n();
        for (int a = 1; a <= n - 2; ++a)
            for (int b = a + 1; b <= n - 1; ++b)
                for (int c = b + 1; c <= n; ++c) {
                    if (!(p.x[b] - p.x[a] > 2 * kStep && p.x[c] - p.x[b] > 2 * kStep)) continue;
                    const float s = slope(p, a, b);
                    const float at_c = p.y[b] - (p.x[c] - p.x[b]) * s;
                    if (!(std::fabs(p.y[c] - at_c) / p.y[c] <= 0.015f)) continue;
                    if (!(highs ? chk_res_line : chk_sup_line)(p.x, p.y, a, n, s)) continue;
                    report(p, a, b, s, out);
                }
        for (int a = 1; a <= n - 2; ++a)
            for (int b = a + 1; b <= n - 1; ++b) {
                const float gap = p.x[b] - p.x[a];
                if (!(gap > 22 * kStep)) continue;
                if (!(kLastX - p.x[b] >= 8 * kStep || gap <= 60 * kStep)) continue;
                const float s = slope(p, a, b);
                if (!(highs ? chk_res_line_ext : chk_sup_line_ext)(p.x, p.y, a, n, s)) continue;
                report(p, a, b, s, out);
            }
    }

private:
    static float slope(const Points& p, int a, int b) {
        const float s = (p.y[a] - p.y[b]) / std::fabs(p.x[b] - p.x[a]);
        if (!std::isfinite(s)) throw Stop{};
        return s;
    }

    // The line's price at the newest bar, within 14 % of the close, into the
    // list of its first point's age.
    void report(const Points& p, int a, int b, float s, Lists& out) const {
        const float now = p.y[b] - (kLastX - p.x[b]) * s;
        if (!(top_ < now && now < bottom_)) return;
        const float price = chart_.price(now);
        if (!std::isfinite(price)) throw Stop{};
        const float cut = static_cast<float>(std::floor(static_cast<double>(price) * 100) / 100);
        const float v = round_even(100 - std::floor((kLastX - p.x[a] + 0.5f) / kStep));
        auto& list = out.kinds[v > 70 ? 0 : v > 40 ? 1 : 2];
        if (static_cast<int>(list.size()) >= kMaxPoints) throw Stop{};
        list.push_back(cut);
    }

    const Chart& chart_;
    float top_, bottom_;
};

// Sorted ascending, each value equal to the one before it dropped (the first
// compared with 0).
void tidy(std::vector<float>& list) {
    std::sort(list.begin(), list.end());
    std::vector<float> out;
    float before = 0;
    for (float v : list) {
        if (v != before) out.push_back(v);
        before = v;
    }
    list = std::move(out);
}

}  // namespace

bool chk_sup_line(std::span<const float> x, std::span<const float> y, int j, int e, float s) {
    return line_holds(x, y, false, j, j + 1, e, s);
}
bool chk_res_line(std::span<const float> x, std::span<const float> y, int j, int e, float s) {
    return line_holds(x, y, true, j, j + 1, e, s);
}
bool chk_sup_line_ext(std::span<const float> x, std::span<const float> y, int j, int e, float s) {
    return line_holds(x, y, false, j, j - 1, e, s);
}
bool chk_res_line_ext(std::span<const float> x, std::span<const float> y, int j, int e, float s) {
    return line_holds(x, y, true, j, j - 1, e, s);
}

void sr_lines(RunState& s, const std::string& token) {
    for (int p = 1; p <= kNewest; ++p) s.arr_result[static_cast<std::size_t>(p)] = 0;
    const script::Token tok(token);
    const SeriesView& bars = tok.char_of(script::field::period) == 'A' ? s.day_bars : s.week_bars;
    const auto high = [&](int t) { return bars.at(150 + t, 2); };
    const auto low = [&](int t) { return bars.at(150 + t, 3); };
    float hi = 0, lo = 9999;
    for (int t = 1; t <= kBars; ++t) {
        hi = std::max(hi, high(t));
        lo = std::min(lo, low(t));
    }
    const float span = hi - lo;
    if (!(span > 0)) return;
    Chart chart;
    chart.base = lo - span * 0.075f;
    chart.scale = kHeight / (span * 1.15f);

    Lists support, resistance;
    try {
        Points highs, lows;
        for (int t = 4; t <= kBars - 3; ++t) {
            bool top = true, bottom = true;
            for (int k = t - 3; k <= t + 3; ++k) {
                if (k == t) continue;
                top = top && high(t) >= high(k);
                bottom = bottom && low(t) <= low(k);
            }
            if (top) highs.add(bar_x(t), chart.y(high(t)));
            if (bottom) lows.add(bar_x(t), chart.y(low(t)));
        }
        highs.add(bar_x(kBars), chart.y(high(kBars)));
        lows.add(bar_x(kBars), chart.y(low(kBars)));
        highs.x[0] = lows.x[0] = 50;
        highs.y[0] = chart.y(high(1));
        lows.y[0] = chart.y(low(1));
        thin(highs, true);
        thin(lows, false);
        const Search search(chart, bars.at(kNewest, 4));
        search.lines(highs, true, resistance);
        search.lines(lows, false, support);
    } catch (const Stop&) {
        return;
    }
    for (auto* l : {&support, &resistance})
        for (auto& k : l->kinds) tidy(k);

    const script::FieldSpec kinds[]{script::field::short_lines, script::field::mid_lines, script::field::long_lines};
    const auto chosen = [&](int k) { return tok[kinds[k]] == "1"; };
    const auto place = [&](int from, const Lists& l, bool descending) {
        int p = from;
        for (int k = 0; k < 3; ++k) {
            if (!chosen(k)) continue;
            for (float v : l.kinds[static_cast<std::size_t>(k)])
                if (p < kResultPlaces) s.arr_result[static_cast<std::size_t>(p++)] = v;
        }
        const auto first = s.arr_result.begin() + from, last = s.arr_result.begin() + p;
        if (descending) std::stable_sort(first, last, std::greater<>());
        else std::stable_sort(first, last);
    };
    place(1, support, true);
    place(101, resistance, false);
}

}  // namespace radar
