#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "indicators/bias.h"
#include "indicators/cci.h"
#include "indicators/chart_math.h"
#include "indicators/dmi.h"
#include "indicators/inout_flow.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/mtm.h"
#include "indicators/psy.h"
#include "indicators/rsi.h"
#include "indicators/sar.h"
#include "indicators/single.h"
#include "indicators/sma.h"
#include "radar/library.h"

namespace radar {

namespace {

using ind::single;

constexpr float kDmiMark = 999;

void clear_rows(RunState& s) { s.series_rows.fill(SeriesRow{}); }

void mark_rows(RunState& s, float a, float b, float c = 0) { s.series_rows.fill(SeriesRow{a, b, c}); }

SeriesRow& row(RunState& s, int p) { return s.series_rows[static_cast<std::size_t>(p)]; }

// A length product that cannot overflow: lengths come from tokens and variables.
long long len(long long v) { return std::clamp(v, -1'000'000LL, 1'000'000LL); }

void put_first(RunState& s, int first, const std::vector<float>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) row(s, first + static_cast<int>(i)).first = v[i];
}

// The simple mean of the n closes ending at place p (single-precision sum).
float mean_close(const PeriodBars& b, int p, int n) {
    return ind::mean_fixed_divisor(ind::SeriesColumn(b.columns().close), n, p);
}

// The highest and lowest of one or two lines over rows from..to, with the
// dates of their bars, as the level routines record them. With skip_marks a
// row whose first line holds the mark, and a second line holding -mark, have
// no value and are passed over.
float line_level(RunState& s, const PeriodBars& b, int p, int n, bool both_lines, float mark, bool skip_marks = false) {
    s.level_max_date = "0";
    s.level_min_date = "0";
    if (n < 1) return -1;
    const float v = row(s, p).first;
    if (v == mark) return -1;
    LevelScan scan{s, -9999, 9999};
    for (int i = std::max(p - n + 1, 0); i <= p; ++i) {
        const SeriesRow& r = row(s, i);
        if (skip_marks && r.first == mark) continue;
        scan.both(r.first, b, i);
        if (both_lines && !(skip_marks && r.second == -mark)) scan.both(r.second, b, i);
    }
    const float hi = scan.hi, lo = scan.lo;
    if (hi == lo) return -1;
    return single((double(v) - lo) / (double(hi) - lo) * 100);
}

bool line_cross(RunState& s, int t, bool kd) {
    s.cross_dir = 0;
    if (t < 1 || t > kNewest) return false;
    const SeriesRow& now = row(s, t);
    const SeriesRow& before = row(s, t - 1);
    const bool valid = kd ? now.first > 0 : now.first != 100;
    if (!valid) return false;
    if (before.first >= before.second && now.first <= now.second) {
        s.cross_dir = -1;
        return true;
    }
    if (before.first <= before.second && now.first >= now.second) {
        s.cross_dir = 1;
        return true;
    }
    return false;
}

}  // namespace

namespace {

// Each column's loaded places in one copy, the places before them 0; a
// column the series lacks is 0 throughout (minute bars have no date).
void copy_places(PeriodColumns::Places& to, const SeriesView& v, bool minute) {
    const int first = kPlaces - v.count();
    auto copy = [&](int column, int from) {
        std::fill(to[column].begin(), to[column].begin() + first, 0.0f);
        v.copy_column(from, to[column].data() + first);
    };
    if (minute) {
        to[0].fill(0);
    } else {
        copy(0, 0);
    }
    for (int c = 1; c <= 4; ++c) copy(c, c);
    copy(5, minute ? 0 : 5);
}

}  // namespace

PeriodBars::PeriodBars(const RunState& s, int period) : period_(period) {
    const SeriesView& v = s.series_of(period);
    count_ = v.count();
    const bool minute = period >= 4;
    const auto at = static_cast<std::size_t>(period);
    if (s.evaluation == 0 || at >= s.period_columns.by_period.size()) {
        copy_places(own_, v, minute);
        cols_ = &own_;
        return;
    }
    auto& kept = s.period_columns.by_period[at];
    if (!kept) kept = std::make_unique<PeriodColumns>();
    if (kept->evaluation != s.evaluation) {
        copy_places(kept->places, v, minute);
        kept->evaluation = s.evaluation;
    }
    cols_ = &kept->places;
}

std::string PeriodBars::date_text(int p) const {
    if (minute()) return "0";
    return std::to_string(static_cast<long long>(date(p)));
}

ind::BarColumns PeriodBars::columns() const {
    const PeriodColumns::Places& c = *cols_;
    return ind::BarColumns{c[1], c[2], c[3], c[4], {}, c[5]};
}

// ---- Averages ----------------------------------------------------------

long long whole_market_value(double v) {
    constexpr double kLimit = 9007199254740992.0;  // 2^53: every whole number below it is exact
    return std::fabs(v) < kLimit ? static_cast<long long>(v) : 0;
}

long long calc_inst_range_net(const RunState& s, int which, int& n) {
    const SeriesView& d = s.day_bars;
    n = std::min(n, d.count());
    if (n <= 0) return 0;
    const int column = which == 1 ? 7 : 8;
    // Whole values: the running sum never rounds, and the running sums give it at once.
    if (const double* sum = s.day_net_sums.sum[which == 1 ? 0 : 1]) {
        const int newest_row = kNewest + s.day_net_sums.shift;
        return whole_market_value(sum[newest_row + 1] - sum[newest_row + 1 - n]);
    }
    double sum = 0;
    for (int p = kPlaces - n; p <= kNewest; ++p) sum = common::round_even(sum + d.at(p, column));
    return whole_market_value(sum);
}

long long calc_avg_volume(const RunState& s, int period, int ago, int n) {
    const PeriodBars b(s, period);
    if (b.count() < len(n) + ago || n < 1) return 0;
    return whole_market_value(ind::mean_of_whole_sums(b.columns().volume, kNewest - ago, n));
}

float calc_avg_price(const RunState& s, int period, int ago, int n) {
    const PeriodBars b(s, period);
    if (b.count() < len(n) + ago || n < 1) return 0;
    return mean_close(b, kNewest - ago, n);
}

float calc_ema_price(const RunState& s, int period, int ago, int n) {
    const PeriodBars b(s, period);
    if (b.count() < len(n) + ago + 20 || n < 1) return 0;
    return ind::calc_ema_close(ind::bars_view(b.columns(), kNewest), kNewest - ago, n, kPlaces - kMaxBars);
}

int calc_ma_trend(const RunState& s, int period, int ago, int n) {
    const PeriodBars b(s, period);
    if (b.count() < len(n) + ago + 1 || n < 1) return 0;
    const float m = mean_close(b, kNewest - ago, n), p = mean_close(b, kNewest - ago - 1, n);
    return m > p ? 1 : m < p ? -1 : 0;
}

float calc_ma_slope(const RunState& s, int period, int ago, int n) {
    const PeriodBars b(s, period);
    if (b.count() < len(n) + ago + 1 || n < 1) return 0;
    const float m = mean_close(b, kNewest - ago, n), p = mean_close(b, kNewest - ago - 1, n);
    if (p == 0) return 0;
    return single((double(m) - p) / p * 10000);
}

namespace {

bool average_cross(RunState& s, int period, int ago, int n, int m, bool exponential) {
    s.cross_dir = 0;
    // Both averages must exist one bar back, or the test would compare zeros.
    const long long need = std::max(len(n), len(m)) + ago + 1 + (exponential ? 20 : 0);
    if (n < 1 || m < 1 || s.series_of(period).count() < need) return false;
    const auto avg = [&](int k, int l) {
        return exponential ? calc_ema_price(s, period, k, l) : calc_avg_price(s, period, k, l);
    };
    const float a = avg(ago, n), b = avg(ago, m), pa = avg(ago + 1, n), pb = avg(ago + 1, m);
    if (pa >= pb && a <= b) {
        s.cross_dir = -1;
        return true;
    }
    if (pa <= pb && a >= b) {
        s.cross_dir = 1;
        return true;
    }
    return false;
}

}  // namespace

bool test_ma_cross(RunState& s, int period, int ago, int n, int m) {
    return average_cross(s, period, ago, n, m, false);
}

bool test_ema_cross(RunState& s, int period, int ago, int n, int m) {
    return average_cross(s, period, ago, n, m, true);
}

// ---- Series --------------------------------------------------------------

void calc_kd(RunState& s, int period, int reach, int n) {
    clear_rows(s);
    const PeriodBars b(s, period);
    if (n < 1 || b.count() < 2 * len(n) + reach) return mark_rows(s, -1, -1, -1);
    const int d = static_cast<int>(std::min<long long>(3 * len(n) + reach + 5, b.count()));
    const int start = kPlaces - d + n;
    row(s, start - 1) = SeriesRow{50, 50, 50};
    const ind::KdSeries kd = ind::kd(b.columns(), start, kNewest, ind::KdParams{n, 3, 3, 50});
    for (int i = 0; i < kd.size(); ++i) {
        const float k = kd.k[static_cast<std::size_t>(i)], dv = kd.d[static_cast<std::size_t>(i)];
        row(s, kd.first + i) = SeriesRow{k, dv, ind::kd_j(k, dv)};
    }
}

void calc_macd(RunState& s, int period, int reach, int signal, int fast, int slow) {
    clear_rows(s);
    const PeriodBars b(s, period);
    const long long f = std::min<long long>(3 * len(signal) + reach + len(slow) + 6, b.count());
    const long long need = std::max(3 * len(fast), len(slow));
    if (signal < 1 || fast < 1 || slow < 1 || need > f) return mark_rows(s, 100, -100);
    // The last f bars, from the oldest loaded one when f is the whole count:
    // both averages seeded with their closes ending at o + slow - 1 (never
    // before the oldest loaded bar), the fast line from that bar on and the
    // slow line seeded with the mean of the fast line's first `signal` values.
    const int o = std::max(static_cast<int>(kNewest - f), b.first_place());
    const int seed = std::max(o + slow - 1, b.first_place() + std::max(fast, slow) - 1);
    if (seed > kNewest) return mark_rows(s, 100, -100);
    const ind::MacdSeries m = ind::macd(b.columns(), seed, kNewest, ind::MacdParams{signal, fast, slow});
    // Rows before either line begins hold that line's no-data mark: a term or
    // a cross test far back in a short series finds no value there.
    mark_rows(s, 100, -100);
    for (int i = 0; i < m.size(); ++i) {
        SeriesRow& r = row(s, m.first + i);
        r.first = m.dif[static_cast<std::size_t>(i)];
        if (m.has_macd(i)) r.second = m.macd[static_cast<std::size_t>(i)];
    }
}

void calc_mtm(RunState& s, int period, int reach, int k, int m) {
    clear_rows(s);
    const PeriodBars b(s, period);
    if (k <= 0 || m <= 0 || b.count() < 2 * len(k) + reach) return mark_rows(s, 100, -100);
    // The momentum starts k bars before the bar read, or m when its average
    // is longer, so that the average has its m values there; never before
    // the first bar whose momentum the loaded bars hold.
    const long long start = std::max(kPlaces - std::max(len(k), len(m)) - reach, b.first_place() + len(k));
    const ind::MtmSeries v = ind::mtm(b.columns(), static_cast<int>(start), kNewest, ind::MtmParams{k, m});
    for (int i = 0; i < v.size(); ++i)
        row(s, v.first + i) = SeriesRow{v.mtm[static_cast<std::size_t>(i)], v.ma[static_cast<std::size_t>(i)], 0};
}

void calc_rsi(RunState& s, int period, int reach, int n) {
    clear_rows(s);
    const PeriodBars b(s, period);
    if (n < 1 || b.count() < 2 * len(n) + reach) return mark_rows(s, -1, 0);
    const int first = std::max(201 - n - reach, b.first_place() + n);
    row(s, first - 1).first = 50;
    const ind::RsiSeries v = ind::rsi(b.columns(), first, kNewest, ind::RsiParams{n, 50, false});
    put_first(s, v.first, v.rsi);
}

void calc_wrsi(RunState& s, int period, int reach, int n) {
    clear_rows(s);
    const PeriodBars b(s, period);
    if (n < 1 || b.count() < 2 * len(n) + reach + 70) return mark_rows(s, -1, 0);
    const int first = std::max(179 - n - reach, b.first_place() + 1);
    const ind::RsiSeries v = ind::wrsi(b.columns(), first, kNewest, ind::WrsiParams{n, 0.5f, 50, true});
    put_first(s, v.first, v.rsi);
}

void calc_bias_series(RunState& s, int period, int reach, int n) {
    clear_rows(s);
    const PeriodBars b(s, period);
    if (n < 1 || b.count() < 2 * len(n) + reach) return mark_rows(s, 100, 0);
    const ind::BiasSeries v = ind::bias(b.columns(), kPlaces - n - reach - 1, kNewest, ind::BiasParams{n});
    put_first(s, v.first, v.bias);
}

void calc_psy(RunState& s, int period, int reach, int n) {
    clear_rows(s);
    const PeriodBars b(s, period);
    if (n <= 0 || b.count() < 2 * len(n) + reach) return mark_rows(s, -1, 0);
    const int first = std::max(kNewest - 2 * n - reach, b.first_place() + n);
    const ind::PsySeries v = ind::psy(b.columns(), first, kNewest, ind::PsyParams{n, true});
    put_first(s, v.first, v.psy);
}

void calc_dmi(RunState& s, int period, int reach, int n) {
    clear_rows(s);
    const PeriodBars b(s, period);
    const long long d = 2 * len(n) + reach;
    if (n < 1 || b.count() < d + 70) return mark_rows(s, kDmiMark, kDmiMark, kDmiMark);
    const int first = std::max(static_cast<int>(180 - d), b.first_place() + 1);
    ind::DmiParams p;
    p.n = n;
    p.seed_bars = n;
    const ind::DmiSeries v = ind::dmi(b.columns(), first, kNewest, p);
    for (int i = 0; i < v.size(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        row(s, v.first + i) = SeriesRow{v.plus_di[k], v.minus_di[k], v.adx[k]};
    }
}

void calc_cci(RunState& s, int period, int reach, int n) {
    clear_rows(s);
    const PeriodBars b(s, period);
    const long long d = 2 * len(n) + reach;
    if (n <= 0 || b.count() < d) return mark_rows(s, kDmiMark, 0);
    const int first = std::max(static_cast<int>(kNewest - d + n - 1), b.first_place() + n - 1);
    const ind::CciSeries v = ind::cci(b.columns(), first, kNewest, ind::CciParams{n, 0});
    put_first(s, v.first, v.cci);
}

void calc_wr(RunState& s, int period, int reach, int n) {
    clear_rows(s);
    const PeriodBars b(s, period);
    if (n < 1 || b.count() < 2 * len(n) + reach) return mark_rows(s, -1, 0);
    ind::WrParams p;
    p.n = n;
    p.seed = -1;
    p.flat = -1;
    const ind::WrSeries v = ind::wr(b.columns(), std::max(n, b.first_place() + n - 1), kNewest, p);
    // Rows whose window reaches before the loaded bars have no range.
    for (int i = 1; i < v.first; ++i) row(s, i).first = -1;
    put_first(s, v.first, v.wr);
}

void calc_sar(RunState& s, int period, int n, float step, float max) {
    clear_rows(s);
    const PeriodBars b(s, period);
    const long long start = std::max<long long>(140, kNewest - b.count() + len(n));
    if (b.count() < 60 || n < 1 || start > 200) return mark_rows(s, -1, -1);
    const ind::SarSeries l = ind::sar(b.columns(), static_cast<int>(start), kNewest, ind::SarParams{n, step, max});
    for (int p = 0; p < start; ++p) row(s, p) = SeriesRow{-1, -1, 0};
    for (int i = 0; i < l.size(); ++i) {
        const ind::SarStop& stop = l.stops[static_cast<std::size_t>(i)];
        row(s, l.first + i) = SeriesRow{stop.sell, stop.buy, 0};
    }
}

bool test_kd_cross(RunState& s, int period, int ago, int n) {
    calc_kd(s, period, ago, n);
    return line_cross(s, kNewest - ago, true);
}

bool test_macd_cross(RunState& s, int period, int ago, int signal, int fast, int slow) {
    calc_macd(s, period, ago, signal, fast, slow);
    const int t = kNewest - ago;
    // Both lines must exist on both bars.
    if (t >= 1 && (row(s, t - 1).first == 100 || row(s, t - 1).second == -100 || row(s, t).second == -100)) {
        s.cross_dir = 0;
        return false;
    }
    return line_cross(s, t, false);
}

bool test_mtm_cross(RunState& s, int period, int ago, int k, int m) {
    calc_mtm(s, period, ago, k, m);
    return line_cross(s, kNewest - ago, false);
}

// ---- Levels of indicator lines --------------------------------------------

float calc_fast_line_level(RunState& s, int period, int ago, int signal, int fast, int slow, int n) {
    calc_macd(s, period, static_cast<int>(std::clamp<long long>(ago + len(n), 0, 1000)), signal, fast, slow);
    return line_level(s, PeriodBars(s, period), kNewest - ago, n, true, 100, true);
}

float calc_mtm_level(RunState& s, int period, int ago, int k, int m, int n) {
    calc_mtm(s, period, static_cast<int>(std::clamp<long long>(ago + len(n), 0, 1000)), k, m);
    return line_level(s, PeriodBars(s, period), kNewest - ago, n, true, 100);
}

float calc_bias_level(RunState& s, int period, int ago, int len_, int n) {
    calc_bias_series(s, period, static_cast<int>(std::clamp<long long>(ago + len(n), 0, 1000)), len_);
    return line_level(s, PeriodBars(s, period), kNewest - ago, n, false, 100);
}

float calc_plus_di_level(RunState& s, int period, int ago, int len_, int n) {
    calc_dmi(s, period, static_cast<int>(std::clamp<long long>(ago + len(n), 0, 1000)), len_);
    return line_level(s, PeriodBars(s, period), kNewest - ago, n, false, kDmiMark);
}

float calc_minus_di_level(RunState& s, int period, int ago, int len_, int n) {
    calc_dmi(s, period, static_cast<int>(std::clamp<long long>(ago + len(n), 0, 1000)), len_);
    // The ranked line is the second value: move it to the first for the scan.
    for (SeriesRow& r : s.series_rows) r.first = r.second;
    return line_level(s, PeriodBars(s, period), kNewest - ago, n, false, kDmiMark);
}

float calc_cci_level(RunState& s, int period, int ago, int len_, int n) {
    calc_cci(s, period, static_cast<int>(std::clamp<long long>(ago + len(n), 0, 1000)), len_);
    return line_level(s, PeriodBars(s, period), kNewest - ago, n, false, kDmiMark);
}

// ---- In/out flow -----------------------------------------------------------

std::optional<float> day_flow(const RunState& s, int p) {
    const SeriesView& d = s.day_bars;
    if (!d.holds(p) || p < 1) return std::nullopt;
    return ind::inout_flow(d.at(p, 4), d.at(p - 1, 4), d.at(p, 13), d.at(p, 14), d.at(p, 5));
}

namespace {

constexpr int kFlowWindow = 201;

}  // namespace

void calc_flow_line(RunState& s) {
    clear_rows(s);
    const SeriesView& d = s.day_bars;
    const int from = std::max(2, d.first_place());
    // The line is lowered by its lowest running total, or by 99,999 when every
    // total stays above that.
    double total = 0;
    float lowest = 99999;
    for (int p = from; p <= kNewest; ++p) {
        if (d.at(p - 1, 4) == 0) {
            total = 0;
        } else if (const auto f = day_flow(s, p)) {
            total += *f;
            row(s, p).second = *f;
        }
        row(s, p).first = static_cast<float>(total);
        lowest = std::min(lowest, row(s, p).first);
    }
    for (int p = from; p <= kNewest; ++p) row(s, p).first = single(double(row(s, p).first) - lowest);
}

namespace {

// The flow total's highest and lowest over the window's loaded places.
struct FlowRange {
    float hi = -99999, lo = 99999;
    int from = kFlowWindow;
};

FlowRange flow_range(RunState& s) {
    FlowRange r;
    const PeriodBars b(s, 1);
    r.from = std::max(kFlowWindow, b.first_place());
    LevelScan scan{s, r.hi, r.lo};
    for (int p = r.from; p <= kNewest; ++p) scan.both(row(s, p).first, b, p);
    r.hi = scan.hi;
    r.lo = scan.lo;
    return r;
}

}  // namespace

float calc_flow_level(RunState& s, int ago) {
    calc_flow_line(s);
    s.level_max_date = "0";
    s.level_min_date = "0";
    const int p = kNewest - ago;
    if (!s.day_bars.holds(p) || p < 2) return -1;
    const float v = row(s, p).first;
    if (v < 0) return -1;
    const FlowRange r = flow_range(s);
    if (r.hi <= r.lo) return -1;
    return single((double(v) - r.lo) / (double(r.hi) - r.lo) * 100);
}

float calc_flow_change(RunState& s, int ago) {
    calc_flow_line(s);
    const int p = kNewest - ago;
    if (!s.day_bars.holds(p - 1) || p < 3) return 0;
    const float v = row(s, p).first;
    if (v < 0) return 0;
    // The range scan records dates; this term keeps the level dates as they were.
    const std::string max_date = s.level_max_date, min_date = s.level_min_date;
    const FlowRange r = flow_range(s);
    s.level_max_date = max_date;
    s.level_min_date = min_date;
    if (r.hi <= r.lo) return 0;
    return single((double(v) - row(s, p - 1).first) / (double(r.hi) - r.lo) * 100);
}

float calc_flow_amount(const RunState& s, int ago) { return day_flow(s, kNewest - ago).value_or(0.0f); }

}  // namespace radar
