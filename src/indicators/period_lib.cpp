#include "indicators/period_lib.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "common/format.h"
#include "common/numbers.h"

namespace ind {

namespace {

namespace col = period_col;

[[noreturn]] void fail(const std::string& what) { throw PeriodLibError("period library: " + what); }

float divide(float a, float b) {
    if (b == 0) fail("division by zero");
    return a / b;
}

float mean_of(float sum, int n) { return divide(sum, static_cast<float>(n)); }

}  // namespace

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
    if (row < 0 || row > 250) fail("row " + std::to_string(row) + " outside 0..250");
    return bars(kind)[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

SigRow& PeriodLib::sig(int row) {
    if (row < 0 || row > 251) fail("work row " + std::to_string(row) + " outside 0..251");
    return sig_rows[static_cast<std::size_t>(row)];
}

float PeriodLib::var_of(char letter) const {
    if (letter < 'a' || letter > 'l') fail(std::string("script variable ") + letter + " outside a..l");
    return lib_vars[static_cast<std::size_t>(letter - 'a')];
}

// ---- averages and oscillators

float PeriodLib::lib_calc_ma(int kind, int offset, int n) const {
    if (count(kind) < offset + n || n < 1) return 0;
    const int e = 250 - offset;
    float sum = 0;
    for (int r = e - n + 1; r <= e; ++r) sum += at(kind, r, col::close);
    return mean_of(sum, n);
}

void PeriodLib::lib_calc_kd(int kind, int offset, int n) {
    const int c = count(kind);
    if (c < 2 * n + offset) {
        for (int r = 240; r <= 250; ++r) sig(r).first = sig(r).second = -1;
        return;
    }
    const int w = std::min(3 * n + offset + 5, c);
    const int start = 251 + n - w;
    sig(start - 1).first = sig(start - 1).second = 50;
    for (int row = start; row <= 250; ++row) {
        float hh = 0, ll = 999999;
        for (int j = row - n + 1; j <= row; ++j) {
            hh = std::max(hh, at(kind, j, col::high));
            ll = std::min(ll, at(kind, j, col::low));
        }
        const SigRow prev = sig(row - 1);
        SigRow& out = sig(row);
        if (hh == ll) {
            out.first = prev.first;
            out.second = prev.second;
            continue;
        }
        const float rsv = (at(kind, row, col::close) - ll) / (hh - ll) * 100;
        out.first = (rsv + 2 * prev.first) / 3;
        out.second = (2 * prev.second + out.first) / 3;
    }
}

void PeriodLib::lib_calc_macd(int kind, int offset, int s, int fast, int slow) {
    const int w = std::min(3 * s + offset + slow + 6, count(kind));
    const int o = 250 - w;
    if (w < 3 * s) {
        for (int r = 240; r <= 250; ++r) {
            sig(r).first = 100;
            sig(r).second = -100;
        }
        return;
    }
    // The seed difference belongs to the last bar of the seed window, so the
    // difference line runs on without a gap and the signal starts from the
    // mean of the first s differences this routine wrote.
    const int seed_row = o + slow - 1;
    float fsum = 0, ssum = 0;
    for (int r = seed_row - fast + 1; r <= seed_row; ++r) fsum += at(kind, r, col::close);
    for (int r = o; r <= seed_row; ++r) ssum += at(kind, r, col::close);
    float f = mean_of(fsum, fast), sl = mean_of(ssum, slow);
    sig(seed_row).first = f - sl;
    for (int k = seed_row + 1; k <= 250; ++k) {
        const float c = at(kind, k, col::close);
        f = divide(2 * c + static_cast<float>(fast - 1) * f, static_cast<float>(fast + 1));
        sl = divide(2 * c + static_cast<float>(slow - 1) * sl, static_cast<float>(slow + 1));
        sig(k).first = f - sl;
    }
    const int signal_row = seed_row + s - 1;
    if (signal_row > 250) return;
    float sum = 0;
    for (int r = seed_row; r <= signal_row; ++r) sum += sig(r).first;
    sig(signal_row).second = mean_of(sum, s);
    for (int k = signal_row + 1; k <= 250; ++k)
        sig(k).second =
            divide(static_cast<float>(s - 1) * sig(k - 1).second + 2 * sig(k).first, static_cast<float>(s + 1));
}

void PeriodLib::lib_calc_mtm(int kind, int offset, int n, int m) {
    if (n <= 0 || m <= 0 || count(kind) < 2 * n + offset) {
        for (int r = 240; r <= 250; ++r) {
            sig(r).first = 100;
            sig(r).second = -100;
        }
        return;
    }
    const int start = 251 - n - offset;
    sig(start - 1).first = 50;
    float sum = 0;
    int k = 0;
    for (int row = start; row <= 250; ++row) {
        const float v = at(kind, row, col::close) - at(kind, row - n, col::close);
        sig(row).first = v;
        sum += v;
        if (++k > m) sum -= sig(row - m).first;
        sig(row).second = k < m ? 0 : mean_of(sum, m);
    }
}

void PeriodLib::lib_calc_rsi(int kind, int offset, int n) {
    if (n <= 0 || count(kind) < 2 * n + offset) {
        for (int r = 240; r <= 250; ++r) sig(r).first = -1;
        return;
    }
    const int start = 251 - n - offset;
    sig(start - 1).first = 50;
    const float fn = static_cast<float>(n);
    for (int row = start; row <= 250; ++row) {
        float up = 0, down = 0;
        for (int j = row - n + 1; j <= row; ++j) {
            const float d = at(kind, j, col::close) - at(kind, j - 1, col::close);
            if (d >= 0)
                up += d;
            else
                down -= d;
        }
        sig(row).first = up + down == 0 ? sig(row - 1).first : (up / fn) / (up / fn + down / fn) * 100;
    }
}

void PeriodLib::lib_calc_rsi_smooth(int kind, int offset, int n) {
    if (n < 1 || count(kind) < 2 * n + offset + 70) {
        for (int r = 240; r <= 250; ++r) sig(r).first = -1;
        return;
    }
    sig(179 - 2 * n - offset).first = 50;
    float up = 0.5f, down = 0.5f;
    const float fn = static_cast<float>(n);
    for (int row = 179 - n - offset; row <= 250; ++row) {
        const float c = at(kind, row, col::close) - at(kind, row - 1, col::close);
        up = ((fn - 1) * up + std::max(c, 0.0f)) / fn;
        down = ((fn - 1) * down + std::max(-c, 0.0f)) / fn;
        sig(row).first = 100 - 100 / (1 + divide(up, down));
    }
}

void PeriodLib::lib_calc_wr(int kind, int offset, int n) {
    if (n < 1 || count(kind) < 2 * n + offset) {
        for (int r = 1; r <= 250; ++r) sig(r).first = -1;
        return;
    }
    for (int row = n; row <= 250; ++row) {
        float hh = 0, ll = 999999;
        for (int j = row - n + 1; j <= row; ++j) {
            hh = std::max(hh, at(kind, j, col::high));
            ll = std::min(ll, at(kind, j, col::low));
        }
        sig(row).first = hh == ll ? -1 : (hh - at(kind, row, col::close)) / (hh - ll) * 100;
    }
}

void PeriodLib::lib_calc_psy(int kind, int offset, int n) {
    if (n <= 0 || count(kind) < 2 * n + offset) {
        for (int r = 240; r <= 250; ++r) sig(r).first = -1;
        return;
    }
    for (int row = 250 - 2 * n - offset; row <= 250; ++row) {
        int k = 0;
        for (int j = row - n + 1; j <= row; ++j)
            if (at(kind, j, col::close) > at(kind, j - 1, col::close)) ++k;
        sig(row).first = static_cast<float>(k) / static_cast<float>(n) * 100;
    }
}

void PeriodLib::lib_calc_bias(int kind, int offset, int n) {
    if (n < 1 || count(kind) < 2 * n + offset) {
        for (int r = 240; r <= 250; ++r) sig(r).first = 100;
        return;
    }
    const int from = 250 - n - offset;
    float sum = 0;
    for (int j = from - n + 1; j <= from; ++j) sum += at(kind, j, col::close);
    for (int row = from; row <= 250; ++row) {
        if (row > from) sum += at(kind, row, col::close) - at(kind, row - n, col::close);
        const float m = mean_of(sum, n);
        sig(row).first = divide(at(kind, row, col::close) - m, m) * 100;
    }
}

void PeriodLib::lib_calc_dmi(int kind, int offset, int n) {
    if (n < 1 || count(kind) < 2 * n + offset + 70) {
        for (int r = 240; r <= 250; ++r) sig(r) = {999, 999, 999};
        return;
    }
    const int b0 = 180 - 2 * n - offset;
    const int bars_in = 251 - b0;
    std::vector<float> pdm(static_cast<std::size_t>(bars_in)), mdm(pdm.size()), tr(pdm.size());
    for (int i = 0; i < bars_in; ++i) {
        const int b = b0 + i;
        const float h = at(kind, b, col::high), l = at(kind, b, col::low);
        const float ph = at(kind, b - 1, col::high), pl = at(kind, b - 1, col::low), pc = at(kind, b - 1, col::close);
        float up = std::max(h - ph, 0.0f), down = std::max(pl - l, 0.0f);
        if (up < down) up = 0;
        if (down < up) down = 0;
        const auto k = static_cast<std::size_t>(i);
        pdm[k] = up;
        mdm[k] = down;
        tr[k] = std::max({h - l, std::abs(h - pc), std::abs(l - pc)});
    }
    const float fn = static_cast<float>(n);
    float sp = 0, sm = 0, st = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
        sp += pdm[k];
        sm += mdm[k];
        st += tr[k];
    }
    sp /= fn;
    sm /= fn;
    st /= fn;
    // The ADX starts at the first bar's DX.
    std::vector<SigRow> out;
    float adx = 0;
    for (int i = n - 1; i < bars_in; ++i) {
        if (i >= n) {
            const auto k = static_cast<std::size_t>(i);
            sp = ((fn - 1) * sp + pdm[k]) / fn;
            sm = ((fn - 1) * sm + mdm[k]) / fn;
            st = ((fn - 1) * st + tr[k]) / fn;
        }
        const float pdi = divide(100 * sp, st), mdi = divide(100 * sm, st);
        const float dx = divide(100 * std::abs(pdi - mdi), pdi + mdi);
        adx = out.empty() ? dx : ((fn - 1) * adx + dx) / fn;
        out.push_back({pdi, mdi, adx});
    }
    const int first_row = 251 - static_cast<int>(out.size());
    for (std::size_t j = 0; j < out.size(); ++j) sig(first_row + static_cast<int>(j)) = out[j];
}

std::array<float, PeriodLib::rows> PeriodLib::cci_series(int kind, int from, int n) const {
    std::array<float, rows> tp{}, out{};
    for (int b = from; b <= 250; ++b)
        tp[static_cast<std::size_t>(b)] =
            (at(kind, b, col::high) + at(kind, b, col::low) + at(kind, b, col::close)) / 3;
    float prev = 0;  // the value before the first run
    for (int b = from + n - 1; b <= 250; ++b) {
        float sum = 0;
        for (int j = b - n + 1; j <= b; ++j) sum += tp[static_cast<std::size_t>(j)];
        const float m = mean_of(sum, n);
        float dev = 0;
        for (int j = b - n + 1; j <= b; ++j) dev += std::abs(tp[static_cast<std::size_t>(j)] - m);
        const float md = mean_of(dev, n);
        prev = md == 0 ? prev : (tp[static_cast<std::size_t>(b)] - m) / (0.015f * md);
        out[static_cast<std::size_t>(b)] = prev;
    }
    return out;
}

void PeriodLib::lib_calc_cci(int kind, int offset, int n) {
    if (n <= 0 || count(kind) < 2 * n + offset) {
        for (int r = 240; r <= 250; ++r) sig(r).first = 999;
        return;
    }
    const int from = 250 - 2 * n - offset;
    const auto cci = cci_series(kind, from, n);
    // The runs end at bars from + n - 1 .. 250; the newest lands in row 250.
    const int runs = 250 - (from + n - 1) + 1;
    for (int j = 0; j < runs; ++j) sig(251 - runs + j).first = cci[static_cast<std::size_t>(from + n - 1 + j)];
}

// ---- flow

void PeriodLib::lib_calc_flow() {
    double sum = 0;
    float lowest = 99999;
    bool any = false;
    for (int i = std::max(2, 251 - lib_flow_count); i <= 250; ++i) {
        const float prev_close = at(1, i - 1, col::close);
        if (prev_close == 0) {
            sum = 0;
        } else {
            const float r = (at(1, i, col::close) - prev_close) / prev_close;
            const float out_qty = at(1, i, col::out_qty);
            const float t = out_qty + at(1, i, col::in_qty);
            if (t > 0) {
                const float a = (out_qty / t - 0.5f) / 0.35f * 0.07f;
                const float v = (0.75f * r - a) * at(1, i, col::volume);
                sum += v;
                sig(i).second = v;
            }
        }
        sig(i).first = static_cast<float>(sum);
        lowest = std::min(lowest, sig(i).first);
        any = true;
    }
    // Without a flow row there is no lowest value to take off.
    if (!any) return;
    for (int i = 2; i <= 250; ++i) sig(i).first -= lowest;
}

float PeriodLib::lib_calc_flow_bar(int offset) const {
    const int b = 250 - offset;
    if (b < 251 - lib_flow_count) return 0;
    const float prev_close = at(1, b - 1, col::close);
    if (prev_close == 0) return 0;
    const float out_qty = at(1, b, col::out_qty);
    const float t = out_qty + at(1, b, col::in_qty);
    if (t <= 0) return 0;
    const float r = (at(1, b, col::close) - prev_close) / prev_close;
    const float a = (out_qty / t - 0.5f) / 0.35f * 0.07f;
    return (0.75f * r - a) * at(1, b, col::volume);
}

// ---- parabolic SAR

void PeriodLib::lib_calc_sar(int kind, int, int n, float step, float maximum) {
    if (count(kind) < 60) {
        for (int r = 240; r <= 250; ++r) sig(r).first = sig(r).second = -1;
        return;
    }
    auto highest = [&](int from, int to) {
        float v = -9999;
        for (int j = from; j <= to; ++j) v = std::max(v, at(kind, j, col::high));
        return v;
    };
    auto lowest = [&](int from, int to) {
        float v = 9999;
        for (int j = from; j <= to; ++j) v = std::min(v, at(kind, j, col::low));
        return v;
    };
    // The start from bars 141 - n .. 140 gives the SAR of bar 141, held in its
    // own row like every later SAR.
    bool rising = at(kind, 141 - n, col::close) >= at(kind, 140, col::close);
    float sar = rising ? lowest(141 - n, 140) : highest(141 - n, 140);
    float ep = rising ? at(kind, 140, col::high) : at(kind, 140, col::low);
    float af = step;
    if (rising)
        sig(141) = {sar + af * (ep - sar), 0, sig(141).third};
    else
        sig(141) = {0, sar - af * (sar - ep), sig(141).third};
    for (int g = 141; g <= 250; ++g) {
        float s = rising ? sig(g).first : sig(g).second;
        bool reversed = false;
        if (rising && at(kind, g, col::low) <= s) {
            rising = false;
            s = highest(g - n + 1, g);
            sig(g).second = s;
            ep = at(kind, g, col::low);
            af = step;
            reversed = true;
        } else if (!rising && at(kind, g, col::high) >= s) {
            rising = true;
            s = lowest(g - n + 1, g);
            sig(g).first = s;
            ep = at(kind, g, col::high);
            af = step;
            reversed = true;
        }
        if (!reversed) {
            if (rising && at(kind, g, col::high) > ep) {
                ep = at(kind, g, col::high);
                af = std::min(af + step, maximum);
            } else if (!rising && at(kind, g, col::low) < ep) {
                ep = at(kind, g, col::low);
                af = std::min(af + step, maximum);
            }
        }
        SigRow& next = sig(g + 1);
        if (rising) {
            next.first = s + (ep - s) * af;
            next.second = 0;
        } else {
            next.second = s - (s - ep) * af;
            next.first = 0;
        }
    }
}

// ---- Bollinger bands

void PeriodLib::band(int kind, int end, int n, float& mean, float& sd) const {
    float sum = 0;
    for (int r = end - n + 1; r <= end; ++r) sum += at(kind, r, col::close);
    mean = mean_of(sum, n);
    float sq = 0;
    for (int r = end - n + 1; r <= end; ++r) {
        const float d = at(kind, r, col::close) - mean;
        sq += d * d;
    }
    sd = std::sqrt(sq / static_cast<float>(n));
}

float PeriodLib::lib_calc_bol_up(int kind, int offset, int n) const {
    if (count(kind) < n + offset || n < 1) return -1;
    float m = 0, sd = 0;
    band(kind, 250 - offset, n, m, sd);
    return m + 2 * sd;
}

float PeriodLib::lib_calc_bol_dn(int kind, int offset, int n) const {
    if (count(kind) < n + offset || n < 1) return -1;
    float m = 0, sd = 0;
    band(kind, 250 - offset, n, m, sd);
    return m - 2 * sd;
}

float PeriodLib::lib_calc_bol_width(int kind, int offset, int n) const {
    if (count(kind) < n + offset || n < 1) return -1;
    float m = 0, sd = 0;
    band(kind, 250 - offset, n, m, sd);
    return 4 * sd;
}

float PeriodLib::lib_calc_bol(int kind, int offset, int n) {
    if (count(kind) < n + offset || n < 1) {
        for (int r = 1; r <= 250; ++r) sig(r).first = sig(r).second = -1;
        return 0;
    }
    for (int b = n; b <= 250; ++b) {
        const int end = b - offset;
        if (end - n + 1 < 0) fail("window before row 0");
        float m = 0, sd = 0;
        band(kind, end, n, m, sd);
        sig(b).first = m + 2 * sd;
        sig(b).second = m - 2 * sd;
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
        if (common::is_numeric(text))
            v = common::val(text);
        else if (!text.empty())
            v = var_of(text[0]);
        else
            return 0;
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

// The bar of the largest (smallest) volume of rows from..to, the oldest of
// equal ones; -1 when no bar beats the start value.
template <class Better>
int volume_extreme(const PeriodLib& lib, int from, int to, float start, Better better) {
    int row = -1;
    float v = start;
    for (int r = from; r <= to; ++r) {
        const float x = lib.lib_day_bars.at(static_cast<std::size_t>(r)).at(col::volume);
        if (better(x, v)) {
            v = x;
            row = r;
        }
    }
    return row;
}

}  // namespace

int PeriodLib::lib_test_qty_div_high(int offset) const {
    try {
        const int e = 250 - offset;
        auto vol = [&](int r) { return at(1, r, col::volume); };
        auto high = [&](int r) { return at(1, r, col::high); };
        vol(e);
        const int a = volume_extreme(*this, std::max(1, e - 14), e - 1, 0.0f, std::greater<float>());
        if (a < 0) return 0;
        int b = volume_extreme(*this, a + 2, e - 1, 0.0f, std::greater<float>());
        if (b >= 0 && high(a) >= high(b)) b = -1;
        if (b >= 0 && vol(e) < vol(b) && high(e) > high(b) && e - b > 1) return 2;
        if (b < 0 && vol(e) < vol(a) && high(e) > high(a) && e - a > 1) return 1;
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
}

int PeriodLib::lib_test_qty_div_low(int offset) const {
    try {
        const int e = 250 - offset;
        auto vol = [&](int r) { return at(1, r, col::volume); };
        auto low = [&](int r) { return at(1, r, col::low); };
        vol(e);
        const int a = volume_extreme(*this, std::max(1, e - 14), e - 1, 9999999.0f, std::less<float>());
        if (a < 0) return 0;
        int b = volume_extreme(*this, a + 2, e - 1, 9999999.0f, std::less<float>());
        if (b >= 0 && low(a) <= low(b)) b = -1;
        if (b >= 0 && vol(e) > vol(b) && low(e) < low(b) && e - b > 1) return 2;
        if (b < 0 && vol(e) > vol(a) && low(e) < low(a) && e - a > 1) return 1;
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::array<float, PeriodLib::rows> PeriodLib::macd_dif(int kind, int e, int f, int fast, int slow) const {
    std::array<float, rows> dif{};
    float fsum = 0, ssum = 0;
    for (int r = f + slow - fast; r <= f + slow - 1; ++r) fsum += at(kind, r, col::close);
    for (int r = f; r <= f + slow - 1; ++r) ssum += at(kind, r, col::close);
    float fa = mean_of(fsum, fast), sa = mean_of(ssum, slow);
    if (f - 1 >= 0) dif[static_cast<std::size_t>(f - 1)] = fa - sa;
    for (int g = f + slow; g <= e; ++g) {
        const float c = at(kind, g, col::close);
        fa = divide(2 * c + static_cast<float>(fast - 1) * fa, static_cast<float>(fast + 1));
        sa = divide(2 * c + static_cast<float>(slow - 1) * sa, static_cast<float>(slow + 1));
        dif[static_cast<std::size_t>(g)] = fa - sa;
    }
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
        const int side = top ? 1 : -1;
        auto P = [&](int r) { return at(kind, r, top ? col::high : col::low); };
        auto C = [&](int r) { return at(kind, r, col::close); };
        auto D = [&](int r) { return dif.at(static_cast<std::size_t>(r)); };
        const float move = static_cast<float>(side) * (C(e) - C(e - 1));
        const auto beyond = [&](float a, float b) { return top ? a > b : a < b; };
        const bool hit = beyond(P(e), P(t)) && beyond(D(t), D(e)) && divide(std::abs(P(t) - P(e)), P(t)) < 0.07 &&
                         beyond(P(e), P(e - 1)) && beyond(P(e), P(e - 2)) && e - t >= 6 &&
                         move < 0.03f * C(e - 1) && !(move >= 0.02f * C(e - 1) && P(e) == C(e));
        if (!hit) return 0;
        bool kept = true;
        for (int g = t; g <= e; ++g) kept = kept && (top ? D(g) >= 0 : D(g) <= 0);
        lib_div_span = static_cast<float>(kept ? e - t : -(e - t));
        return 1;
    } catch (const std::exception&) {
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
    } catch (const std::exception&) {
        return 0;
    }
}

int PeriodLib::lib_test_cci_div_high(int kind, int offset, int n) const {
    try {
        if (kind < 1 || kind > 3 || !(count(kind) > 2 * n)) return 0;
        const auto cci = cci_series(kind, 250 - 3 * n - offset, n);
        const int e = 250 - offset;
        const auto i = static_cast<std::size_t>(e);
        return cci.at(i - 1) > cci.at(i) && at(kind, e - 1, col::high) < at(kind, e, col::high) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

int PeriodLib::lib_test_cci_div_low(int kind, int offset, int n) const {
    try {
        if (kind < 1 || kind > 3 || !(count(kind) > 2 * n)) return 0;
        const auto cci = cci_series(kind, 250 - 3 * n - offset, n);
        const int e = 250 - offset;
        const auto i = static_cast<std::size_t>(e);
        return cci.at(i - 1) < cci.at(i) && at(kind, e - 1, col::low) > at(kind, e, col::low) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace ind
