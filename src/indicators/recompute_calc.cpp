#include "indicators/recompute_calc.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/rsi_window_mean.h"
#include "indicators/single.h"

namespace ind {

namespace {

// Index in the day rows of slot t.
int slot_index(const RcStock& s, int t) { return s.end - rc_day_slots + t; }

// The newest `keep` values of a KD series, [0] the newest; those the series
// does not reach hold the seed 50.
template <int keep>
void newest_kd(const KdSeries& kd, float (&k_out)[keep], float (&d_out)[keep]) {
    for (int i = 0; i < keep; ++i) {
        const int j = kd.size() - 1 - i;
        k_out[i] = j >= 0 ? kd.k[static_cast<std::size_t>(j)] : 50.0f;
        d_out[i] = j >= 0 ? kd.d[static_cast<std::size_t>(j)] : 50.0f;
    }
}

// Mean of a column over slots lo..hi, summed in single precision. The
// caller has checked that the slots hold days (RcStock::covers(lo)), so slot
// t is column[end - 150 + t].
float slot_mean(const RcStock& s, const std::vector<float>& col, int lo, int hi) {
    const float* c = col.data();
    const int at = s.end - rc_day_slots;
    float sum = 0.0f;
    for (int t = lo; t <= hi; ++t) sum = single_sum(sum, c[at + t]);
    return single(double(sum) / (hi - lo + 1));
}

}  // namespace

int rc_oldest_slot(int rows) {
    if (rows > rc_day_slots) return 0;
    return rc_day_slots + 1 - std::max(rows, 0);
}

RcStock rc_stock(const Bars& day, const Chips* chips, int end) {
    RcStock s;
    s.day = &day;
    s.chips = chips;
    s.end = std::min(end, day.size() - 1);
    s.oldest = rc_oldest_slot(s.end + 1);
    return s;
}

std::optional<RcKd> rc_kd(const RcStock& s, int n, int a, int b) {
    if (!s.has_days() || n < 1) return std::nullopt;
    const int first = std::max(145 - 4 * n, s.oldest + n);
    if (first > rc_day_slots) return std::nullopt;
    RcKd r{};
    newest_kd<3>(kd(columns_of(*s.day), slot_index(s, first), s.end, {.n = n, .k_weight = a, .d_weight = b}), r.k, r.d);
    return r;
}

std::optional<RcKdWeek> rc_kd_week(const Bars& week, int n, int a, int b) {
    const int count = week.size();
    if (n < 1 || count < 1) return std::nullopt;
    const int first = std::max(n, count - 4 * n - 5);
    if (first > count) return std::nullopt;
    RcKdWeek r{};
    newest_kd<2>(kd(columns_of(week), first - 1, count - 1, {.n = n, .k_weight = a, .d_weight = b}), r.k, r.d);
    return r;
}

std::optional<float> rc_kd_min(const Bars& bars, int f60, int n, int a, int b) {
    const int count = std::min(bars.size(), rc_min_slots);
    if (n < 1 || count < 1) return std::nullopt;
    const int first = std::max(95 - 4 * n, f60 + n);
    const int offset = rc_min_slots + 1 - count;  // slot of the series' oldest bar
    if (first > rc_min_slots || first - n + 1 < offset) return std::nullopt;
    const int base = bars.size() - count;
    float k[1], d[1];
    newest_kd<1>(kd(columns_of(bars), base + first - offset, bars.size() - 1, {.n = n, .k_weight = a, .d_weight = b}),
                 k, d);
    return k[0];
}

std::optional<float> rc_wr(const RcStock& s, int n) {
    if (n < 1 || !s.covers(142 - n)) return std::nullopt;
    const WrSeries w = wr(columns_of(*s.day), slot_index(s, 141), s.end, {.n = n, .seed = 50.0f});
    return w.wr.back();
}

std::optional<float> rc_rsi(const RcStock& s, int n) {
    if (n < 1 || !s.covers(142 - n)) return std::nullopt;
    const RsiSeries r = rsi_window_mean(columns_of(*s.day), slot_index(s, 141), s.end,
                                        {.n = n, .seed = 50.0f, .window_by_change = true});
    return r.rsi.back();
}

std::optional<RcMacd> rc_macd(const RcStock& s, int p, int f, int sl) {
    if (p < 1 || f < 1 || sl < 1) return std::nullopt;
    const int s0 = 138 - p;
    if (s0 < 1 || !s.covers(std::min(s0 - f + 1, s0 - sl + 1))) return std::nullopt;
    const MacdSeries m = macd(columns_of(*s.day), slot_index(s, s0), s.end, {.signal = p, .fast = f, .slow = sl});
    RcMacd r{};
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(m.size() - 1 - i);
        r.dif[i] = m.dif[k];
        r.macd[i] = m.macd[k];
        r.osc[i] = single(double(m.dif[k]) - m.macd[k]);
    }
    return r;
}

std::optional<float> rc_bias(const RcStock& s, int n) {
    if (n < 1 || !s.covers(151 - n)) return std::nullopt;
    const float ma = slot_mean(s, s.day->close, 151 - n, rc_day_slots);
    if (!(ma > 0)) return 0.0f;
    return single((double(s.at(s.day->close, rc_day_slots)) - ma) / ma * 100.0);
}

std::optional<float> rc_bias_position(const RcStock& s, int m) {
    if (m < 1 || !s.covers(51 - m)) return std::nullopt;
    const std::vector<float>& c = s.day->close;
    float lo = 99999.0f, hi = 0.0f, b = 0.0f;
    for (int t = 50; t <= rc_day_slots; ++t) {
        const float ma = slot_mean(s, c, t - m + 1, t);
        if (ma > 0) {
            b = single((double(s.at(c, t)) - ma) / ma * 100.0);
            lo = std::min(lo, b);
            hi = std::max(hi, b);
        } else {
            b = lo;  // takes the current minimum and leaves the range as it is
        }
    }
    const double range = double(hi) - lo;
    return range <= 0 ? 50.0f : single((double(b) - lo) / range * 100.0);
}

int rc_bias_pos(const RcStock& s, double high, double low, int m) {
    const std::optional<float> pos = rc_bias_position(s, m);
    if (!pos) return 0;
    if (*pos <= low) return -1;
    if (*pos >= high) return 1;
    return 0;
}

int32_t rc_hus(const RcStock& s, int n) {
    if (n < 1 || !s.has_days() || s.chips == nullptr) return 0;
    const Bars& d = *s.day;
    const Chips& ch = *s.chips;
    const float today = s.at(d.close, rc_day_slots);
    double total = 0;
    for (int t = std::max(151 - n, 1); t <= rc_day_slots; ++t) {
        double ct = 0;
        for (const std::vector<float>* col : {&ch.f_diff, &ch.t_diff, &ch.s_diff}) {
            const float v = s.at(*col, t);
            if (v > 0) ct = whole_even(ct + v);
        }
        if (s.at(d.low, t) >= today) total += ct;
    }
    return static_cast<int32_t>(std::min<double>(total, std::numeric_limits<int32_t>::max()));
}

std::optional<float> rc_ma(const RcStock& s, int dnum) {
    if (dnum < 1 || !s.covers(151 - dnum)) return std::nullopt;
    return slot_mean(s, s.day->close, 151 - dnum, rc_day_slots);
}

std::optional<float> rc_ma0(const RcStock& s, int dnum) {
    if (dnum < 1 || !s.covers(150 - dnum)) return std::nullopt;
    return slot_mean(s, s.day->close, 150 - dnum, rc_day_slots - 1);
}

std::optional<float> rc_maq(const RcStock& s, int dnum) {
    if (dnum < 1 || !s.covers(151 - dnum)) return std::nullopt;
    return slot_mean(s, s.day->volume, 151 - dnum, rc_day_slots);
}

std::optional<std::string> rc_ma_cross(const RcStock& s, int m1, int m2) {
    const auto a1 = rc_ma(s, m1), a1y = rc_ma0(s, m1), a2 = rc_ma(s, m2), a2y = rc_ma0(s, m2);
    if (!a1 || !a1y || !a2 || !a2y) return std::nullopt;
    if ((double(*a1) - *a2) * (double(*a1y) - *a2y) < 0) {
        if (*a1 > *a2) return std::string("G");
        if (*a1 < *a2) return std::string("D");
    }
    return std::string();
}

}  // namespace ind
