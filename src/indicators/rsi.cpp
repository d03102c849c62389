#include "indicators/rsi.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "indicators/average_chain.h"
#include "indicators/checked_chain.h"
#include "indicators/fused_path.h"
#include "indicators/lanes8.h"
#include "indicators/single.h"

#if IND_HAS_WIDE_LANES
#include <immintrin.h>
#endif

namespace ind {

namespace {

// Bars of one block: their changes and parts are taken side by side before
// the chain, their values side by side after it.
constexpr int kBlock = 256;

inline std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

using checked_chain::check_chunk;
using checked_chain::Chunk;
using checked_chain::kChunk;
using Floats = Chunk::Floats;
using Doubles = Chunk::Doubles;
using Bits = Chunk::Bits;

// The index of the averages u[1 ..] and d[1 ..] into value[0 ..]; adds to
// `flat` where U + D is 0.
[[gnu::always_inline]] inline void index_chunk(Bits& flat, const float* u, const float* d, float* value) {
    Doubles up, down;
    Chunk::widen(up, u + 1);
    Chunk::widen(down, d + 1);
    const Doubles sum = up + down;
    const Floats v = __builtin_convertvector(up / sum * 100.0, Floats);
    Chunk::store(value, v);
    flat |= (Bits)(__builtin_convertvector(sum, Floats) == 0);
}

struct Changes {
    const float* close;
    const float* change;
    bool by_change;
    int n;
};

// Wilder's averages of bars from..last after u and dn (the bar before's),
// and the index of each into o[0 ..] (r the bar before's). The averages
// run in a chain of guesses with no division (AverageChain's guess,
// snapped), kept as doubles; every step is then checked against the
// rule's, many bars side by side, and a block with a step that differs is
// taken step by step by the rule.
template <bool kFused>
[[gnu::always_inline]] inline void smooth(const Changes& ch, int from, int last, float u, float dn, float r, float* o) {
    const int n = ch.n;
    const AverageChain avg(n);
    // us[k + 1] and ds[k + 1] the averages of bar k of a block, us[0] and
    // ds[0] those before it.
    float d[kBlock], up[kBlock], down[kBlock], us[kBlock + 1], ds[kBlock + 1], value[kBlock];
    double up_part[kBlock], down_part[kBlock];
    double ud = u, dd = dn;
    for (int b0 = from; b0 <= last; b0 += kBlock, o += kBlock) {
        const int m = std::min(kBlock, last - b0 + 1);
        const float* cl = ch.close + b0;
        if (ch.by_change) std::copy_n(ch.change + b0, m, d);
        else {
            for (int k = 0; k < m; ++k) d[k] = single_lanes(double(cl[k]) - cl[k - 1]);
        }
        // A rise adds to U, a fall to D; the other adds 0, as the rule
        // leaves it (neither average is ever -0). The choice as a mask of
        // bits, so that the bars go side by side.
        for (int k = 0; k < m; ++k) {
            const std::uint32_t rise = d[k] >= 0 ? ~0u : 0u;
            up[k] = std::bit_cast<float>(bits(d[k]) & rise);
            down[k] = std::bit_cast<float>(bits(-d[k]) & ~rise);
            up_part[k] = avg.part(up[k]);
            down_part[k] = avg.part(down[k]);
        }
        us[0] = u;
        ds[0] = dn;
        const auto chain = [&](int k) __attribute__((always_inline)) {
            ud = checked_chain::snapped(avg.guess<kFused>(ud, up_part[k]));
            dd = checked_chain::snapped(avg.guess<kFused>(dd, down_part[k]));
            us[k + 1] = single_lanes(ud);
            ds[k + 1] = single_lanes(dd);
        };
        // Every step checked off the chain against the rule's step (the same
        // float bit for bit), a chunk behind it; a block with a step that
        // differs, or a NaN (whose bits depend on the order of the adds),
        // goes step by step by the rule.
        Bits offs = {}, flats = {};
        const auto finish = [&](int k0) __attribute__((always_inline)) {
            check_chunk(offs, us + k0, up + k0, avg);
            check_chunk(offs, ds + k0, down + k0, avg);
            index_chunk(flats, us + k0, ds + k0, value + k0);
        };
        const int k = checked_chain::walk_chunks(m, chain, finish);
        std::uint32_t off = 0, flat = 0;
        for (int j = 0; j < kChunk; ++j) {
            off |= offs[j];
            flat |= flats[j];
        }
        for (int j = k; j < m; ++j) {
            off |= bits(avg.rule_lanes(us[j], up[j])) ^ bits(us[j + 1]);
            off |= bits(avg.rule_lanes(ds[j], down[j])) ^ bits(ds[j + 1]);
            off |=
                static_cast<std::uint32_t>(us[j + 1] != us[j + 1]) | static_cast<std::uint32_t>(ds[j + 1] != ds[j + 1]);
            const double sum = double(us[j + 1]) + ds[j + 1];
            value[j] = single_lanes(double(us[j + 1]) / sum * 100.0);
            flat |= static_cast<std::uint32_t>(single_lanes(sum) == 0);
        }
        if (off != 0) [[unlikely]] {
            for (int j = 0; j < m; ++j) {
                const float a = us[j], b = ds[j];
                if (d[j] >= 0) {
                    us[j + 1] = single(((n - 1) * double(a) + d[j]) / n);
                    ds[j + 1] = single((n - 1) * double(b) / n);
                } else {
                    us[j + 1] = single((n - 1) * double(a) / n);
                    ds[j + 1] = single((-double(d[j]) + (n - 1) * double(b)) / n);
                }
            }
            ud = us[m];
            dd = ds[m];
            flat = 0;
            for (int j = 0; j < m; ++j) {
                const double sum = double(us[j + 1]) + ds[j + 1];
                value[j] = single_lanes(double(us[j + 1]) / sum * 100.0);
                flat |= static_cast<std::uint32_t>(single_lanes(sum) == 0);
            }
        }
        u = us[m];
        dn = ds[m];
        // A bar with U + D of 0 keeps the value before it.
        if (flat == 0) {
            std::copy_n(value, m, o);
            r = value[m - 1];
        } else {
            for (int j = 0; j < m; ++j) {
                const double sum = double(us[j + 1]) + ds[j + 1];
                o[j] = r = single_lanes(sum) == 0 ? r : value[j];
            }
        }
    }
}

#if IND_HAS_WIDE_LANES

// Wilder's averages of a long series as eight chains side by side, one in
// each lane of a vector, every step the rule's own (the multiply and add,
// exact, then the division and the rounding to float): the division's wait
// is shared by eight bars. Lane i walks its eighth of the bars, lane 0 from
// the averages before the first, each other one from a guess (the plain
// means of the n changes before) n bars ahead of its part. A step shrinks
// the distance of two chains by (n - 1) / n, and rounding to floats makes
// them the same floats soon after they come within a float's step (about
// 12 to 20 x n bars on): from the first bar after which lane i + 1 holds
// the averages lane i holds, its averages are the rule's (each step hangs on
// the averages before and the bar alone), and lane i walks on into the next
// part until then. Where two lanes do not meet within a part, a change is
// NaN (whose bits hang on the order of the adds) or U + D is 0 at a bar (the
// value before stays), the lanes give the series up.
class RsiLanes {
public:
    static constexpr int kLanes = 8;
    static constexpr int kMinBars = 1024;
    static constexpr int kPartPerN = 32;  // a lane's part at least this many bars for each bar of the period

    // The values of bars from..last into o from the averages u and dn
    // before `from`; false where the lanes do not take the series.
    IND_TARGET_FUSED static bool smooth(const Changes& ch, int from, int last, float u, float dn, float* o) {
        const int n = ch.n, m = last - from + 1;
        const int seg = (m + kLanes - 1) / kLanes;
        if (m < kMinBars || seg / kPartPerN < n) return false;
        const int warm = n;
        const int most = warm + 2 * seg;  // the steps a lane takes at most
        Scratch& w = scratch();
        w.size(warm + (kLanes + 2) * seg + 8, most, seg);
        // The changes, 0 before `from` and past the last bar: lane i's step
        // k is bar from + i seg - warm + k, d[i seg + k].
        float* d = w.changes.data();
        float* dc = d + warm;
        std::fill_n(d, warm, 0.0f);
        if (ch.by_change) {
            std::copy_n(ch.change + from, m, dc);
        } else {
            const float* cl = ch.close + from;
            for (int k = 0; k < m; ++k) dc[k] = single_lanes(double(cl[k]) - cl[k - 1]);
        }
        std::fill(dc + m, d + w.changes.size(), 0.0f);
        if (has_nan(dc, m)) return false;

        // The lanes' starts (lane 0's set at its step warm - 1: it walks the
        // zeros before `from` first).
        alignas(32) double u0[kLanes], d0[kLanes];
        for (int i = 0; i < kLanes; ++i) {
            float a = 0, z = 0;
            for (int j = i * seg - warm - n; i > 0 && j < i * seg - warm; ++j) {
                if (dc[j] >= 0) a = single(double(a) + dc[j]);
                else z = single(double(z) - dc[j]);
            }
            u0[i] = single(double(a) / n);
            d0[i] = single(double(z) / n);
        }
        const __m256d keep = _mm256_set1_pd(n - 1), divisor = _mm256_set1_pd(n);
        const __m256 sign = _mm256_set1_ps(-0.0f);
        __m256d ua = _mm256_load_pd(u0), ub = _mm256_load_pd(u0 + 4);
        __m256d da = _mm256_load_pd(d0), db = _mm256_load_pd(d0 + 4);
        float *us = w.u.data(), *ds = w.d.data();
        LaneMeeting lanes;
        // One lane's step of an average: single((keep a + x) / n).
        const auto step = [&](__m256d a, __m128 x) IND_FUSED_LANES __attribute__((always_inline)) {
            return _mm256_cvtpd_ps(_mm256_div_pd(_mm256_fmadd_pd(a, keep, _mm256_cvtps_pd(x)), divisor));
        };
        int k = 0;
        for (int k0 = 0; k0 < most && k < most; k0 += kChunk) {
            const int k1 = std::min(k0 + kChunk, most);
            const float* rows[kLanes];
            for (int i = 0; i < kLanes; ++i) rows[i] = d + i * seg + k0;
            rows_to_lanes(rows, k1 - k0, w.chunk);
            for (k = k0; k < k1; ++k) {
                const __m256 x = _mm256_load_ps(w.chunk + 8 * (k - k0));
                // A rise adds to U, a fall to D, the other 0 (-0 rises).
                const __m256 rise = _mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_GE_OQ);
                const __m256 up = _mm256_and_ps(x, rise), down = _mm256_andnot_ps(rise, _mm256_xor_ps(x, sign));
                const __m128 u_lo = step(ua, _mm256_castps256_ps128(up));
                const __m128 u_hi = step(ub, _mm256_extractf128_ps(up, 1));
                const __m128 d_lo = step(da, _mm256_castps256_ps128(down));
                const __m128 d_hi = step(db, _mm256_extractf128_ps(down, 1));
                ua = _mm256_cvtps_pd(u_lo);
                ub = _mm256_cvtps_pd(u_hi);
                da = _mm256_cvtps_pd(d_lo);
                db = _mm256_cvtps_pd(d_hi);
                const __m256 uv = _mm256_set_m128(u_hi, u_lo), dv = _mm256_set_m128(d_hi, d_lo);
                _mm256_storeu_ps(us + 8 * k, uv);
                _mm256_storeu_ps(ds + 8 * k, dv);
                if (k == warm - 1) {
                    ua = _mm256_blend_pd(ua, _mm256_set1_pd(u), 1);
                    da = _mm256_blend_pd(da, _mm256_set1_pd(dn), 1);
                }
                // Lanes i and i + 1 at the same bar: steps k and k - seg.
                if (k >= seg && !lanes.all()) lanes.see(uv, dv, us + 8 * (k - seg), ds + 8 * (k - seg), k - seg);
                if (lanes.all() && k + 1 >= warm + seg) {
                    k = most;
                    break;
                }
            }
        }
        if (!lanes.all()) return false;

        // The values of the lanes' own steps warm..warm + seg - 1, eight bars
        // at a time, then lane by lane into o.
        float* values = w.values.data();
        bool flat = false;
        const __m256d hundred = _mm256_set1_pd(100.0);
        for (int j = 0; j < seg; ++j) {
            const float* uj = us + 8 * (warm + j);
            const float* dj = ds + 8 * (warm + j);
            flat |= value8(uj, dj, hundred, values + 8 * j);
        }
        lanes_to_rows(values, seg, m, o);
        // Lane i's bars before it met lane i - 1: lane i - 1's steps past its
        // part.
        for (int i = 1; i < kLanes; ++i) {
            const int before = std::min(lanes.meet[i - 1] - warm, m - i * seg);
            for (int j = 0; j < before; ++j) {
                const std::size_t q = 8 * static_cast<std::size_t>(warm + seg + j) + static_cast<std::size_t>(i - 1);
                const double a = us[q], z = ds[q], sum = a + z;
                o[i * seg + j] = single_lanes(a / sum * 100.0);
                flat |= single_lanes(sum) == 0;
            }
        }
        return !flat;
    }

private:
    static constexpr int kChunk = 128;  // steps turned into lanes at a time

    struct Scratch {
        std::vector<float> changes, u, d, values;
        alignas(32) float chunk[kChunk * kLanes];
        void size(int bars, int most, int seg) {
            changes.resize(static_cast<std::size_t>(bars));
            u.resize(static_cast<std::size_t>(most) * kLanes);
            d.resize(static_cast<std::size_t>(most) * kLanes);
            values.resize(static_cast<std::size_t>(seg + 8) * kLanes);
        }
    };

    static Scratch& scratch() {
        static thread_local Scratch s;
        return s;
    }

    // The index of eight lanes' averages, U / (U + D) x 100 as the rule
    // takes it; whether U + D is 0 in any.
    [[gnu::always_inline]] IND_FUSED_LANES static bool value8(const float* u, const float* d, __m256d hundred,
                                                              float* v) {
        const __m256d ul = _mm256_cvtps_pd(_mm_loadu_ps(u)), uh = _mm256_cvtps_pd(_mm_loadu_ps(u + 4));
        const __m256d dl = _mm256_cvtps_pd(_mm_loadu_ps(d)), dh = _mm256_cvtps_pd(_mm_loadu_ps(d + 4));
        const __m256d sl = _mm256_add_pd(ul, dl), sh = _mm256_add_pd(uh, dh);
        const __m128 vl = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_div_pd(ul, sl), hundred));
        const __m128 vh = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_div_pd(uh, sh), hundred));
        _mm256_storeu_ps(v, _mm256_set_m128(vh, vl));
        const __m256 sums = _mm256_set_m128(_mm256_cvtpd_ps(sh), _mm256_cvtpd_ps(sl));
        return _mm256_movemask_ps(_mm256_cmp_ps(sums, _mm256_setzero_ps(), _CMP_EQ_OQ)) != 0;
    }
};

#endif

void smooth_plain(const Changes& ch, int from, int last, float u, float dn, float r, float* o) {
    smooth<false>(ch, from, last, u, dn, r, o);
}

IND_TARGET_FUSED void smooth_fused(const Changes& ch, int from, int last, float u, float dn, float r, float* o) {
    smooth<true>(ch, from, last, u, dn, r, o);
}

// RSI as rsi() takes it; with lanes_only, only where the eight lanes take
// the series (`taken`; otherwise the series is left empty).
RsiSeries rsi_walk(const BarColumns& bars, int first, int last, const RsiParams& p, bool lanes_only, bool& taken) {
    RsiSeries out;
    taken = false;
    out.first = std::max(first, rsi_lookback(p));
    last = std::min(last, bars.size() - 1);
    const int n = p.n;
    if (n < 1 || out.first > last) return out;
    const auto c = [&](int i) { return bars.close[static_cast<std::size_t>(i)]; };
    const auto change = [&](int i) { return single(double(c(i)) - c(i - 1)); };

    float u = 0, dn = 0;
    for (int j = out.first - n + 1; j <= out.first; ++j) {
        const float d = change(j);
        if (d >= 0) u = single(double(u) + d);
        else dn = single(double(dn) - d);
    }
    u = single(double(u) / n);
    dn = single(double(dn) / n);

    out.rsi.resize(static_cast<std::size_t>(last - out.first + 1));
    float* o = out.rsi.data();
    // A bar with U + D of 0 keeps the value before it.
    const double sum = double(u) + dn;
    const float r = o[0] = single_lanes(sum) == 0 ? p.seed : single_lanes(double(u) / sum * 100.0);
    const Changes ch{bars.close.data(), bars.change.data(), p.smooth_by_change, n};
#if IND_HAS_WIDE_LANES
    taken = fused_path() && RsiLanes::smooth(ch, out.first + 1, last, u, dn, o + 1);
#endif
    if (lanes_only && !taken) out.rsi.clear();
    if (taken || lanes_only) return out;
    if (fused_path()) smooth_fused(ch, out.first + 1, last, u, dn, r, o + 1);
    else smooth_plain(ch, out.first + 1, last, u, dn, r, o + 1);
    return out;
}

}  // namespace

int rsi_lookback(const RsiParams& p) { return p.n; }

RsiSeries rsi(const BarColumns& bars, int first, int last, const RsiParams& p) {
    bool taken = false;
    return rsi_walk(bars, first, last, p, false, taken);
}

bool rsi_lanes(const BarColumns& bars, int first, int last, const RsiParams& p, RsiSeries& out) {
    bool taken = false;
    out = rsi_walk(bars, first, last, p, true, taken);
    return taken;
}

int wrsi_lookback(const WrsiParams& p) { return p.by_close ? 1 : 0; }

RsiSeries wrsi(const BarColumns& bars, int first, int last, const WrsiParams& p) {
    RsiSeries out;
    out.first = std::max(first, wrsi_lookback(p));
    last = std::min(last, bars.size() - 1);
    const int n = p.n;
    if (n < 1 || out.first > last) return out;
    out.rsi.resize(static_cast<std::size_t>(last - out.first + 1));
    float u = p.start, dn = p.start, r = p.seed;
    for (int b = out.first; b <= last; ++b) {
        const auto i = static_cast<std::size_t>(b);
        const float g = p.by_close ? single(double(bars.close[i]) - bars.close[i - 1]) : bars.change[i];
        if (g >= 0) {
            u = single(((n - 1) * double(u) + g) / n);
            dn = single((n - 1) * double(dn) / n);
        } else {
            u = single((n - 1) * double(u) / n);
            dn = single((-double(g) + (n - 1) * double(dn)) / n);
        }
        if (dn != 0) r = single(100 - 100 / (1 + double(u) / dn));
        else if (u != 0) r = 100;
        out.rsi[static_cast<std::size_t>(b - out.first)] = r;
    }
    return out;
}

}  // namespace ind
