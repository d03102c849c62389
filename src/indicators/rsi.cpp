#include "indicators/rsi.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "indicators/average_chain.h"
#include "indicators/chunk_vectors.h"
#include "indicators/fused_path.h"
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

// Bars of a chunk of a block: the chain of one chunk's averages runs while
// the checks and the values of the chunk before it run beside it.
constexpr int kChunk = 8;

using Chunk = ChunkVectors<kChunk>;
using Floats = Chunk::Floats;
using Doubles = Chunk::Doubles;
using Bits = Chunk::Bits;

// Adds to `off` the bits in which the averages a[1 .. kChunk] differ from
// the rule's steps from a[0 ..] by x[0 ..], and any NaN among them.
[[gnu::always_inline]] inline void check_chunk(Bits& off, const float* a, const float* x, double keep, double n) {
    Doubles before, part;
    Chunk::widen(before, a);
    Chunk::widen(part, x);
    const Floats rule = __builtin_convertvector((keep * before + part) / n, Floats);
    Floats after;
    Chunk::load(after, a + 1);
    off |= (Bits)rule ^ (Bits)after;
    off |= (Bits)(after != after);
}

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

// The fuzz build's compiler cannot tie a double to a vector register in an
// asm statement: it takes AverageChain::snapped() (the same values).
#if IND_HAS_WIDE_LANES && !defined(__clang__)
#define RSI_SNAPPED_SHORT 1
#else
#define RSI_SNAPPED_SHORT 0
#endif

#if RSI_SNAPPED_SHORT
// AverageChain::snapped() with the chain waiting on fewer steps: the guess is
// taken into a vector register as it is (the upper lane is never read, so
// nothing clears it), and the snap's constant is added beside the shift
// instead of after it (the same sum of integers); the empty asm statements
// only keep the compiler from moving them back.
[[gnu::always_inline]] inline double snapped_short(double guess) {
    __m128d v;
    asm("" : "=x"(v) : "0"(guess));
    const __m128i g = _mm_castpd_si128(v);
    __m128i up = _mm_add_epi64(g, _mm_set1_epi64x((1 << 28) - 16));
    asm("" : "+x"(up));
    up = _mm_add_epi64(up, _mm_and_si128(_mm_srli_epi64(g, 24), _mm_set1_epi64x(32)));
    return _mm_cvtsd_f64(_mm_castsi128_pd(_mm_and_si128(up, _mm_set1_epi64x(~0x1fffffffLL))));
}
#endif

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
#if RSI_SNAPPED_SHORT
            ud = snapped_short(avg.guess<kFused>(ud, up_part[k]));
            dd = snapped_short(avg.guess<kFused>(dd, down_part[k]));
#else
            ud = AverageChain::snapped(avg.guess<kFused>(ud, up_part[k]));
            dd = AverageChain::snapped(avg.guess<kFused>(dd, down_part[k]));
#endif
            us[k + 1] = single_lanes(ud);
            ds[k + 1] = single_lanes(dd);
        };
        // Every step checked off the chain against the rule's step (the same
        // float bit for bit), a chunk behind it; a block with a step that
        // differs, or a NaN (whose bits depend on the order of the adds),
        // goes step by step by the rule.
        Bits offs = {}, flats = {};
        const auto finish = [&](int k0) __attribute__((always_inline)) {
            check_chunk(offs, us + k0, up + k0, n - 1, n);
            check_chunk(offs, ds + k0, down + k0, n - 1, n);
            index_chunk(flats, us + k0, ds + k0, value + k0);
        };
        int k = 0;
        for (; k + kChunk <= m; k += kChunk) {
            for (int j = k; j < k + kChunk; ++j) chain(j);
            if (k > 0) finish(k - kChunk);
        }
        if (k > 0) finish(k - kChunk);
        for (int j = k; j < m; ++j) chain(j);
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

void smooth_plain(const Changes& ch, int from, int last, float u, float dn, float r, float* o) {
    smooth<false>(ch, from, last, u, dn, r, o);
}

IND_TARGET_FUSED void smooth_fused(const Changes& ch, int from, int last, float u, float dn, float r, float* o) {
    smooth<true>(ch, from, last, u, dn, r, o);
}

}  // namespace

int rsi_lookback(const RsiParams& p) { return p.n; }

RsiSeries rsi(const BarColumns& bars, int first, int last, const RsiParams& p) {
    RsiSeries out;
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
    if (fused_path()) smooth_fused(ch, out.first + 1, last, u, dn, r, o + 1);
    else smooth_plain(ch, out.first + 1, last, u, dn, r, o + 1);
    return out;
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
