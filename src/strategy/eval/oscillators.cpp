#include "strategy/eval/oscillators.h"

#include <algorithm>
#include <limits>

#include "indicators/bias.h"
#include "indicators/cci.h"
#include "indicators/dmi.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/mtm.h"
#include "indicators/psy.h"
#include "indicators/rsi.h"
#include "indicators/single.h"
#include "script/term_limits.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/frame.h"

namespace strategy::eval {

namespace F = script::field;

namespace {

constexpr int kMarkerFrom = 240;

ind::BarColumns window_columns(const PeriodSeries& s) {
    return ind::BarColumns{s.open, s.high, s.low, s.close, s.change, s.volume};
}

// A record of the indicator buffer; a position outside it (a bar offset or
// window from the program text gone astray) fails the evaluation.
void check_record(int pos) {
    if (pos < 0 || pos >= kIndRecords) throw EvalError(EvalError::subscript, "K線位置超出範圍");
}
IndRec& rec(EvalState& st, int pos) {
    check_record(pos);
    return st.ind_buf[static_cast<std::size_t>(pos)];
}
const IndRec& rec(const EvalState& st, int pos) {
    check_record(pos);
    return st.ind_buf[static_cast<std::size_t>(pos)];
}

void write_marker(EvalState& st, float line1, float line2, int from = kMarkerFrom) {
    for (int i = from; i <= kNewest; ++i) {
        rec(st, i).line1 = line1;
        rec(st, i).line2 = line2;
    }
}

void put_line1(EvalState& st, int first, const std::vector<float>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) rec(st, first + static_cast<int>(i)).line1 = v[i];
}

// A period of an average: 0 divides by zero, below 0 names no position.
void check_period(int n) {
    if (n == 0) throw EvalError(EvalError::division_by_zero, "週期為 0");
    if (n < 0) throw EvalError(EvalError::subscript, "週期小於 0");
}

void check_tested(int b) {
    if (b < 1 || b > kNewest) throw EvalError(EvalError::subscript, "K線位置超出範圍");
}

// The bar offset a token gives a routine lies within the window and its rank
// window is not negative; else the evaluation fails before any record moves.
void check_offset(int k, int w = 0) {
    if (k < 0 || k > kNewest) throw EvalError(EvalError::subscript, "K線位置超出範圍");
    if (w < 0) throw EvalError(EvalError::subscript, "位階範圍小於 0");
}

// The position of the period's oldest bar (0 with a full window).
int first_bar(const PeriodSeries& s) { return kPositions - s.count; }

// A routine's first value lands no later than the bar read, k bars back: a
// start counted from position 0 that grows with the length and the offset
// (2n + k and the like) can pass it while the bars still hold the value, and
// the bar read would keep the 0 of the emptied buffer. Each value these
// routines write reads a window of its own or a smoothing seeded where the
// routine starts, so a start moved back is the same routine begun earlier;
// a start that already lies at or before the bar read stays where it is.
// A cross reads the bar before as well (`before` 1).
int no_later_than_read(int first_value, int k, int before = 0) { return std::min(first_value, kNewest - k - before); }

// v within lo..hi in percent; -1 with no range.
float range_percent(float v, float lo, float hi) {
    if (hi == lo) return -1;
    return ind::single((double(v) - lo) / (double(hi) - lo) * 100.0);
}

}  // namespace

void calc_kd(EvalState& st, const BarStore& bars, int p, int k, int n, int before) {
    st.clear_ind_buf();
    const PeriodSeries s = bars.series(p);
    const int c = s.count;
    const int a = std::min(to_integer(3.0 * n + k + 5), c);
    if (n < 1 || c < to_integer(2.0 * n + k)) {
        write_marker(st, -1, -1);
        return;
    }
    const int from = no_later_than_read(a, k, before);
    rec(st, from - 1).line1 = 50;
    rec(st, from - 1).line2 = 50;
    const ind::KdSeries kd = ind::kd(window_columns(s), from, kNewest, ind::KdParams{n, 3, 3, 50});
    for (int i = 0; i < kd.size(); ++i) {
        IndRec& r = rec(st, kd.first + i);
        r.line1 = kd.k[static_cast<std::size_t>(i)];
        r.line2 = kd.d[static_cast<std::size_t>(i)];
        r.line3 = ind::kd_j(r.line1, r.line2);
    }
}

void calc_macd(EvalState& st, const BarStore& bars, int p, int k, int r, int s, int q) {
    st.clear_ind_buf();
    const PeriodSeries ser = bars.series(p);
    int a = std::min(to_integer(6.0 * r + k + q + 6), ser.count);
    if (a == 0) a = 1;
    if (a > to_integer(kNewest - 3.0 * r)) {
        write_marker(st, 100, -100);
        return;
    }
    check_period(r);
    check_period(s);
    check_period(q);
    // A start below the stock's first bar moves up to it: the averages would
    // otherwise take in the empty positions below the bars, and a long slow
    // average over 100 weeks or 62 months would not forget them by the
    // newest bar.
    a = std::max(a, first_bar(ser));
    // Both averages are seeded with the closes ending at a + q - 1; their
    // difference there starts the fast line, so the slow line's seed
    // averages the first r values written.
    const int seed = to_integer(double(a) + q - 1);
    if (!script::macd_seed_fits(seed, s, kNewest)) throw EvalError(EvalError::subscript, "K線位置超出範圍");
    const ind::MacdSeries m = ind::macd(window_columns(ser), seed, kNewest, ind::MacdParams{r, s, q});
    for (int i = 0; i < m.size(); ++i) {
        IndRec& out = rec(st, m.first + i);
        out.line1 = m.dif[static_cast<std::size_t>(i)];
        if (m.has_macd(i)) out.line2 = m.macd[static_cast<std::size_t>(i)];
    }
}

void calc_mtm(EvalState& st, const BarStore& bars, int p, int k, int n, int m, int before) {
    st.clear_ind_buf();
    const PeriodSeries s = bars.series(p);
    const int a = to_integer(2.0 * n + k);
    if (n <= 0 || m <= 0 || s.count < a) {
        write_marker(st, 100, -100);
        return;
    }
    // The average's m values end by the bar read where the bars hold them.
    const int from = std::min(a, std::max(kNewest - k - before - m + 1, first_bar(s) + n));
    rec(st, from - 1).line1 = 50;
    const ind::MtmSeries v = ind::mtm(window_columns(s), from, kNewest, ind::MtmParams{n, m});
    for (int i = 0; i < v.size(); ++i) {
        IndRec& out = rec(st, v.first + i);
        out.line1 = v.mtm[static_cast<std::size_t>(i)];
        out.line2 = v.ma[static_cast<std::size_t>(i)];
    }
}

void calc_bias(EvalState& st, const BarStore& bars, int p, int k, int n) {
    st.clear_ind_buf();
    const PeriodSeries s = bars.series(p);
    const int a = to_integer(2.0 * n + k);
    if (n < 1 || s.count < a) {
        write_marker(st, 100, 0);
        return;
    }
    const ind::BiasSeries v = ind::bias(window_columns(s), no_later_than_read(a - 1, k), kNewest, ind::BiasParams{n});
    put_line1(st, v.first, v.bias);
}

void calc_psy(EvalState& st, const BarStore& bars, int p, int k, int n) {
    st.clear_ind_buf();
    const PeriodSeries s = bars.series(p);
    const int a = std::max(to_integer(2.0 * n + k), 1);
    if (n <= 0 || s.count < a) {
        write_marker(st, -1, 0);
        return;
    }
    const ind::PsySeries v = ind::psy(window_columns(s), no_later_than_read(a, k), kNewest, ind::PsyParams{n, true});
    put_line1(st, v.first, v.psy);
}

void calc_rsi(EvalState& st, const BarStore& bars, int p, int k, int n) {
    st.clear_ind_buf();
    const PeriodSeries s = bars.series(p);
    const int a = to_integer(2.0 * n + k);
    if (n < 1 || s.count < a) {
        write_marker(st, -1, 0);
        return;
    }
    const int from = no_later_than_read(a, k);
    rec(st, from - 1).line1 = 50;
    const ind::RsiSeries v = ind::rsi(window_columns(s), from, kNewest, ind::RsiParams{n, 50, !s.change.empty()});
    put_line1(st, v.first, v.rsi);
}

void calc_wrsi(EvalState& st, const BarStore& bars, int p, int k, int n) {
    st.clear_ind_buf();
    const PeriodSeries s = bars.series(p);
    const int f = std::max(to_integer(to_integer(2.0 * n + k) + 70.0), 1);
    if (n <= 0 || s.count < f) {
        write_marker(st, -1, 0);
        return;
    }
    // The first value (n - 1 bars after the start) lands by the bar read and
    // no lower than the bar after the stock's first: it reads the close
    // before, and a move from the empty position below the bars would enter
    // the smoothing. The seed stays n bars before it.
    const int first = std::max(no_later_than_read(to_integer(double(f) + n - 1), k), first_bar(s) + 1);
    rec(st, first - n).line1 = 50;
    const ind::RsiSeries v = ind::wrsi(window_columns(s), first, kNewest, ind::WrsiParams{n, 0.5f, 50, true});
    put_line1(st, v.first, v.rsi);
}

void calc_wr(EvalState& st, const BarStore& bars, int p, int k, int n) {
    st.clear_ind_buf();
    const PeriodSeries s = bars.series(p);
    if (n <= 0 || s.count < to_integer(2.0 * n + k)) {
        write_marker(st, -1, 0, 1);
        return;
    }
    const ind::WrSeries v = ind::wr(window_columns(s), n, kNewest, ind::WrParams{n, -1, -1.0f});
    put_line1(st, v.first, v.wr);
}

void calc_cci(EvalState& st, const BarStore& bars, int p, int k, int n) {
    st.clear_ind_buf();
    const PeriodSeries s = bars.series(p);
    const int a = std::max(to_integer(2.0 * n + k), 1);
    if (n <= 0 || s.count < a) {
        write_marker(st, 999, 0);
        return;
    }
    // The window of the first value starts at a; a flat first window keeps
    // the 0 of position 0. A start so late that no window ends by the bar
    // read (n above a third of the window) moves back to the window ending
    // there: each value reads its own window alone, and the bars hold it.
    const int from = std::min(a, kNewest - k - n + 1);
    const ind::CciSeries v =
        ind::cci(window_columns(s), to_integer(double(from) + n - 1), kNewest, ind::CciParams{n, 0});
    put_line1(st, v.first, v.cci);
}

namespace {

// The DMI lines from the start that lands the first row `rows_after` rows
// after the first (0 for +DI, -DI and ADX, n for ADXR) by the bar read.
void dmi_lines(EvalState& st, const BarStore& bars, int p, int k, int n, int rows_after) {
    st.clear_ind_buf();
    const PeriodSeries s = bars.series(p);
    const int a = std::max(to_integer(to_integer(2.0 * n + k) + 70.0), 1);
    if (n < 1 || s.count < a) {
        for (int i = kMarkerFrom; i <= kNewest; ++i) rec(st, i) = IndRec{999, 999, 999, 999};
        return;
    }
    // The list starts no lower than the bar after the stock's first: a move
    // from the empty position below the bars would enter the smoothing. Its
    // first row sits n - 2 bars after the start and lands by the bar read
    // (the count above leaves the bars for it).
    const int from = no_later_than_read(std::max(a, first_bar(s) + 1) + n - 2 + rows_after, k) - n + 2 - rows_after;
    const ind::DmiSeries v = ind::dmi(window_columns(s), from, kNewest, ind::DmiParams{n, 0.0f});
    for (int i = 0; i < v.size(); ++i) {
        const auto e = static_cast<std::size_t>(i);
        IndRec& out = rec(st, v.first + i);
        out.line1 = v.plus_di[e];
        out.line2 = v.minus_di[e];
        out.line3 = v.adx[e];
        if (i >= n) out.line4 = ind::single((double(v.adx[e - static_cast<std::size_t>(n)]) + v.adx[e]) / 2);
    }
}

}  // namespace

void calc_dmi(EvalState& st, const BarStore& bars, int p, int k, int n) { dmi_lines(st, bars, p, k, n, 0); }

namespace {

// The DMI for its ADXR line, n rows after the first.
void calc_adxr(EvalState& st, const BarStore& bars, int p, int k, int n) { dmi_lines(st, bars, p, k, n, n); }

}  // namespace

float oscillator_rank(EvalState& st, int b, int w, float IndRec::*line, float marker) {
    check_tested(b);
    st.rank_hi_date = "0";
    st.rank_lo_date = "0";
    const float v = rec(st, b).*line;
    if (v == marker || w < 1) return -1;
    if (b - w + 1 < 0) throw EvalError(EvalError::subscript, "位階範圍超出K線");
    float hi = -std::numeric_limits<float>::infinity(), lo = std::numeric_limits<float>::infinity();
    for (int i = b - w + 1; i <= b; ++i) {
        hi = std::max(hi, rec(st, i).*line);
        lo = std::min(lo, rec(st, i).*line);
    }
    return range_percent(v, lo, hi);
}

bool line_cross(EvalState& st, LinePair pair, int b) {
    check_tested(b);
    st.cross_dir = 0;
    const IndRec& now = rec(st, b);
    const IndRec& before = rec(st, b - 1);
    const bool guard = pair == LinePair::kd ? now.line1 > 0 : now.line1 != 100;
    if (!guard) return false;
    if (before.line1 >= before.line2 && now.line1 < now.line2) {
        st.cross_dir = -1;
        return true;
    }
    if (before.line1 <= before.line2 && now.line1 > now.line2) {
        st.cross_dir = 1;
        return true;
    }
    return false;
}

int line_cross_state(const EvalState& st, LinePair pair, int b) {
    check_tested(b);
    const IndRec& now = rec(st, b);
    if (pair == LinePair::kd) return now.line1 > now.line2 ? 1 : now.line1 < now.line2 ? -1 : 0;
    if (now.line1 == 100 || now.line1 >= now.line2) return now.line1 > now.line2 && now.line1 != 100 ? 1 : 0;
    return -1;
}

float line_rank(EvalState& st, int b, int w) {
    check_tested(b);
    st.rank_hi_date = "0";
    st.rank_lo_date = "0";
    const float l1 = rec(st, b).line1;
    if (l1 == 100 || w < 1) return -1;
    if (b - w + 1 < 0) throw EvalError(EvalError::subscript, "位階範圍超出K線");
    float hi = -std::numeric_limits<float>::infinity(), lo = std::numeric_limits<float>::infinity();
    for (int i = b - w + 1; i <= b; ++i) {
        for (const float v : {rec(st, i).line1, rec(st, i).line2}) {
            hi = std::max(hi, v);
            lo = std::min(lo, v);
        }
    }
    return range_percent(l1, lo, hi);
}

int gap_type(const BarStore& bars, int p, int k) {
    const int t = kNewest - k;
    check_tested(t);
    const PeriodSeries s = bars.series(p);
    const auto at = [](std::span<const float> c, int i) { return c[static_cast<std::size_t>(i)]; };
    if (at(s.low, t) > at(s.high, t - 1)) return 1;
    if (at(s.high, t) < at(s.low, t - 1)) return -1;
    return 0;
}

namespace {

// Reads a token's parameters, runs its routine and answers the lines at the
// tested position; `ok` is false when the offset names no bar.
struct Lines {
    Frame f;
    LinePair pair;
    int w = 0;
    bool ok = true;
};

Lines run_lines(EvalContext& cx, std::string_view token, LinePair pair, bool ranked, int before = 0) {
    Lines l{open_frame(cx.st, token), pair};
    int a = 0, b = 0, c = 0;
    if (pair == LinePair::kd) {
        a = single_field(l.f, cx.st, token, false, false);
    } else {
        a = fixed_field(l.f, cx.st, token, F::length);
        b = fixed_field(l.f, cx.st, token, F::second_length);
        if (pair == LinePair::macd) c = fixed_field(l.f, cx.st, token, F::third_length);
        if (ranked) l.w = fixed_field(l.f, cx.st, token, pair == LinePair::macd ? F::fourth_length : F::third_length);
    }
    if (l.f.no_data) {
        cx.st.clear_ind_buf();
        l.ok = false;
        return l;
    }
    check_offset(l.f.k, l.w);
    const int k = ranked ? to_integer(double(l.f.k) + l.w) : l.f.k;
    switch (pair) {
    case LinePair::kd: calc_kd(cx.st, cx.bars, l.f.p, k, a, before); break;
    case LinePair::macd: calc_macd(cx.st, cx.bars, l.f.p, k, a, b, c); break;
    case LinePair::mtm: calc_mtm(cx.st, cx.bars, l.f.p, k, a, b, before); break;
    }
    return l;
}

// The record at the token's bar; a bar offset outside the window is a
// subscript failure.
const IndRec& tested(const EvalState& st, const Frame& f) {
    if (f.k < 0 || f.k > kNewest) throw EvalError(EvalError::subscript, "K線位置超出範圍");
    return rec(st, kNewest - f.k);
}

template <LinePair P, int Line>
float line_value(EvalContext& cx, std::string_view token) {
    const Lines l = run_lines(cx, token, P, false);
    if (!l.ok) return 0.0f;
    const IndRec& r = tested(cx.st, l.f);
    if constexpr (Line == 1) return r.line1;
    else if constexpr (Line == 2) return r.line2;
    else if constexpr (P == LinePair::kd) return ind::kd_j(r.line1, r.line2);
    else return ind::single(double(r.line1) - r.line2);
}

template <LinePair P>
float cross_value(EvalContext& cx, std::string_view token) {
    const Lines l = run_lines(cx, token, P, false, 1);
    cx.st.cross_dir = 0;
    if (!l.ok) return 0.0f;
    return line_cross(cx.st, P, kNewest - l.f.k) ? 1.0f : 0.0f;
}

template <LinePair P>
float cross_state_value(EvalContext& cx, std::string_view token) {
    const Lines l = run_lines(cx, token, P, false);
    if (!l.ok) return 0.0f;
    return static_cast<float>(line_cross_state(cx.st, P, kNewest - l.f.k));
}

template <LinePair P>
float rank_value(EvalContext& cx, std::string_view token) {
    const Lines l = run_lines(cx, token, P, true);
    if (!l.ok) {
        cx.st.rank_hi_date = "0";
        cx.st.rank_lo_date = "0";
        return -1.0f;
    }
    return line_rank(cx.st, kNewest - l.f.k, l.w);
}

using SingleLine = void (*)(EvalState&, const BarStore&, int, int, int);

template <SingleLine Calc, float IndRec::*Line = &IndRec::line1>
float single_line_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    const int n = single_field(f, cx.st, token, false, false);
    if (f.no_data) return 0.0f;
    check_offset(f.k);
    Calc(cx.st, cx.bars, f.p, f.k, n);
    return tested(cx.st, f).*Line;
}

float cci_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    const int n = fixed_field(f, cx.st, token, F::length);
    if (f.no_data) return 0.0f;
    check_offset(f.k);
    calc_cci(cx.st, cx.bars, f.p, f.k, n);
    return tested(cx.st, f).line1;
}

// A rank of one oscillator line: n at characters 6..8, w at 9..11; the
// routine runs with the window added to the bar offset.
template <SingleLine Calc, float IndRec::*Line, int Marker>
float oscillator_rank_value(EvalContext& cx, std::string_view token) {
    Frame f = open_frame(cx.st, token);
    const int n = fixed_field(f, cx.st, token, F::length);
    const int w = fixed_field(f, cx.st, token, F::second_length);
    if (f.no_data) {
        cx.st.clear_ind_buf();
        cx.st.rank_hi_date = "0";
        cx.st.rank_lo_date = "0";
        return -1.0f;
    }
    check_offset(f.k, w);
    Calc(cx.st, cx.bars, f.p, to_integer(double(f.k) + w), n);
    return oscillator_rank(cx.st, kNewest - f.k, w, Line, static_cast<float>(Marker));
}

float gap_value(EvalContext& cx, std::string_view token) {
    const Frame f = open_data_item_frame(cx.st, token);
    if (f.no_data) return 0.0f;
    return static_cast<float>(gap_type(cx.bars, f.p, f.k));
}

}  // namespace

void add_oscillators(ValueTable& t) {
    using enum LinePair;
    t.add(69, line_value<kd, 1>);
    t.add(70, line_value<kd, 2>);
    t.add(252, line_value<kd, 3>);
    t.add(72, line_value<macd, 1>);
    t.add(73, line_value<macd, 2>);
    t.add(253, line_value<macd, 3>);
    t.add(76, line_value<mtm, 1>);
    t.add(77, line_value<mtm, 2>);
    t.add(71, cross_value<kd>);
    t.add(74, cross_value<macd>);
    t.add(78, cross_value<mtm>);
    t.add(247, cross_state_value<kd>);
    t.add(248, cross_state_value<macd>);
    t.add(249, cross_state_value<mtm>);
    t.add(75, rank_value<macd>);
    t.add(79, rank_value<mtm>);
    t.add(80, single_line_value<calc_rsi>);
    t.add(81, single_line_value<calc_wrsi>);
    t.add(82, single_line_value<calc_bias>);
    t.add(83, single_line_value<calc_psy>);
    t.add(178, gap_value);
    t.add(185, single_line_value<calc_wr>);
    t.add(89, cci_value);
    t.add(84, single_line_value<calc_dmi, &IndRec::line1>);
    t.add(85, single_line_value<calc_dmi, &IndRec::line2>);
    t.add(86, single_line_value<calc_dmi, &IndRec::line3>);
    t.add(262, single_line_value<calc_adxr, &IndRec::line4>);
    t.add(87, oscillator_rank_value<calc_dmi, &IndRec::line1, 999>);
    t.add(88, oscillator_rank_value<calc_dmi, &IndRec::line2, 999>);
    t.add(90, oscillator_rank_value<calc_cci, &IndRec::line1, 999>);
    t.add(95, oscillator_rank_value<calc_bias, &IndRec::line1, 100>);
}

}  // namespace strategy::eval
