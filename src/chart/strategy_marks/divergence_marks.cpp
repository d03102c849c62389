#include "chart/strategy_marks/divergence_marks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "chart/frame_marks.h"
#include "chart/render/overlay_hooks.h"
#include "chart/strategy_marks/light_paint.h"
#include "chart/strategy_marks/rule_bar.h"
#include "indicators/chart_math.h"

namespace chart {

namespace strategy_marks {

namespace {

constexpr int kWhite = 0xFFFFFF;

// Whether bar k is a swing high (low): its high at least (its low at most)
// that of the four bars on either side.
bool swing_at(const float* col, int k, bool high) {
    const float v = col[k];
    for (int d = 1; d <= 4; ++d) {
        if (!(high ? v >= col[k - d] && v >= col[k + d] : v <= col[k - d] && v <= col[k + d])) return false;
    }
    return true;
}

// The newest swing bars up to each bar: latest(j) is the newest swing bar
// k <= j of bars from..to, from - 1 when there is none. Whether a bar is a
// swing bar reads its own neighbours only, so each bar is tested once for
// all the bars whose search reaches it.
class SwingBars {
public:
    SwingBars(const float* col, int from, int to, bool high) : from_(from) {
        latest_.resize(static_cast<std::size_t>(std::max(to - from + 1, 0)));
        int newest = from - 1;
        for (int k = from; k <= to; ++k) {
            if (swing_at(col, k, high)) newest = k;
            latest_[static_cast<std::size_t>(k - from)] = newest;
        }
    }
    // The newest swing bar 4..12 bars before b, or -1.
    int before(int b) const {
        const int k = latest_[static_cast<std::size_t>(b - 4 - from_)];
        return k >= b - 12 ? k : -1;
    }

private:
    int from_;
    std::vector<int> latest_;
};

// std::lround for the places of the marks: halves away from zero.
long round_half_away(double v) {
    if (!(std::fabs(v) < 0x1p52)) return std::lround(v);
    const auto whole = static_cast<long>(v);
    const double part = v - static_cast<double>(whole);
    return part >= 0.5 ? whole + 1 : part <= -0.5 ? whole - 1 : whole;
}

}  // namespace

const DivergenceGlyph kDivergenceTests[8] = {{"╤", true}, {"╤", true},  {"╧", false}, {"╧", false},
                                             {"▼", true}, {"▲", false}, {"↓", true},  {"↑", false}};

DivergenceSet divergence_set(const DivergenceBar& d) {
    DivergenceSet set = 0;
    int t = 0;
    const auto test = [&](bool holds) {
        if (holds) set = static_cast<DivergenceSet>(set | 1u << t);
        ++t;
    };
    test(d.CCI1 >= 190 && d.CCI0 < d.CCI1 && d.C < d.C1);
    test(d.J1 >= 100 && d.J0 < d.J1 && d.C < d.C1);
    test(d.CCI1 <= -190 && d.CCI0 > d.CCI1 && d.C > d.C1);
    test(d.J1 <= 0 && d.J0 > d.J1 && d.C > d.C1);
    const auto& hi = d.swing_high;
    test(hi && d.H > hi->price && d.H > d.C && (d.J0 < hi->j || (hi->cci && d.CCI0 < *hi->cci)));
    const auto& lo = d.swing_low;
    test(lo && d.L < lo->price && d.L < d.C && (d.J0 > lo->j || (lo->cci && d.CCI0 > *lo->cci)));
    test(d.H > d.H1 && d.J1 >= 85 && d.H > d.C && (d.CCI0 < d.CCI1 || d.J0 < d.J1));
    test(d.L < d.L1 && d.J1 <= 15 && d.L < d.C && (d.CCI0 > d.CCI1 || d.J0 > d.J1));
    return set;
}

std::vector<DivergenceGlyph> divergence_glyphs(const DivergenceBar& d) {
    std::vector<DivergenceGlyph> out;
    const DivergenceSet set = divergence_set(d);
    for (int t = 0; t < 8; ++t)
        if (set >> t & 1) out.push_back(kDivergenceTests[t]);
    return out;
}

void divergence_sets(const ind::BarColumns& cols, const WorkKdSeries& kd12, float seed, int first, int last,
                     DivergenceSet* sets) {
    if (first > last) return;
    const ind::SeriesColumn high(cols.high), low(cols.low), close(cols.close);
    // The CCI runs of bars first..last and of swing bars up to 12 bars
    // before them start up to 12 + 9 + 1 bars before first.
    const WorkCciSeries cci9(cols, 9, first - 22, last);
    // val3 of row kCciRow - back after calc_work_cci(rows, cols, bar, 9).
    const auto cci = [&](int bar, int back) { return cci9.at(bar, back, seed); };
    // The J values come from the side-by-side run; a bar without them reads
    // them from the rows its own KD writes.
    const auto tails = kd12.j_tails(first, last);
    // The swing search of bar b reads bars b - 16..b.
    const SwingBars swing_highs(cols.high.data(), first - 12, last - 4, true);
    const SwingBars swing_lows(cols.low.data(), first - 12, last - 4, false);
    SigRows kd_rows{};
    for (int b = first; b <= last; ++b) {
        const auto& tail = tails[static_cast<std::size_t>(b - first)];
        if (!tail) kd12(kd_rows, b);
        const auto J = [&](int back) {
            return tail ? (*tail)[static_cast<std::size_t>(back)] : kd_rows[kKdRow - back].val2;
        };
        DivergenceBar d{.J0 = J(0),
                        .J1 = J(1),
                        .CCI0 = cci(b, 0),
                        .CCI1 = cci(b, 1),
                        .H = high[b],
                        .L = low[b],
                        .C = close[b],
                        .H1 = high[b - 1],
                        .L1 = low[b - 1],
                        .C1 = close[b - 1],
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
        d.swing_high = swing(swing_highs.before(b), high);
        d.swing_low = swing(swing_lows.before(b), low);
        sets[b - first] = divergence_set(d);
    }
}

void place_divergence_marks(const ind::ChartBarsView& bars, const DivergenceSet* sets, int first, int last,
                            const LightGeometry& geo, std::vector<TriangleMark>& marks) {
    std::size_t count = marks.size();
    for (int b = first; b <= last; ++b) count += static_cast<std::size_t>(std::popcount(sets[b - first]));
    marks.reserve(count);
    for (int b = first; b <= last; ++b) {
        const DivergenceSet set = sets[b - first];
        if (set == 0) continue;
        const long x = round_half_away(geo.x(b) - 20);
        const long above = round_half_away(geo.y(bars.high[b]) - 200);
        const long below = round_half_away(geo.y(bars.low[b]) + 50);
        for (int t = 0; t < 8; ++t) {
            if (set >> t & 1) {
                const DivergenceGlyph& g = kDivergenceTests[t];
                marks.push_back({x, g.above ? above : below, g.glyph, kWhite});
            }
        }
    }
}

void leave_divergence_rows(SigRows& rows, const ind::BarColumns& cols, const WorkKdSeries& kd12, int last) {
    kd12(rows, last);
    calc_work_cci(rows, cols, last, 9);
}

std::vector<TriangleMark> divergence_marks(const ind::ChartBarsView& bars, SigRows& rows, int first_bar, int end_bar,
                                           const LightGeometry& geo) {
    std::vector<TriangleMark> marks;
    const int first = std::max(first_bar, kDivergenceFirstBar), last = std::min(end_bar, bars.last_bar);
    if (first > last) return marks;
    const ind::BarColumns cols = bar_columns(bars);
    const WorkKdSeries kd12(cols, 12);
    std::vector<DivergenceSet> sets(static_cast<std::size_t>(last - first + 1));
    divergence_sets(cols, kd12, rows[0].val3, first, last, sets.data());
    place_divergence_marks(bars, sets.data(), first, last, geo, marks);
    leave_divergence_rows(rows, cols, kd12, last);
    return marks;
}

namespace {

bool same_float(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The columns' rows 0..n - 1.
ind::BarColumns first_rows(const ind::ChartBarsView& bars, int n) {
    const ind::BarColumns all = bar_columns(bars);
    const auto cut = [&](std::span<const float> c) { return c.first(static_cast<std::size_t>(n)); };
    return {cut(all.open), cut(all.high), cut(all.low), cut(all.close), {}, cut(all.volume)};
}

// Widens from..to to the first and last rows 0..n - 1 where `kept` and a
// column of stride 1 differ.
void widen_to_changes(const std::vector<float>& kept, const ind::SeriesColumn& now, int n, int& from, int& to) {
    const int first = ind::first_differing_row(now, kept.data(), n);
    if (first >= n) return;
    from = std::min(from, first);
    to = std::max(to, ind::last_differing_row(now, kept.data(), n));
}

// Rows 0..n - 1 of a column of stride 1.
void take_rows(std::vector<float>& kept, const ind::SeriesColumn& now, int n) { kept.assign(now.data, now.data + n); }

}  // namespace

std::vector<TriangleMark> KeptDivergenceSets::operator()(const ind::ChartBarsView& bars, SigRows& rows, int first_bar,
                                                         int end_bar, const LightGeometry& geo) {
    try {
        return marks(bars, rows, first_bar, end_bar, geo);
    } catch (...) {
        *this = KeptDivergenceSets{};
        throw;
    }
}

void KeptDivergenceSets::take_columns(const ind::ChartBarsView& bars, float seed) {
    const int size = bars.last_bar + 1, common = std::min(size, size_);
    // The rows kept that differ now: from..to.
    int from = common, to = -1;
    widen_to_changes(high_, bars.high, common, from, to);
    widen_to_changes(low_, bars.low, common, from, to);
    widen_to_changes(close_, bars.close, common, from, to);
    const auto n = static_cast<std::size_t>(size);
    sets_.resize(n);
    have_.resize(n, 0);  // a new row's bar has no set
    if (!same_float(seed, seed_)) {
        std::fill(have_.begin(), have_.end(), 0);
    } else if (from <= to) {
        // A changed row changes the sets of the bars that read it.
        const int until = std::min(to + kDivergenceReach, size - 1);
        std::fill(have_.begin() + from, have_.begin() + until + 1, 0);
    }
    if (from < common || size != size_) {
        take_rows(high_, bars.high, size);
        take_rows(low_, bars.low, size);
        take_rows(close_, bars.close, size);
    }
    const ind::BarColumns cols = first_rows(bars, size);
    if (kd12_) kd12_->update(cols, from);
    else kd12_.emplace(cols, 12);
    size_ = size;
    seed_ = seed;
}

std::vector<TriangleMark> KeptDivergenceSets::marks(const ind::ChartBarsView& bars, SigRows& rows, int first_bar,
                                                    int end_bar, const LightGeometry& geo) {
    worked_ = 0;
    const int first = std::max(first_bar, kDivergenceFirstBar), last = std::min(end_bar, bars.last_bar);
    if (first > last) return {};
    const int size = bars.last_bar + 1;
    for (const ind::SeriesColumn* c : {&bars.open, &bars.high, &bars.low, &bars.close, &bars.volume}) {
        if (c->rows < size || c->stride != 1) {
            // Columns the engine does not read as rows 0..last_bar.
            *this = KeptDivergenceSets{};
            return divergence_marks(bars, rows, first_bar, end_bar, geo);
        }
    }
    take_columns(bars, rows[0].val3);
    const ind::BarColumns cols = first_rows(bars, size);
    // The bars shown without a set, run by run.
    for (int b = first; b <= last;) {
        if (have_[static_cast<std::size_t>(b)]) {
            ++b;
            continue;
        }
        int e = b;
        while (e < last && !have_[static_cast<std::size_t>(e + 1)]) ++e;
        divergence_sets(cols, *kd12_, seed_, b, e, sets_.data() + b);
        std::fill(have_.begin() + b, have_.begin() + e + 1, 1);
        worked_ += e - b + 1;
        b = e + 1;
    }
    std::vector<TriangleMark> out;
    place_divergence_marks(bars, sets_.data() + first, first, last, geo, out);
    leave_divergence_rows(rows, cols, *kd12_, last);
    return out;
}

}  // namespace strategy_marks

void draw_bali_marks(f_pan& w, const ChartView& view, FrameMarks& marks, float& main_scale, float& main_base) {
    strategy_marks::draw_engine_marks(w, view, marks.sig_rows, main_scale, main_base, strategy_marks::divergence_marks);
}

}  // namespace chart
