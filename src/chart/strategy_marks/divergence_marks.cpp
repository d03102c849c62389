#include "chart/strategy_marks/divergence_marks.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "chart/frame_marks.h"
#include "chart/render/overlay_hooks.h"
#include "chart/strategy_marks/light_paint.h"
#include "chart/strategy_marks/rule_bar.h"

namespace chart {

namespace strategy_marks {

namespace {

constexpr int kWhite = 0xFFFFFF;

// The newest swing bar 4..12 bars before b, or -1.
int swing_bar(const ind::SeriesColumn& col, int b, bool high) {
    for (int k = b - 4; k >= b - 12; --k) {
        bool ok = true;
        for (int d = 1; d <= 4 && ok; ++d) {
            const float v = col[k];
            ok = high ? v >= col[k - d] && v >= col[k + d] : v <= col[k - d] && v <= col[k + d];
        }
        if (ok) return k;
    }
    return -1;
}

}  // namespace

std::vector<DivergenceGlyph> divergence_glyphs(const DivergenceBar& d) {
    std::vector<DivergenceGlyph> out;
    const auto mark = [&](bool above, const char* glyph) { out.push_back({glyph, above}); };
    if (d.CCI1 >= 190 && d.CCI0 < d.CCI1 && d.C < d.C1) mark(true, "╤");
    if (d.J1 >= 100 && d.J0 < d.J1 && d.C < d.C1) mark(true, "╤");
    if (d.CCI1 <= -190 && d.CCI0 > d.CCI1 && d.C > d.C1) mark(false, "╧");
    if (d.J1 <= 0 && d.J0 > d.J1 && d.C > d.C1) mark(false, "╧");
    if (const auto& s = d.swing_high; s && d.H > s->price && d.H > d.C && (d.J0 < s->j || (s->cci && d.CCI0 < *s->cci)))
        mark(true, "▼");
    if (const auto& s = d.swing_low; s && d.L < s->price && d.L < d.C && (d.J0 > s->j || (s->cci && d.CCI0 > *s->cci)))
        mark(false, "▲");
    if (d.H > d.H1 && d.J1 >= 85 && d.H > d.C && (d.CCI0 < d.CCI1 || d.J0 < d.J1)) mark(true, "↓");
    if (d.L < d.L1 && d.J1 <= 15 && d.L < d.C && (d.CCI0 > d.CCI1 || d.J0 > d.J1)) mark(false, "↑");
    return out;
}

std::vector<TriangleMark> divergence_marks(const ind::ChartBarsView& bars, SigRows& rows, int first_bar, int end_bar,
                                           const LightGeometry& geo) {
    std::vector<TriangleMark> marks;
    const ind::BarColumns cols = bar_columns(bars);
    const WorkKdSeries kd12(cols, 12);
    const int first = std::max(first_bar, kDivergenceFirstBar), last = std::min(end_bar, bars.last_bar);
    // The CCI runs of bars first..last and of swing bars up to 12 bars
    // before them start up to 12 + 9 + 1 bars before first.
    const WorkCciSeries cci9(cols, 9, first - 22, last);
    const float seed = rows[0].val3;
    // val3 of row kCciRow - back after calc_work_cci(rows, cols, bar, 9).
    const auto cci = [&](int bar, int back) { return cci9.at(bar, back, seed); };
    // The KD rows of most bars are not written: their J values come from
    // the side-by-side run, and a bar left out has its rows written before
    // a later KD call (which reads them) and at the end.
    const auto tails = kd12.j_tails(first, last);
    int unwritten = -1;
    const auto write_kd = [&] {
        if (unwritten < 0) return;
        kd12(rows, unwritten);
        unwritten = -1;
    };
    for (int b = first; b <= last; ++b) {
        const auto& tail = tails[static_cast<std::size_t>(b - first)];
        if (tail) {
            unwritten = b;
        } else {
            write_kd();
            kd12(rows, b);
        }
        const auto J = [&](int back) {
            return tail ? (*tail)[static_cast<std::size_t>(back)] : rows[kKdRow - back].val2;
        };
        DivergenceBar d{.J0 = J(0),
                        .J1 = J(1),
                        .CCI0 = cci(b, 0),
                        .CCI1 = cci(b, 1),
                        .H = bars.high[b],
                        .L = bars.low[b],
                        .C = bars.close[b],
                        .H1 = bars.high[b - 1],
                        .L1 = bars.low[b - 1],
                        .C1 = bars.close[b - 1],
                        .swing_high = std::nullopt,
                        .swing_low = std::nullopt};
        // The CCI of a swing bar is that of the bar itself: bar b's rows hold
        // bars b - 10 .. b, a farther one is read as its own bar's rows.
        const auto swing = [&](int s, const ind::SeriesColumn& price) -> std::optional<SwingRef> {
            if (s < 0) return std::nullopt;
            SwingRef r{.price = price[s], .j = J(b - s), .cci = std::nullopt};
            if (b - s <= 10) {
                r.cci = cci(b, b - s);
            } else if (s >= 18) {
                r.cci = cci(s, 0);
            }
            return r;
        };
        d.swing_high = swing(swing_bar(bars.high, b, true), bars.high);
        d.swing_low = swing(swing_bar(bars.low, b, false), bars.low);

        const long x = std::lround(geo.x(b) - 20);
        const long above = std::lround(geo.y(d.H) - 200), below = std::lround(geo.y(d.L) + 50);
        for (const DivergenceGlyph& g : divergence_glyphs(d))
            marks.push_back({x, g.above ? above : below, g.glyph, kWhite});
    }
    if (first <= last) {
        // The rows as the last bar's KD and CCI leave them.
        write_kd();
        calc_work_cci(rows, cols, last, 9);
    }
    return marks;
}

}  // namespace strategy_marks

void draw_bali_marks(f_pan& w, const ChartView& view, FrameMarks& marks, float& main_scale, float& main_base) {
    strategy_marks::draw_engine_marks(w, view, marks.sig_rows, main_scale, main_base, strategy_marks::divergence_marks);
}

}  // namespace chart
