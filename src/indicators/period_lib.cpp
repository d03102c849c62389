#include "indicators/period_lib.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "common/format.h"
#include "common/numbers.h"
#include "indicators/bars.h"
#include "indicators/bias.h"
#include "indicators/bollinger.h"
#include "indicators/cci.h"
#include "indicators/chart_math.h"
#include "indicators/dmi.h"
#include "indicators/inout_flow.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/mtm.h"
#include "indicators/psy.h"
#include "indicators/rsi.h"
#include "indicators/rsi_window_mean.h"
#include "indicators/sar.h"
#include "indicators/single.h"

namespace ind {

namespace {

namespace col = period_col;

[[noreturn]] void fail(const std::string& what) { throw PeriodLibError("period library: " + what); }

void need_row(int row) {
    if (row < 0 || row > 250) fail("row " + std::to_string(row) + " outside 0..250");
}

float divide(float a, float b) {
    if (b == 0) fail("division by zero");
    return a / b;
}

// A period array as the kernels read it: index = row.
struct KindColumns {
    std::vector<float> open, high, low, close, change, volume;
    explicit KindColumns(const PeriodLib::Table& t) {
        for (auto* v : {&open, &high, &low, &close, &change, &volume}) v->resize(t.size());
        for (std::size_t r = 0; r < t.size(); ++r) {
            high[r] = t[r][col::high];
            low[r] = t[r][col::low];
            close[r] = t[r][col::close];
            volume[r] = t[r][col::volume];
        }
    }
    BarColumns view() const { return {open, high, low, close, change, volume}; }
};

SeriesColumn column_of(const PeriodLib::Table& t, int c) {
    return SeriesColumn(&t[0][static_cast<std::size_t>(c)], PeriodLib::rows, PeriodLib::columns);
}

}  // namespace

float& WorkRows::at(int row, int k) {
    if (row < 0 || row >= size_) fail("work row " + std::to_string(row) + " outside 0.." + std::to_string(size_ - 1));
    return slot_(row, k);
}

// ---- arrays

const PeriodLib::Table& PeriodLib::bars(int kind) const {
    switch (kind) {
    case 1: return lib_day_bars;
    case 2: return lib_week_bars;
    case 3: return lib_month_bars;
    default:
        if (kind >= 4 && kind <= 12) return lib_min_bars[static_cast<std::size_t>(kind - 4)];
        fail("period kind " + std::to_string(kind) + " outside 1..12");
    }
}

int PeriodLib::count(int kind) const {
    switch (kind) {
    case 1: return day_count;
    case 2: return week_count;
    case 3: return month_count;
    default:
        if (kind >= 4 && kind <= 12) return lib_min_counts[static_cast<std::size_t>(kind - 4)];
        fail("period kind " + std::to_string(kind) + " outside 1..12");
    }
}

float PeriodLib::at(int kind, int row, int column) const {
    need_row(row);
    return bars(kind)[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

float PeriodLib::var_of(char letter) const {
    if (letter < 'a' || letter > 'l') fail(std::string("script variable ") + letter + " outside a..l");
    return lib_vars[static_cast<std::size_t>(letter - 'a')];
}

// ---- averages and oscillators

float PeriodLib::lib_calc_ma(int kind, int offset, int n) const {
    if (count(kind) < offset + n || n < 1) return 0;
    const int e = 250 - offset;
    need_row(e);
    need_row(e - n + 1);
    return mean_fixed_divisor(column_of(bars(kind), col::close), n, e);
}

void PeriodLib::lib_calc_kd(int kind, int offset, int n) {
    const int c = count(kind);
    if (c < 2 * n + offset) {
        for (int r = 240; r <= 250; ++r) sig_rows.first(r) = sig_rows.second(r) = -1;
        return;
    }
    const int w = std::min(3 * n + offset + 5, c);
    const int start = 251 + n - w;
    sig_rows.first(start - 1) = sig_rows.second(start - 1) = 50;
    need_row(start - n + 1);
    const KindColumns cols(bars(kind));
    const KdSeries kd_rows = kd(cols.view(), start, 250, KdParams{n, 3, 3, 50});
    for (int i = 0; i < kd_rows.size(); ++i) {
        sig_rows.first(kd_rows.first + i) = kd_rows.k[static_cast<std::size_t>(i)];
        sig_rows.second(kd_rows.first + i) = kd_rows.d[static_cast<std::size_t>(i)];
    }
}

void PeriodLib::lib_calc_macd(int kind, int offset, int s, int fast, int slow) {
    const int w = std::min(3 * s + offset + slow + 6, count(kind));
    const int o = 250 - w;
    if (w < 3 * s) {
        for (int r = 240; r <= 250; ++r) {
            sig_rows.first(r) = 100;
            sig_rows.second(r) = -100;
        }
        return;
    }
    if (s < 1 || fast < 1 || slow < 1) fail("division by zero");
    // The seed difference belongs to the last bar of the seed window, so the
    // difference line runs on without a gap and the signal starts from the
    // mean of the first s differences this routine wrote.
    const int seed_row = o + slow - 1;
    need_row(o);
    need_row(seed_row);
    need_row(seed_row - fast + 1);
    const KindColumns cols(bars(kind));
    const MacdSeries m = macd(cols.view(), seed_row, 250, MacdParams{s, fast, slow});
    for (int i = 0; i < m.size(); ++i) {
        sig_rows.first(m.first + i) = m.dif[static_cast<std::size_t>(i)];
        if (m.has_macd(i)) sig_rows.second(m.first + i) = m.macd[static_cast<std::size_t>(i)];
    }
}

void PeriodLib::lib_calc_mtm(int kind, int offset, int n, int m) {
    if (n <= 0 || m <= 0 || count(kind) < 2 * n + offset) {
        for (int r = 240; r <= 250; ++r) {
            sig_rows.first(r) = 100;
            sig_rows.second(r) = -100;
        }
        return;
    }
    const int start = 251 - n - offset;
    sig_rows.first(start - 1) = 50;
    need_row(start - n);
    const KindColumns cols(bars(kind));
    const MtmSeries v = mtm(cols.view(), start, 250, MtmParams{n, m});
    for (int i = 0; i < v.size(); ++i) {
        sig_rows.first(v.first + i) = v.mtm[static_cast<std::size_t>(i)];
        sig_rows.second(v.first + i) = v.ma[static_cast<std::size_t>(i)];
    }
}

void PeriodLib::lib_calc_rsi(int kind, int offset, int n) {
    if (n <= 0 || count(kind) < 2 * n + offset) {
        for (int r = 240; r <= 250; ++r) sig_rows.first(r) = -1;
        return;
    }
    const int start = 251 - n - offset;
    sig_rows.first(start - 1) = 50;
    need_row(start - n);
    const KindColumns cols(bars(kind));
    RsiParams p;
    p.n = n;
    p.seed = 50;
    const RsiSeries v = rsi_window_mean(cols.view(), start, 250, p);
    for (int i = 0; i < v.size(); ++i) sig_rows.first(v.first + i) = v.rsi[static_cast<std::size_t>(i)];
}

void PeriodLib::lib_calc_rsi_smooth(int kind, int offset, int n) {
    if (n < 1 || count(kind) < 2 * n + offset + 70) {
        for (int r = 240; r <= 250; ++r) sig_rows.first(r) = -1;
        return;
    }
    sig_rows.first(179 - 2 * n - offset) = 50;
    const int start = 179 - n - offset;
    need_row(start - 1);
    const KindColumns cols(bars(kind));
    WrsiParams p;
    p.n = n;
    p.start = 0.5f;
    p.seed = 50;
    p.by_close = true;
    const RsiSeries v = wrsi(cols.view(), start, 250, p);
    for (int i = 0; i < v.size(); ++i) sig_rows.first(v.first + i) = v.rsi[static_cast<std::size_t>(i)];
}

void PeriodLib::lib_calc_wr(int kind, int offset, int n) {
    if (n < 1 || count(kind) < 2 * n + offset) {
        for (int r = 1; r <= 250; ++r) sig_rows.first(r) = -1;
        return;
    }
    const KindColumns cols(bars(kind));
    WrParams p;
    p.n = n;
    p.flat = -1.0f;
    const WrSeries v = wr(cols.view(), n, 250, p);
    for (int i = 0; i < v.size(); ++i) sig_rows.first(v.first + i) = v.wr[static_cast<std::size_t>(i)];
}

void PeriodLib::lib_calc_psy(int kind, int offset, int n) {
    if (n <= 0 || count(kind) < 2 * n + offset) {
        for (int r = 240; r <= 250; ++r) sig_rows.first(r) = -1;
        return;
    }
    const int from = 250 - 2 * n - offset;
    need_row(from - n);
    const KindColumns cols(bars(kind));
    const PsySeries v = psy(cols.view(), from, 250, PsyParams{n, true});
    for (int i = 0; i < v.size(); ++i) sig_rows.first(v.first + i) = v.psy[static_cast<std::size_t>(i)];
}

void PeriodLib::lib_calc_bias(int kind, int offset, int n) {
    if (n < 1 || count(kind) < 2 * n + offset) {
        for (int r = 240; r <= 250; ++r) sig_rows.first(r) = 100;
        return;
    }
    const int from = 250 - n - offset;
    need_row(from - n + 1);
    const KindColumns cols(bars(kind));
    const BiasSeries v = bias(cols.view(), from, 250, BiasParams{n});
    for (int i = 0; i < v.size(); ++i) sig_rows.first(v.first + i) = v.bias[static_cast<std::size_t>(i)];
}

void PeriodLib::lib_calc_dmi(int kind, int offset, int n) {
    if (n < 1 || count(kind) < 2 * n + offset + 70) {
        for (int r = 240; r <= 250; ++r) sig_rows.first(r) = sig_rows.second(r) = sig_rows.third(r) = 999;
        return;
    }
    const int b0 = 180 - 2 * n - offset;
    need_row(b0 - 1);
    const KindColumns cols(bars(kind));
    DmiParams p;
    p.n = n;
    p.seed_bars = n;
    const DmiSeries v = dmi(cols.view(), b0, 250, p);
    for (int i = 0; i < v.size(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        sig_rows.first(v.first + i) = v.plus_di[k];
        sig_rows.second(v.first + i) = v.minus_di[k];
        sig_rows.third(v.first + i) = v.adx[k];
    }
}

std::array<float, PeriodLib::rows> PeriodLib::cci_series(int kind, int from, int n) const {
    need_row(from);
    std::array<float, rows> out{};
    const KindColumns cols(bars(kind));
    const CciSeries v = cci(cols.view(), from + n - 1, 250, CciParams{n, 0});
    for (int i = 0; i < v.size(); ++i) out[static_cast<std::size_t>(v.first + i)] = v.cci[static_cast<std::size_t>(i)];
    return out;
}

void PeriodLib::lib_calc_cci(int kind, int offset, int n) {
    if (n <= 0 || count(kind) < 2 * n + offset) {
        for (int r = 240; r <= 250; ++r) sig_rows.first(r) = 999;
        return;
    }
    const int from = 250 - 2 * n - offset;
    const auto v = cci_series(kind, from, n);
    for (int r = from + n - 1; r <= 250; ++r) sig_rows.first(r) = v[static_cast<std::size_t>(r)];
}

// ---- flow

void PeriodLib::lib_calc_flow() {
    double sum = 0;
    // The series is lowered by its true smallest value, whatever its size.
    float lowest = std::numeric_limits<float>::infinity();
    for (int i = std::max(2, 251 - lib_flow_count); i <= 250; ++i) {
        const float prev_close = at(1, i - 1, col::close);
        if (prev_close == 0) {
            sum = 0;
        } else if (const auto v = inout_flow(at(1, i, col::close), prev_close, at(1, i, col::in_qty),
                                             at(1, i, col::out_qty), at(1, i, col::volume))) {
            sum += *v;
            sig_rows.second(i) = *v;
        }
        sig_rows.first(i) = static_cast<float>(sum);
        lowest = std::min(lowest, sig_rows.first(i));
    }
    // Without a flow row there is no lowest value to take off.
    if (std::isinf(lowest)) return;
    for (int i = 2; i <= 250; ++i) sig_rows.first(i) -= lowest;
}

float PeriodLib::lib_calc_flow_bar(int offset) const {
    const int b = 250 - offset;
    if (b < 251 - lib_flow_count) return 0;
    const float prev_close = at(1, b - 1, col::close);
    return inout_flow(at(1, b, col::close), prev_close, at(1, b, col::in_qty), at(1, b, col::out_qty),
                      at(1, b, col::volume))
        .value_or(0.0f);
}

// ---- parabolic SAR

void PeriodLib::lib_calc_sar(int kind, int, int n, float step, float maximum) {
    if (count(kind) < 60) {
        for (int r = 240; r <= 250; ++r) sig_rows.first(r) = sig_rows.second(r) = -1;
        return;
    }
    // The start from bars 141 - n .. 140 gives the SAR of bar 141, held in its
    // own row like every later SAR; the pass ends with the SAR of the bar
    // after 250 in row 251.
    need_row(141 - n);
    const KindColumns cols(bars(kind));
    const SarSeries v = sar(cols.view(), 140, 250, SarParams{n, step, maximum});
    for (int i = 1; i < v.size(); ++i) {
        const SarStop& st = v.stops[static_cast<std::size_t>(i)];
        sig_rows.first(v.first + i) = st.sell;
        sig_rows.second(v.first + i) = st.buy;
    }
}

// ---- Bollinger bands

// which: 0 upper, 1 lower, 2 width of the n bars ending at row 250 - offset.
float PeriodLib::band(int kind, int offset, int n, int which) const {
    if (count(kind) < n + offset || n < 1) return -1;
    const int e = 250 - offset;
    need_row(e);
    need_row(e - n + 1);
    // The kernel keeps index 0 out of every window: row r is index r + 1.
    std::vector<float> close(rows + 1);
    for (int r = 0; r < rows; ++r) close[static_cast<std::size_t>(r + 1)] = at(kind, r, col::close);
    const BollingerPoint p = bollinger_fixed_divisor(close, e + 1, e + 1, n).at(0);
    return which == 0 ? single(double(p.mid) + p.width) : which == 1 ? single(double(p.mid) - p.width) : 2 * p.width;
}

float PeriodLib::lib_calc_bol_up(int kind, int offset, int n) const { return band(kind, offset, n, 0); }
float PeriodLib::lib_calc_bol_dn(int kind, int offset, int n) const { return band(kind, offset, n, 1); }
float PeriodLib::lib_calc_bol_width(int kind, int offset, int n) const { return band(kind, offset, n, 2); }

float PeriodLib::lib_calc_bol(int kind, int offset, int n) {
    if (count(kind) < n + offset || n < 1) {
        for (int r = 1; r <= 250; ++r) sig_rows.first(r) = sig_rows.second(r) = -1;
        return 0;
    }
    if (n > 250) return 0;
    // Row b takes the window ending at row b - offset.
    need_row(250 - offset);
    need_row(1 - offset);
    std::vector<float> close(rows + 1);
    for (int r = 0; r < rows; ++r) close[static_cast<std::size_t>(r + 1)] = at(kind, r, col::close);
    const auto points = bollinger_fixed_divisor(close, n - offset + 1, 250 - offset + 1, n);
    for (int b = n; b <= 250; ++b) {
        const BollingerPoint& p = points.at(static_cast<std::size_t>(b - n));
        sig_rows.first(b) = single(double(p.mid) + p.width);
        sig_rows.second(b) = single(double(p.mid) - p.width);
    }
    return 0;
}

// ---- condition tests

int PeriodLib::lib_test_ma_cross(int kind, int offset, int p, int q) {
    lib_cross_dir = 0;
    const float a1 = lib_calc_ma(kind, offset, p), a2 = lib_calc_ma(kind, offset, q);
    const float p1 = lib_calc_ma(kind, offset + 1, p), p2 = lib_calc_ma(kind, offset + 1, q);
    if (p1 >= p2 && a1 <= a2) {
        lib_cross_dir = -1;
        return -1;
    }
    if (p1 <= p2 && a1 >= a2) {
        lib_cross_dir = 1;
        return -1;
    }
    return 0;
}

float PeriodLib::lib_get_index_diff(int n, std::span<const float> diffs_newest_first) {
    if (diffs_newest_first.empty()) return 0;
    const auto last = diffs_newest_first.size() - 1;
    return diffs_newest_first[n < 0 ? 0 : std::min(static_cast<std::size_t>(n), last)];
}

int PeriodLib::find_turn(int kind, bool high, double threshold, int from, int to, int e) const {
    for (int t = from; t >= to; --t) {
        const float pt = at(kind, t, high ? col::high : col::low);
        bool rejected = false;
        float move = 0;
        for (int j = t - 5; j <= std::min(t + 5, e) && !rejected; ++j) {
            if (j == t) continue;
            const float c = at(kind, j, col::close);
            if (high) {
                if (at(kind, j, col::high) > pt) rejected = true;
                move = std::max(move, pt - c);
            } else {
                if (at(kind, j, col::low) < pt) rejected = true;
                move = std::max(move, c - pt);
            }
        }
        if (!rejected && divide(move, pt) >= threshold) return t;
    }
    return -1;
}

namespace {

double level_threshold(int kind) { return kind == 1 ? 0.03 : kind == 2 ? 0.08 : 0.12; }

}  // namespace

float PeriodLib::lib_find_prev_high(int kind, int offset) {
    lib_level_date = "0";
    if (kind < 1 || kind > 3) return 0;
    const int c = count(kind);
    const int lower = c < 250 ? 256 - c : 6;
    const int t = find_turn(kind, true, level_threshold(kind), 247 - offset, lower, 250 - offset);
    if (t < 0) return 0;
    lib_level_date = common::single_text(at(kind, t, col::date));
    return at(kind, t, col::high);
}

float PeriodLib::lib_find_prev_low(int kind, int offset) {
    lib_level_date = "0";
    if (kind < 1 || kind > 3) return 0;
    const int c = count(kind);
    const int lower = c < 250 ? 256 - c : 6;
    const int t = find_turn(kind, false, level_threshold(kind), 247 - offset, lower, 250 - offset);
    if (t < 0) return 0;
    lib_level_date = common::single_text(at(kind, t, col::date));
    return at(kind, t, col::low);
}

float PeriodLib::lib_count_bars_between(int kind, const std::string& text1, const std::string& text2) const {
    if (text1.empty() || text2.empty()) fail("no script variable named");
    const float v1 = var_of(text1[0]), v2 = var_of(text2[0]);
    const float x = std::max(v1, v2), y = std::min(v1, v2);
    const int c = count(kind);
    if (kind >= 4) return 0;
    const int lower = c < 250 ? 251 - c : 1;
    int t = -1;
    for (int row = 250; row >= lower; --row) {
        const float d = at(kind, row, col::date);
        if (t < 0) {
            if (d == x) {
                t = row;
                if (d == y) return 0;
            }
        } else if (d == y) {
            return static_cast<float>(t - row);
        }
    }
    return 0;
}

int PeriodLib::lib_parse_bar_offset(const std::string& text) const {
    try {
        double v = 0;
        if (common::is_numeric(text)) v = common::val(text);
        else if (!text.empty()) v = var_of(text[0]);
        else return 0;
        v = common::round_even(v);
        if (v < 0 || v > 100) return 0;
        return static_cast<int>(v);
    } catch (const PeriodLibError&) {
        return 0;
    }
}

float PeriodLib::lib_calc_amplitude(int kind, int offset, int n) const {
    if (count(kind) < n + offset || n < 1) return -1;
    const int e = 250 - offset;
    float hh = 0, ll = 999999;
    for (int r = e - n + 1; r <= e; ++r) {
        hh = std::max(hh, at(kind, r, col::high));
        ll = std::min(ll, at(kind, r, col::low));
    }
    if (ll <= 0) return 0;
    return static_cast<float>(common::round_even(static_cast<double>((hh - ll) / ll * 10000)) / 100);
}

namespace {

// The daily bar of the largest (smallest) volume of rows from..to, the
// oldest of equal ones; -1 when no bar beats the start value.
template <class Better>
int volume_extreme(const std::function<float(int)>& vol, int from, int to, float start, Better better) {
    int row = -1;
    float v = start;
    for (int r = from; r <= to; ++r) {
        const float x = vol(r);
        if (better(x, v)) {
            v = x;
            row = r;
        }
    }
    return row;
}

}  // namespace

// The high version reads highs and the busiest bars, the low version lows
// and the quietest bars, with every comparison turned.
int PeriodLib::qty_divergence(int offset, bool high) const {
    try {
        const int e = 250 - offset;
        const std::function<float(int)> vol = [&](int r) { return at(1, r, col::volume); };
        auto P = [&](int r) { return at(1, r, high ? col::high : col::low); };
        const auto beyond = [high](float x, float y) { return high ? x > y : x < y; };
        vol(e);
        const float start = high ? 0.0f : 9999999.0f;
        const int a = volume_extreme(vol, std::max(1, e - 14), e - 1, start, beyond);
        if (a < 0) return 0;
        int b = volume_extreme(vol, a + 2, e - 1, start, beyond);
        if (b >= 0 && !beyond(P(b), P(a))) b = -1;
        if (b >= 0 && beyond(vol(b), vol(e)) && beyond(P(e), P(b)) && e - b > 1) return 2;
        if (b < 0 && beyond(vol(a), vol(e)) && beyond(P(e), P(a)) && e - a > 1) return 1;
        return 0;
    } catch (const PeriodLibError&) {
        return 0;
    }
}

int PeriodLib::lib_test_qty_div_high(int offset) const { return qty_divergence(offset, true); }
int PeriodLib::lib_test_qty_div_low(int offset) const { return qty_divergence(offset, false); }

// The difference line of the divergence tests: the starting difference of
// the plain means counts as the bar before f, bars f .. f + slow - 1 hold 0,
// and the exponential averages run from f + slow to e.
std::array<float, PeriodLib::rows> PeriodLib::macd_dif(int kind, int e, int f, int fast, int slow) const {
    if (fast < 1 || slow < 1) fail("division by zero");
    need_row(f);
    need_row(f + slow - fast);
    need_row(e);
    std::array<float, rows> dif{};
    const KindColumns cols(bars(kind));
    const MacdSeries m = macd(cols.view(), f + slow - 1, e, MacdParams{1, fast, slow});
    if (m.size() == 0) return dif;
    if (f - 1 >= 0) dif[static_cast<std::size_t>(f - 1)] = m.dif[0];
    for (int i = 1; i < m.size(); ++i) dif[static_cast<std::size_t>(m.first + i)] = m.dif[static_cast<std::size_t>(i)];
    return dif;
}

int PeriodLib::macd_divergence(int kind, int offset, int fast, int slow, bool top) {
    try {
        const int c = count(kind);
        if (c < 40) return 0;
        const int e = 250 - offset;
        const int f = c < 71 ? e - c + 1 : e - 70;
        const auto dif = macd_dif(kind, e, f, fast, slow);
        const int t = find_turn(kind, top, 0.03, 247 - offset, 210 - offset, e);
        if (t < 0) return 0;
        // The top reads highs, the bottom lows with every comparison turned.
        auto P = [&](int r) { return at(kind, r, top ? col::high : col::low); };
        auto C = [&](int r) { return at(kind, r, col::close); };
        auto D = [&](int r) {
            need_row(r);
            return dif[static_cast<std::size_t>(r)];
        };
        const float move = (top ? 1.0f : -1.0f) * (C(e) - C(e - 1));
        const auto beyond = [&](float a, float b) { return top ? a > b : a < b; };
        const bool hit = beyond(P(e), P(t)) && beyond(D(t), D(e)) && divide(std::abs(P(t) - P(e)), P(t)) < 0.07f &&
                         beyond(P(e), P(e - 1)) && beyond(P(e), P(e - 2)) && e - t >= 6 && move < 0.03f * C(e - 1) &&
                         !(move >= 0.02f * C(e - 1) && P(e) == C(e));
        if (!hit) return 0;
        bool kept = true;
        for (int g = t; g <= e; ++g) kept = kept && (top ? D(g) >= 0 : D(g) <= 0);
        lib_div_span = static_cast<float>(kept ? e - t : -(e - t));
        return 1;
    } catch (const PeriodLibError&) {
        return 0;
    }
}

int PeriodLib::lib_test_macd_div_top(int kind, int offset, int, int fast, int slow) {
    return macd_divergence(kind, offset, fast, slow, true);
}

int PeriodLib::lib_test_macd_div_bottom(int kind, int offset, int, int fast, int slow) {
    return macd_divergence(kind, offset, fast, slow, false);
}

int PeriodLib::lib_test_baln_surge(int offset) const {
    try {
        const int b = 250 - offset;
        auto V = [&](int r) { return at(1, r, col::volume); };
        auto Q = [&](int r) { return at(1, r, col::ts_ch_baln); };
        const float v = V(b), q = Q(b);
        if (!(v >= 2000 && q >= 200 && q / v >= 0.05f)) return 0;
        float sum = 0;
        for (int r = b - 14; r <= b; ++r) sum += V(r);
        if (!(v >= 1.25f * sum / 15)) return 0;
        int start = b - 39;
        if (start < -10) return 0;
        if (start < 1) start = 1;
        double vmax = -1e300, vmin = 1e300, qmax = -1e300, qmin = 1e300;
        for (int r = start; r <= b; ++r) {
            const double x = common::round_even(V(r));
            vmax = std::max(vmax, x);
            vmin = std::min(vmin, x);
        }
        for (int r = b - 21; r <= b; ++r) {
            const double x = common::round_even(Q(r));
            qmax = std::max(qmax, x);
            qmin = std::min(qmin, x);
        }
        if (vmax == vmin || qmax == qmin) return 0;
        const double pv = (v - vmin) / (vmax - vmin), pq = (q - qmin) / (qmax - qmin);
        const float ratio = q / v;
        const bool quiet = ratio < 0.2f && (pq < 0.9 || ratio < 0.1f) && (pv < 0.8 || pq < 0.5);
        return quiet ? 0 : 1;
    } catch (const PeriodLibError&) {
        return 0;
    }
}

// The CCI of bar e turning against its high (low): the CCI falls while the
// high rises (the CCI rises while the low falls).
int PeriodLib::cci_turn(int kind, int offset, int n, bool high) const {
    try {
        if (kind < 1 || kind > 3 || !(count(kind) > 2 * n)) return 0;
        const auto cci = cci_series(kind, 250 - 3 * n - offset, n);
        const int e = 250 - offset;
        need_row(e);
        need_row(e - 1);
        const auto i = static_cast<std::size_t>(e);
        if (high) return cci[i - 1] > cci[i] && at(kind, e - 1, col::high) < at(kind, e, col::high) ? 1 : 0;
        return cci[i - 1] < cci[i] && at(kind, e - 1, col::low) > at(kind, e, col::low) ? 1 : 0;
    } catch (const PeriodLibError&) {
        return 0;
    }
}

int PeriodLib::lib_test_cci_div_high(int kind, int offset, int n) const { return cci_turn(kind, offset, n, true); }
int PeriodLib::lib_test_cci_div_low(int kind, int offset, int n) const { return cci_turn(kind, offset, n, false); }

}  // namespace ind
