#include "indicators/mfi.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "indicators/simd_lanes.h"
#include "indicators/single.h"

#if IND_HAS_WIDE_LANES
#include <immintrin.h>
#endif

namespace ind {

namespace {

float at(std::span<const float> col, int i) { return col[static_cast<std::size_t>(i)]; }

float typical(const BarColumns& b, int j) {
    return single((double(at(b.high, j)) + at(b.low, j) + at(b.close, j)) / 3);
}

// The value cut down to `scale` steps per unit (100: two decimals).
float cut_down(float v, int scale) { return single(std::floor(double(single(double(v) * scale))) / scale); }

// Bars worked side by side when the windows are summed.
constexpr int kLanes = 4;
// Vectors of W doubles (each path's register width).
template <int W>
struct DoubleLanes;
template <>
struct DoubleLanes<2> {
    using type = double __attribute__((vector_size(16)));
};
template <>
struct DoubleLanes<4> {
    using type = double __attribute__((vector_size(32)));
};
template <>
struct DoubleLanes<8> {
    using type = double __attribute__((vector_size(64)));
};

// Sums of the n terms ending at each bar first..last (out[i] for bar first +
// i) of two term columns indexed by bar - base, each sum added oldest first
// from 0, as a window summed alone.
void window_sums(const std::vector<double>& a, const std::vector<double>& b, int base, int first, int last, int n,
                 std::vector<double>& sa, std::vector<double>& sb) {
    const auto count = static_cast<std::size_t>(last - first + 1);
    sa.assign(count, 0);
    sb.assign(count, 0);
    const auto sum = [&](std::size_t i0, int lanes) {
        double x[kLanes] = {}, y[kLanes] = {};
        const std::size_t from = static_cast<std::size_t>(first - n + 1 - base) + i0;
        for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
            for (int l = 0; l < lanes; ++l) {
                x[l] += a[from + k + static_cast<std::size_t>(l)];
                y[l] += b[from + k + static_cast<std::size_t>(l)];
            }
        }
        for (int l = 0; l < lanes; ++l) {
            sa[i0 + static_cast<std::size_t>(l)] = x[l];
            sb[i0 + static_cast<std::size_t>(l)] = y[l];
        }
    };
    std::size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) sum(i, kLanes);
    for (; i < count; ++i) sum(i, 1);
}

// The money flow index of bars from..last with windows of n <= kMaxN bars
// (out[i] for bar from + i), a block of kBlock bars at a time without the
// term columns of the whole series. Every window's sums still add its terms
// oldest first from 0 in double precision, as a window summed alone, but the
// windows of a block are summed side by side: the k-th add of every window
// of the block, then the next.
constexpr int kBlock = 256;
constexpr int kMaxN = 64;

// floor of a float below 2^30 in size, as the compiler runs it several at a time.
inline float floor_lanes(float y) {
    const float t = static_cast<float>(static_cast<int>(y));
    const float below = t - 1.0f;
    return t > y ? below : t;
}

// The rule of exact_slides() below, from what it finds: whether the volumes
// are whole and no flow infinite or NaN (`fine`), the smallest typical price
// but 0 in size and the largest flow.
inline bool exact_range(bool fine, double low, double largest, int most) {
    if (!fine) return false;
    if (largest == 0) return true;
    if (!(low >= 0x1p-100)) return false;
    // 2^(e + 30): 2^53 steps of 2^(e - 23) (low is a normal double below
    // 2^129: its exponent's bits plus 30).
    constexpr std::uint64_t kExponent = 0x7ff0000000000000;
    const auto bound =
        std::bit_cast<double>((std::bit_cast<std::uint64_t>(low) & kExponent) + (std::uint64_t{30} << 52));
    return most * largest < bound;
}

// Whether a volume is not a whole number, as bits (0: whole): below 2^23
// adding and taking away 2^23 rounds to a whole number; floats from 2^23 on
// are whole (NaN: the flows fail). (a < 2^23 as a test of its bits, which
// have no sign: no branch.)
inline std::uint32_t odd_volume(float volume) {
    const auto a = static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(std::fabs(volume)));
    const std::int32_t vb = a & -static_cast<std::int32_t>(a < 0x4b000000);
    const float v = std::bit_cast<float>(vb);
    return static_cast<std::uint32_t>(vb) ^ std::bit_cast<std::uint32_t>((v + 0x1p23f) - 0x1p23f);
}

// Whether every sum of the flows tp[i + 1] x volume[i] (i < terms) of up to
// `most` terms is exact in double precision: the volumes whole numbers and
// the typical prices floats no smaller than 2^e (but 0), so that every flow
// is a whole multiple of 2^(e - 23), and `most` times the largest flow below
// 2^53 such steps. Infinities and NaNs fail. (Sizes compared by their bits,
// which order as the values do: the compiler then runs the bars side by
// side.)
[[gnu::always_inline]] inline bool exact_slides(const double* tp, const float* volume, int terms, int most) {
    std::uint32_t odd = 0;
    for (int i = 0; i < terms; ++i) odd |= odd_volume(volume[i]);
    constexpr std::uint64_t kZero = 0, kInfinity = 0x7ff0000000000000;
    std::uint64_t smallest = kInfinity, largest = kZero;
    for (int i = 0; i < terms; ++i) {
        const double t = std::fabs(tp[i + 1]);
        const std::uint64_t tb = std::bit_cast<std::uint64_t>(t);
        const std::uint64_t c = tb == kZero ? kInfinity : tb;
        smallest = c < smallest ? c : smallest;
        const std::uint64_t flow = std::bit_cast<std::uint64_t>(t * std::fabs(double(volume[i])));
        largest = flow > largest ? flow : largest;
    }
    // NaN bits lie above infinity's.
    return exact_range(odd == 0 && largest < kInfinity, std::bit_cast<double>(smallest), std::bit_cast<double>(largest),
                       most);
}

#if IND_HAS_WIDE_LANES
// In one pass, four bars at a time: the typical prices tp[0..terms] of the
// bars from hi[0], lo[0], cl[0] on, the terms in[i] and gone[i] (the flow
// tp[i + 1] x volume[i] where the price rose, fell) of i < terms, and
// exact_slides(tp, volume, terms, most). The divisions of the prices then
// run beside the rest.
IND_TARGET_AVX2 bool terms_avx2(const float* hi, const float* lo, const float* cl, const float* volume, int terms,
                                int most, double* tp, double* in, double* gone) {
    const auto typical = [&](int j) { return single_lanes((double(hi[j]) + lo[j] + cl[j]) / 3); };
    tp[0] = typical(0);
    const __m256d three = _mm256_set1_pd(3), zero = _mm256_setzero_pd();
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
    const __m256d infinity = _mm256_set1_pd(HUGE_VAL);
    __m256d before = _mm256_set1_pd(tp[0]);
    __m256d low = infinity, high = zero, total = zero;
    int i = 0;
    for (; i + 4 <= terms; i += 4) {
        const __m256d sum = _mm256_add_pd(
            _mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(hi + i + 1)), _mm256_cvtps_pd(_mm_loadu_ps(lo + i + 1))),
            _mm256_cvtps_pd(_mm_loadu_ps(cl + i + 1)));
        const __m256d t = _mm256_cvtps_pd(_mm256_cvtpd_ps(_mm256_div_pd(sum, three)));
        _mm256_storeu_pd(tp + i + 1, t);
        // The prices before: the last of the four before, then the first three.
        const __m256d last = _mm256_blend_pd(t, before, 0b1000);
        const __m256d prior = _mm256_permute4x64_pd(last, _MM_SHUFFLE(2, 1, 0, 3));
        before = t;
        const __m128 vf = _mm_loadu_ps(volume + i);
        const __m256d v = _mm256_cvtps_pd(vf);
        const __m256d flow = _mm256_mul_pd(t, v);
        _mm256_storeu_pd(in + i, _mm256_and_pd(_mm256_cmp_pd(t, prior, _CMP_GT_OQ), flow));
        _mm256_storeu_pd(gone + i, _mm256_and_pd(_mm256_cmp_pd(t, prior, _CMP_LT_OQ), flow));
        // The sizes (a NaN price gives a NaN flow, which fails).
        const __m256d size = _mm256_and_pd(t, magnitude);
        low = _mm256_min_pd(_mm256_blendv_pd(size, infinity, _mm256_cmp_pd(size, zero, _CMP_EQ_OQ)), low);
        const __m256d flows = _mm256_and_pd(flow, magnitude);
        high = _mm256_max_pd(flows, high);
        total = _mm256_add_pd(total, flows);
    }
    std::uint32_t odd = 0;
    for (int j = 0; j < terms; ++j) odd |= odd_volume(volume[j]);
    double lows[4], highs[4], totals[4];
    _mm256_storeu_pd(lows, low);
    _mm256_storeu_pd(highs, high);
    _mm256_storeu_pd(totals, total);
    // No flow is infinite or NaN where their total is finite: each is below
    // 2^256 (a product of two floats), and so is the total of a few hundred.
    bool fine = odd == 0 && std::fabs((totals[0] + totals[1]) + (totals[2] + totals[3])) < HUGE_VAL;
    double smallest = std::min(std::min(lows[0], lows[1]), std::min(lows[2], lows[3]));
    double largest = std::max(std::max(highs[0], highs[1]), std::max(highs[2], highs[3]));
    for (; i < terms; ++i) {
        const double t = typical(i + 1);
        tp[i + 1] = t;
        const double flow = t * double(volume[i]);
        in[i] = t > tp[i] ? flow : 0.0;
        gone[i] = t < tp[i] ? flow : 0.0;
        const double size = std::fabs(t);
        if (size != 0) smallest = std::min(smallest, size);
        fine &= std::fabs(flow) < HUGE_VAL;
        largest = std::max(largest, std::fabs(flow));
    }
    return exact_range(fine, smallest, largest, most);
}
#endif

// The window sums W(k) of the n terms t[k..k + n - 1] of the block's windows
// k < m, eight windows at a time (the AVX-512 and AVX2 paths), for blocks
// whose every sum of up to max(n + 1, 16) flows is exact. Then so is every
// difference W(b) - W(a) with b - a <= 8: a whole number of steps, the
// flows of one window less those of the other, min(2n, 2(b - a)) of them at
// most, of either sign. So the sums reached below are the same doubles as each
// window's terms added from 0, and none is -0: each starts from a sum added
// from 0, and x + y = 0 gives +0 unless both are -0. Windows 0..7 are added
// from 0; X_g holds the differences d(k) = W(k) - W(k - 1) of
// k = 8g + 1..8g + 8; lanes of each and the next give P2 (d(k) + d(k + 1)),
// P4 (two P2) and the eight d(k + 1)..d(k + 8) = W(k + 8) - W(k) of each
// lane k of a group: that group plus them is the next. The lanes those use
// reach k <= 8g + 15 < m; the rest read up to 17 terms past the block's (kept
// at 0) and are never used.
constexpr int kTermsPad = 24;
#if IND_HAS_WIDE_LANES
// Eight doubles: one vector on the AVX-512 lanes, two of four on the AVX2
// lanes (written out: the compiler splits a vector of eight doubles poorly
// there), both vectors of the compiler's own. Each kind has load(), store(),
// add(), sub() and after<s>() (lanes s..s + 7 of lo followed by hi); vectors
// pass by reference only, since their width in registers differs from path
// to path.
using Eight = double __attribute__((vector_size(64)));
using Four = double __attribute__((vector_size(32)));
[[gnu::always_inline]] inline void load(Eight& out, const double* t) { std::memcpy(&out, t, sizeof out); }
[[gnu::always_inline]] inline void store(double* t, const Eight& v) { std::memcpy(t, &v, sizeof v); }
[[gnu::always_inline]] inline void add(Eight& out, const Eight& x, const Eight& y) { out = x + y; }
[[gnu::always_inline]] inline void sub(Eight& out, const Eight& x, const Eight& y) { out = x - y; }
template <int s>
[[gnu::always_inline]] inline void after(Eight& out, const Eight& lo, const Eight& hi) {
    out = __builtin_shufflevector(lo, hi, s, s + 1, s + 2, s + 3, s + 4, s + 5, s + 6, s + 7);
}

struct TwoFours {
    Four lo, hi;  // lanes 0..3 and 4..7
};
[[gnu::always_inline]] inline void load(TwoFours& out, const double* t) {
    std::memcpy(&out.lo, t, sizeof out.lo);
    std::memcpy(&out.hi, t + 4, sizeof out.hi);
}
[[gnu::always_inline]] inline void store(double* t, const TwoFours& v) {
    std::memcpy(t, &v.lo, sizeof v.lo);
    std::memcpy(t + 4, &v.hi, sizeof v.hi);
}
[[gnu::always_inline]] inline void add(TwoFours& out, const TwoFours& x, const TwoFours& y) {
    out.lo = x.lo + y.lo;
    out.hi = x.hi + y.hi;
}
[[gnu::always_inline]] inline void sub(TwoFours& out, const TwoFours& x, const TwoFours& y) {
    out.lo = x.lo - y.lo;
    out.hi = x.hi - y.hi;
}
template <int s>
[[gnu::always_inline]] inline void after(TwoFours& out, const TwoFours& lo, const TwoFours& hi) {
    static_assert(s >= 1 && s <= 4);
    const Four a = __builtin_shufflevector(lo.lo, lo.hi, s, s + 1, s + 2, s + 3);
    const Four b = __builtin_shufflevector(lo.hi, hi.lo, s, s + 1, s + 2, s + 3);
    out.lo = a;
    out.hi = b;
}

// X_g: the differences t[k + n - 1] - t[k - 1] of k = 8g + 1..8g + 8.
template <class V>
[[gnu::always_inline]] inline void differences(V& out, const double* t, int n, int g) {
    V enter, leave;
    load(enter, t + 8 * g + n);
    load(leave, t + 8 * g);
    sub(out, enter, leave);
}
// out = x + after<s>(x, y).
template <int s, class V>
[[gnu::always_inline]] inline void plus_after(V& out, const V& x, const V& y) {
    V moved;
    after<s>(moved, x, y);
    add(out, x, moved);
}
template <class V>
[[gnu::always_inline]] inline void slide_eights(const double* t, int n, int m, double* sums) {
    const int groups = m / 8;
    int k = 1;
    if (groups == 0) {
        double x = 0;
        for (int i = 0; i < n; ++i) x += t[i];
        sums[0] = x;
    } else {
        V w;
        load(w, t);
        for (int i = 1; i < n; ++i) {
            V x;
            load(x, t + i);
            add(w, w, x);
        }
        store(sums, w);
        // Rolling: p4 = P4_g, p2 = P2_(g + 1), xs = X_(g + 2).
        V x0, x1, xs, p20, p2, p4;
        differences(x0, t, n, 0);
        differences(x1, t, n, 1);
        differences(xs, t, n, 2);
        plus_after<1>(p20, x0, x1);
        plus_after<1>(p2, x1, xs);
        plus_after<2>(p4, p20, p2);
        for (int g = 0; g + 1 < groups; ++g) {
            V x3, p2n, p4n, p8;
            differences(x3, t, n, g + 3);
            plus_after<1>(p2n, xs, x3);
            plus_after<2>(p4n, p2, p2n);
            plus_after<4>(p8, p4, p4n);
            add(w, w, p8);
            store(sums + 8 * (g + 1), w);
            p4 = p4n;
            p2 = p2n;
            xs = x3;
        }
        k = 8 * groups;
    }
    for (; k < m; ++k) sums[k] = sums[k - 1] + (t[k + n - 1] - t[k - 1]);
}
IND_TARGET_AVX512 void slide_eights_avx512(const double* t, int n, int m, double* sums) {
    slide_eights<Eight>(t, n, m, sums);
}
IND_TARGET_AVX2 void slide_eights_avx2(const double* t, int n, int m, double* sums) {
    slide_eights<TwoFours>(t, n, m, sums);
}
#endif

#if IND_HAS_WIDE_LANES
// The indices index[0..7] (floats) times 100, cut down to two decimals (the
// flat value where none[k] is set). A float times 100 is exact in double
// precision (24 bits by 7): the float product is the same rounding of it.
IND_TARGET_AVX2 inline __m256 cut_eight(const float* index, const float* none, float flat) {
    const __m256 hundred = _mm256_set1_ps(100);
    const __m256 y = _mm256_mul_ps(_mm256_loadu_ps(index), hundred);
    const __m256 cut = _mm256_div_ps(_mm256_round_ps(y, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC), hundred);
    return _mm256_blendv_ps(cut, _mm256_set1_ps(flat), _mm256_loadu_ps(none));
}

// The index of the windows k < m from their sums, cut down to two decimals
// (out[k]; the flat value where a window has no flow), four and eight at a
// time: the steps of the other paths, with the float's own floor, which is
// the floor in double precision as a float (one instruction on these lanes).
IND_TARGET_AVX2 void index_values_avx2(const double* sin, const double* sout, int m, float flat, float* out) {
    // Two passes, each with a short chain of steps a window at a time: the
    // index as a float (and whether the window has no flow), then the cut,
    // eight at a time.
    float index[kBlock], none[kBlock];
    const int whole = m / 4 * 4;
    const __m256d hundred = _mm256_set1_pd(100);
    for (int k = 0; k < whole; k += 4) {
        const __m256d a = _mm256_loadu_pd(sin + k), b = _mm256_loadu_pd(sout + k);
        const __m256d sum = _mm256_add_pd(a, b);
        _mm_storeu_ps(index + k,
                      _mm256_cvtpd_ps(_mm256_sub_pd(hundred, _mm256_div_pd(_mm256_mul_pd(hundred, b), sum))));
        // The windows with no flow, as four 32-bit lanes.
        const __m256i none64 = _mm256_castpd_si256(_mm256_cmp_pd(sum, _mm256_setzero_pd(), _CMP_EQ_OQ));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(none + k), _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(
                                                                   none64, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6))));
    }
    int k = 0;
    for (; k + 8 <= whole; k += 8) _mm256_storeu_ps(out + k, cut_eight(index + k, none + k, flat));
    for (; k < m; ++k) {
        const double sum = sin[k] + sout[k];
        const float y = single_lanes(double(single_lanes(100 - 100 * sout[k] / sum)) * 100);
        out[k] = sum == 0 ? flat : std::floor(y) / 100.0f;
    }
}
#endif

template <int W>
[[gnu::always_inline]] inline void money_flow_index(const BarColumns& bars, int from, int last, const MfiParams& p,
                                                    float* out) {
    // Windows summed side by side: kVectors vectors of each of the two
    // sums, held in registers through the adds (16 registers on the plain
    // path, 16 or 32 wider ones on the others).
    constexpr int kVectors = W == 2 ? 4 : 8;
    constexpr int kIndexLanes = kVectors * W;
    using Lane = typename DoubleLanes<W>::type;
    static_assert(sizeof(Lane) == sizeof(double) * W);
    const int n = p.n;
    const float flat = p.flat;
    // The typical prices (floats) in double precision: the compiler runs the
    // flows side by side only over values of one width.
    double tp[kBlock + kMaxN + 1];
    double in[kBlock + kMaxN + kTermsPad], gone[kBlock + kMaxN + kTermsPad];
    double sin[kBlock], sout[kBlock];  // the window sums
    float none[kBlock];
    float cut[kBlock];
    float y[kBlock];
    const float* hi = bars.high.data();
    const float* lo = bars.low.data();
    const float* cl = bars.close.data();
    const float* vo = bars.volume.data();
    int padded = -1;  // the terms past which in and gone hold kTermsPad zeros
    for (int j0 = from; j0 <= last; j0 += kBlock) {
        const int m = std::min(kBlock, last - j0 + 1);
        const int base = j0 - n + 1;  // bar of the block's first term
        const int terms = m + n - 1;
        // tp[i] is the typical price of bar base - 1 + i.
        [[maybe_unused]] bool exact = false;  // the block's sums slide eight at a time
#if IND_HAS_WIDE_LANES
        if constexpr (W == 4) {
            exact = terms_avx2(hi + base - 1, lo + base - 1, cl + base - 1, vo + base, terms, std::max(n + 1, 16), tp,
                               in, gone);
        } else
#endif
        {
            for (int i = 0; i <= terms; ++i) {
                const int j = base - 1 + i;
                tp[i] = single_lanes((double(hi[j]) + lo[j] + cl[j]) / 3);
            }
            for (int i = 0; i < terms; ++i) {
                const double flow = tp[i + 1] * double(vo[base + i]);
                in[i] = tp[i + 1] > tp[i] ? flow : 0.0;
                gone[i] = tp[i + 1] < tp[i] ? flow : 0.0;
            }
            exact = W == 8 && exact_slides(tp, vo + base, terms, std::max(n + 1, 16));
        }
        int k0 = 0;
#if IND_HAS_WIDE_LANES
        if (exact) {
            if (terms != padded) {
                std::fill_n(in + terms, kTermsPad, 0.0);
                std::fill_n(gone + terms, kTermsPad, 0.0);
                padded = terms;
            }
            const auto slide = W == 8 ? slide_eights_avx512 : slide_eights_avx2;
            slide(in, n, m, sin);
            slide(gone, n, m, sout);
            k0 = m;
        }
#endif
        if (W != 8 && k0 < m && exact_slides(tp, vo + base, terms, n + 1)) {
            // Every sum of the block's terms is exact: each window's sum is
            // the one before it plus the term that enters less the one that
            // leaves, the same double as its terms added from 0, whatever
            // the order. The block's two halves slide side by side, each
            // from its first window added from 0.
            const int h = m / 2;
            const auto first_sums = [&](int k) {
                double x = 0, y = 0;
                for (int i = 0; i < n; ++i) {
                    x += in[k + i];
                    y += gone[k + i];
                }
                sin[k] = x;
                sout[k] = y;
            };
            first_sums(0);
            if (h > 0) first_sums(h);
            double din[kBlock], dout[kBlock];
            for (int k = 1; k < m; ++k) {
                din[k] = in[k + n - 1] - in[k - 1];
                dout[k] = gone[k + n - 1] - gone[k - 1];
            }
            double a0 = sin[0], b0 = sout[0], a1 = sin[h], b1 = sout[h];
            for (int j = 1; j < h; ++j) {
                sin[j] = a0 += din[j];
                sout[j] = b0 += dout[j];
                sin[h + j] = a1 += din[h + j];
                sout[h + j] = b1 += dout[h + j];
            }
            for (int k = 2 * h; k < m; ++k) {
                if (k == 0) continue;
                sin[k] = sin[k - 1] + din[k];
                sout[k] = sout[k - 1] + dout[k];
            }
            k0 = m;
        }
        for (; k0 + kIndexLanes <= m; k0 += kIndexLanes) {
            Lane a[kVectors] = {}, b[kVectors] = {};
            for (int i = 0; i < n; ++i) {
                for (int v = 0; v < kVectors; ++v) {
                    Lane x, z;
                    std::memcpy(&x, in + k0 + W * v + i, sizeof x);
                    std::memcpy(&z, gone + k0 + W * v + i, sizeof z);
                    a[v] += x;
                    b[v] += z;
                }
            }
            std::memcpy(sin + k0, a, sizeof a);
            std::memcpy(sout + k0, b, sizeof b);
        }
        for (; k0 < m; ++k0) {
            double a = 0, b = 0;
            for (int i = 0; i < n; ++i) {
                a += in[k0 + i];
                b += gone[k0 + i];
            }
            sin[k0] = a;
            sout[k0] = b;
        }
#if IND_HAS_WIDE_LANES
        if constexpr (W == 4) {
            index_values_avx2(sin, sout, m, flat, out + (j0 - from));
            continue;
        }
#endif
        // The index, times 100, and whether the window has no flow (its
        // index the flat value).
        for (int k = 0; k < m; ++k) {
            const double sum = sin[k] + sout[k];
            y[k] = single_lanes(double(single_lanes(100 - 100 * sout[k] / sum)) * 100);
            none[k] = sum == 0 ? 1.0f : 0.0f;
        }
        // Cut down to two decimals.
        int wide = 0;
        for (int k = 0; k < m; ++k) wide |= static_cast<int>(!(std::fabs(y[k]) < 0x1p30f) & (none[k] == 0));  // NaN too
        float* o = out + (j0 - from);
        if (wide) {
            for (int k = 0; k < m; ++k) cut[k] = static_cast<float>(std::floor(double(y[k])));
        } else {
            // A window with no flow has a NaN or infinite y, which no float
            // to int may take; it is taken as 0 (its index is the flat value).
            for (int k = 0; k < m; ++k) {
                const std::uint32_t keep = std::uint32_t{0} - static_cast<std::uint32_t>(none[k] == 0);
                cut[k] = floor_lanes(std::bit_cast<float>(std::bit_cast<std::uint32_t>(y[k]) & keep));
            }
        }
        for (int k = 0; k < m; ++k) cut[k] /= 100.0f;
        for (int k = 0; k < m; ++k) o[k] = none[k] != 0 ? flat : cut[k];
    }
}

void index_plain(const BarColumns& bars, int from, int last, const MfiParams& p, float* out) {
    money_flow_index<2>(bars, from, last, p, out);
}
#if IND_HAS_WIDE_LANES
IND_TARGET_AVX2 void index_avx2(const BarColumns& bars, int from, int last, const MfiParams& p, float* out) {
    money_flow_index<4>(bars, from, last, p, out);
}
IND_TARGET_AVX512 void index_avx512(const BarColumns& bars, int from, int last, const MfiParams& p, float* out) {
    money_flow_index<8>(bars, from, last, p, out);
}
#endif

}  // namespace

int mfi_lookback(const MfiParams& p) { return p.n; }

MfiSeries mfi(const BarColumns& bars, int first, int last, const MfiParams& p) {
    MfiSeries out;
    out.first = std::max(first, 0);
    last = std::min(last, bars.size() - 1);
    if (p.n < 1 || out.first > last) return out;
    out.mfi.assign(static_cast<std::size_t>(last - out.first + 1), 0);
    // Bars up to n give 0.
    const int from = std::max(out.first, p.n + 1);
    if (from > last) return out;
    // The terms of every bar the windows cover, computed once. A window's sum
    // adds them oldest first; a bar that adds nothing adds 0, which leaves a
    // sum started at 0 unchanged.
    if (p.kind == MfiKind::index && p.n <= kMaxN) {
        float* o = out.mfi.data() + (from - out.first);
        switch (kernel_lanes()) {
#if IND_HAS_WIDE_LANES
        case Lanes::avx512: index_avx512(bars, from, last, p, o); break;
        case Lanes::avx2: index_avx2(bars, from, last, p, o); break;
#endif
        default: index_plain(bars, from, last, p, o); break;
        }
        return out;
    }
    const int base = from - p.n + 1;
    const auto terms = static_cast<std::size_t>(last - base + 1);
    std::vector<double> a(terms), b(terms), sa, sb;
    if (p.kind == MfiKind::index) {
        float before = typical(bars, base - 1);
        for (std::size_t i = 0; i < terms; ++i) {
            const int j = base + static_cast<int>(i);
            const float tp = typical(bars, j);
            const double flow = double(tp) * at(bars.volume, j);
            a[i] = tp > before ? flow : 0.0;  // money in
            b[i] = tp < before ? flow : 0.0;  // money out
            before = tp;
        }
    } else {
        for (std::size_t i = 0; i < terms; ++i) {
            const int j = base + static_cast<int>(i);
            const double h = at(bars.high, j), l = at(bars.low, j), v = at(bars.volume, j);
            a[i] = h != l ? (2 * double(at(bars.close, j)) - h - l) / (h - l) * v : 0.0;
            b[i] = v;
        }
    }
    window_sums(a, b, base, from, last, p.n, sa, sb);
    for (int bar = from; bar <= last; ++bar) {
        const auto i = static_cast<std::size_t>(bar - from);
        float& v = out.mfi[static_cast<std::size_t>(bar - out.first)];
        if (p.kind == MfiKind::index) {
            const double pos = sa[i], neg = sb[i];
            v = pos + neg == 0 ? p.flat : cut_down(single(100 - 100 * neg / (pos + neg)), 100);
        } else {
            const double flow = sa[i], vol = sb[i];
            v = vol == 0 ? 0 : cut_down(single(flow / vol), 1000);
        }
    }
    return out;
}

}  // namespace ind
