#include "indicators/sma.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "indicators/chunk_vectors.h"
#include "indicators/simd_lanes.h"
#include "indicators/single.h"

namespace ind {

namespace {

// Bars of one block of the sliding sum: its sums are guessed in a quick
// chain, then checked step by step against the rounding rule.
constexpr int kBlock = 256;

// One step of the running sum as stored: the value entering and the one
// leaving added in double precision, rounded to float once.
inline float slide(float sum, float in, float out) { return single_lanes(double(sum) + in - out); }

inline std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// The means of full windows (no index below the lowest value).
struct FullWindows {
    const float* v;
    int n;
    bool float_n;
    float nf;
    int zero_through;

    float mean(int a, float sum) const {
        if (a <= zero_through) return 0.0f;
        return float_n ? sum / nf : single(double(sum) / n);
    }
};

// Bars of a chunk of a block: the chain of one chunk's sums runs while the
// check and the means of the chunk before it run beside it.
constexpr int kChunk = 16;

using Chunk = ChunkVectors<kChunk>;
using Floats = Chunk::Floats;
using Doubles = Chunk::Doubles;
using Bits = Chunk::Bits;

// Adds to `diff` the bits in which the sums s[0 .. kChunk - 1] differ from
// the rule's steps from s[-1].
[[gnu::always_inline]] inline void chunk_diff(Bits& diff, const float* s, const float* in, const float* gone) {
    Doubles before, entering, leaving;
    Chunk::widen(before, s - 1);
    Chunk::widen(entering, in);
    Chunk::widen(leaving, gone);
    const Floats rule = __builtin_convertvector(before + entering - leaving, Floats);
    Floats sums;
    Chunk::load(sums, s);
    diff |= (Bits)rule ^ (Bits)sums;  // the same bits seen as whole numbers
}

[[gnu::always_inline]] inline void chunk_means(const float* s, float nf, float* out) {
    Floats sums;
    Chunk::load(sums, s);
    const Floats q = sums / nf;
    Chunk::store(out, q);
}

// Full windows a..last, a block at a time, the running sum `sum` before a;
// out[0] is a's mean. The guess adds the float difference of the two values
// (taken a block at a time before the chain, which then holds one add a
// value); wherever a step of the rule rounds otherwise (the difference is no
// float, or the three-term add is inexact) the check finds it and the block
// goes on step by step from there.
[[gnu::always_inline]] inline void full_windows(const FullWindows& w, int a, int last, float sum, float* out) {
    // sums[0] is the sum before the block, s[k] that of its bar k.
    float sums[kBlock + 1], step[kBlock];
    float* s = sums + 1;
    const int n = w.n;
    const float nf = w.nf;
    while (a <= last) {
        const int m = std::min(kBlock, last - a + 1);
        const float* in = w.v + a;
        const float* gone = w.v + a - n;
        const bool quotients = w.float_n && a > w.zero_through;
        for (int k = 0; k < m; ++k) step[k] = static_cast<float>(double(in[k]) - gone[k]);
        sums[0] = sum;
        float x = sum;
        Bits chunks_diff = {};
        // The check of the chunk at k0 against the rule, and its means.
        const auto finish = [&](int k0) __attribute__((always_inline)) {
            chunk_diff(chunks_diff, s + k0, in + k0, gone + k0);
            if (quotients) chunk_means(s + k0, nf, out + k0);
        };
        int k = 0;
        for (; k + kChunk <= m; k += kChunk) {
            for (int j = k; j < k + kChunk; ++j) s[j] = x += step[j];
            if (k > 0) finish(k - kChunk);
        }
        if (k > 0) finish(k - kChunk);
        std::uint32_t diff = 0;
        for (int j = 0; j < kChunk; ++j) diff |= chunks_diff[j];
        for (int j = k; j < m; ++j) {
            s[j] = x += step[j];
            diff |= bits(slide(s[j - 1], in[j], gone[j])) ^ bits(s[j]);
        }
        if (diff != 0) {
            x = sum;
            for (int j = 0; j < m; ++j) s[j] = x = slide(x, in[j], gone[j]);
        }
        if (quotients) {
            for (int j = diff != 0 ? 0 : k; j < m; ++j) out[j] = s[j] / nf;
        } else {
            for (int j = 0; j < m; ++j) out[j] = w.mean(a + j, s[j]);
        }
        sum = s[m - 1];
        a += m;
        out += m;
    }
}

void full_windows_plain(const FullWindows& w, int a, int last, float sum, float* out) {
    full_windows(w, a, last, sum, out);
}
#if IND_HAS_WIDE_LANES
IND_TARGET_AVX2 void full_windows_avx2(const FullWindows& w, int a, int last, float sum, float* out) {
    full_windows(w, a, last, sum, out);
}
IND_TARGET_AVX512 void full_windows_avx512(const FullWindows& w, int a, int last, float sum, float* out) {
    full_windows(w, a, last, sum, out);
}
#endif

}  // namespace

int sma_lookback(const SmaParams& p) { return p.n; }

void sma_into(std::span<const float> values, int first, int last, const SmaParams& p, float* out) {
    const int n = p.n;
    const int zero_through = p.zero_through >= 0 ? p.zero_through : p.lowest + n - 2;
    // A mean is the sum divided by n rounded to float: the float quotient,
    // as long as n itself is a float.
    const FullWindows w{values.data(), n, n < (1 << 24), static_cast<float>(n), zero_through};
    const float* v = w.v;
    float sum = 0;
    for (int i = std::max(first - n, p.lowest); i < first; ++i) sum += v[i];  // a float add rounds as single()
    int a = first;
    // Windows cut at the lowest value: the sum only grows.
    for (; a <= last && a - n < p.lowest; ++a) {
        sum += v[a];
        out[a - first] = w.mean(a, sum);
    }
    if (a > last) return;
    float* o = out + (a - first);
    switch (kernel_lanes()) {
#if IND_HAS_WIDE_LANES
    case Lanes::avx512: full_windows_avx512(w, a, last, sum, o); break;
    case Lanes::avx2: full_windows_avx2(w, a, last, sum, o); break;
#endif
    default: full_windows_plain(w, a, last, sum, o); break;
    }
}

std::vector<float> sma(std::span<const float> values, int first, int last, const SmaParams& p) {
    first = std::max(first, p.lowest);
    last = std::min(last, static_cast<int>(values.size()) - 1);
    std::vector<float> out;
    if (p.n < 1 || first > last) return out;
    out.resize(static_cast<std::size_t>(last - first + 1));
    sma_into(values, first, last, p, out.data());
    return out;
}
double mean_of_whole_sums(std::span<const float> values, int last, int n) {
    double sum = 0;
    for (int i = last - n + 1; i <= last; ++i) sum = whole_even(sum + values[static_cast<std::size_t>(i)]);
    return whole_even(sum / n);
}

std::vector<float> sliding_whole_sum_means(std::span<const float> values, int n, int last) {
    std::vector<float> out;
    if (n < 1 || n > last) return out;
    const auto at = [&](int i) { return values[static_cast<std::size_t>(i)]; };
    double sum = 0;
    for (int i = 1; i <= n; ++i) sum = whole_even(sum + at(i));
    out.push_back(static_cast<float>(sum / n));
    for (int i = n + 1; i <= last; ++i) {
        sum = whole_even(sum - at(i - n) + at(i));
        out.push_back(static_cast<float>(sum / n));
    }
    return out;
}

}  // namespace ind
