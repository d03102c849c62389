#include "chart/strategy_marks/work_series.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "indicators/cci.h"
#include "indicators/chart_math.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/simd_lanes.h"
#include "indicators/single.h"
#include "indicators/window_extremes.h"

namespace chart::strategy_marks {

namespace {

// Rows 100..150 turn from (K, D) into (K, J, D).
void kd_rows_to_kjd(SigRows& rows) {
    for (int r = 100; r <= kKdRow; ++r) {
        const float d = rows[r].val2;
        rows[r].val3 = d;
        rows[r].val2 = ind::kd_j(rows[r].val1, d);
    }
}

bool cci_computes(const ind::BarColumns& bars, int bar, int n) {
    return n >= 1 && n <= 99 && bar >= 2 * n && bar < bars.size();
}

bool kd_computes(const ind::BarColumns& bars, int bar, int n) { return n >= 1 && bar >= 2 * n && bar < bars.size(); }

// The first computed row of calc_work_kd(bar, n); K and D are seeded in the
// row before it.
int kd_first_row(int bar, int n) {
    const int f = bar > 3 * n + 5 ? 3 * n + 5 : bar;
    // The window of row f's bar must start at bar 0 or later.
    return std::max(f, kKdRow + n - 1 - bar);
}

// One row of K and D from the row before (weights 3 and 3, as the KD kernel
// steps): a row whose window is flat keeps them. Written for lanes side by
// side (single_lanes is single for every value, single.h).
[[gnu::always_inline]] inline void kd_step(float& k, float& d, float rsv, char flat) {
    const float nk = ind::single_lanes((2 * double(k) + rsv) / 3);
    const float nd = ind::single_lanes((2 * double(d) + nk) / 3);
    k = flat ? k : nk;
    d = flat ? d : nd;
}

// Whether two runs hold the same K and D, bit for bit, and so make the same
// steps from here on (a NaN is taken for no match: its bits may hang on the
// order of an addition).
bool same_state(float k1, float d1, float k2, float d2) {
    return k1 == k2 && d1 == d2 && std::bit_cast<std::uint32_t>(k1) == std::bit_cast<std::uint32_t>(k2) &&
           std::bit_cast<std::uint32_t>(d1) == std::bit_cast<std::uint32_t>(d2);
}

// Rows (K, J, D) of m rows' K and D, J as ind::kd_j has it: four rows at a
// time on the two-lane doubles every x86-64 has (the same products and
// difference, rounded once), the rest one by one.
void kjd_rows(const float* k, const float* d, int m, sig_row* out) {
    int t = 0;
#if defined(__SSE2__)
    const __m128d three = _mm_set1_pd(3), two = _mm_set1_pd(2);
    const auto j2 = [&](__m128 kv, __m128 dv) {
        return _mm_cvtpd_ps(_mm_sub_pd(_mm_mul_pd(three, _mm_cvtps_pd(kv)), _mm_mul_pd(two, _mm_cvtps_pd(dv))));
    };
    static_assert(sizeof(sig_row) == 3 * sizeof(float));
    float* o = &out[0].val1;
    for (; t + 4 <= m; t += 4, o += 12) {
        const __m128 kv = _mm_loadu_ps(k + t), dv = _mm_loadu_ps(d + t);
        const __m128 jv = _mm_movelh_ps(j2(kv, dv), j2(_mm_movehl_ps(kv, kv), _mm_movehl_ps(dv, dv)));
        const __m128 kj_lo = _mm_unpacklo_ps(kv, jv);                               // k0 j0 k1 j1
        const __m128 kj_hi = _mm_unpackhi_ps(kv, jv);                               // k2 j2 k3 j3
        const __m128 dk_lo = _mm_unpacklo_ps(dv, kv);                               // d0 k0 d1 k1
        const __m128 dk_hi = _mm_unpackhi_ps(dv, kv);                               // d2 k2 d3 k3
        const __m128 jd1 = _mm_shuffle_ps(kj_lo, dk_lo, _MM_SHUFFLE(2, 2, 3, 3));   // j1 j1 d1 d1
        const __m128 jd3 = _mm_shuffle_ps(kj_hi, dk_hi, _MM_SHUFFLE(2, 2, 3, 3));   // j3 j3 d3 d3
        _mm_storeu_ps(o, _mm_shuffle_ps(kj_lo, dk_lo, _MM_SHUFFLE(3, 0, 1, 0)));    // k0 j0 d0 k1
        _mm_storeu_ps(o + 4, _mm_shuffle_ps(jd1, kj_hi, _MM_SHUFFLE(1, 0, 2, 0)));  // j1 d1 k2 j2
        _mm_storeu_ps(o + 8, _mm_shuffle_ps(dk_hi, jd3, _MM_SHUFFLE(2, 0, 3, 0)));  // d2 k3 j3 d3
    }
#endif
    for (; t < m; ++t) out[t] = {k[t], ind::kd_j(k[t], d[t]), d[t]};
}

#if IND_HAS_WIDE_LANES

// kd_step and same_state of eight lanes side by side (lane j's values at
// [8 t + j] of ks and ds after row t, its raw values at [t + j] of rsv and
// flat, the kept run's at [t + j] of rk and rd, if any): the rows run, all
// of them unless every lane meets the kept run before the last.
IND_TARGET_AVX2 int walk8_avx2(const float* rsv, const char* flat, const float* rk, const float* rd, int rows,
                               float* ks, float* ds) {
    const __m256d two = _mm256_set1_pd(2), three = _mm256_set1_pd(3);
    // single_lanes((2 * double(x) + in) / 3) of four lanes.
    const auto step = [&](__m128 x, __m128 in) IND_TARGET_AVX2 __attribute__((always_inline)) {
        return _mm256_cvtpd_ps(
            _mm256_div_pd(_mm256_add_pd(_mm256_mul_pd(two, _mm256_cvtps_pd(x)), _mm256_cvtps_pd(in)), three));
    };
    __m256 k = _mm256_set1_ps(50), d = k;
    for (int t = 0; t < rows; ++t) {
        const __m256 in = _mm256_loadu_ps(rsv + t);
        const __m128i flags = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(flat + t));
        const __m256 moving =
            _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_cvtepi8_epi32(flags), _mm256_setzero_si256()));
        const __m256 nk = _mm256_set_m128(step(_mm256_extractf128_ps(k, 1), _mm256_extractf128_ps(in, 1)),
                                          step(_mm256_castps256_ps128(k), _mm256_castps256_ps128(in)));
        const __m256 nd = _mm256_set_m128(step(_mm256_extractf128_ps(d, 1), _mm256_extractf128_ps(nk, 1)),
                                          step(_mm256_castps256_ps128(d), _mm256_castps256_ps128(nk)));
        k = _mm256_blendv_ps(k, nk, moving);
        d = _mm256_blendv_ps(d, nd, moving);
        _mm256_storeu_ps(ks + 8 * t, k);
        _mm256_storeu_ps(ds + 8 * t, d);
        if (rk == nullptr) continue;
        const __m256i same =
            _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_castps_si256(k), _mm256_castps_si256(_mm256_loadu_ps(rk + t))),
                             _mm256_cmpeq_epi32(_mm256_castps_si256(d), _mm256_castps_si256(_mm256_loadu_ps(rd + t))));
        const __m256 numbers = _mm256_and_ps(_mm256_cmp_ps(k, k, _CMP_ORD_Q), _mm256_cmp_ps(d, d, _CMP_ORD_Q));
        if (_mm256_movemask_ps(_mm256_and_ps(_mm256_castsi256_ps(same), numbers)) == 0xff) return t + 1;
    }
    return rows;
}

// The first `rows` rows of eight lanes side by side ([8 t + j] of in) one
// lane after the other (lane j's row t at out[j * stride + t]), eight rows
// at a time.
IND_TARGET_AVX2 void lanes8_apart_avx2(const float* in, int rows, float* out, int stride) {
    int t = 0;
    for (; t + 8 <= rows; t += 8) {
        __m256 r[8];
        for (int q = 0; q < 8; ++q) r[q] = _mm256_loadu_ps(in + 8 * (t + q));
        const __m256 a0 = _mm256_unpacklo_ps(r[0], r[1]), a1 = _mm256_unpackhi_ps(r[0], r[1]);
        const __m256 a2 = _mm256_unpacklo_ps(r[2], r[3]), a3 = _mm256_unpackhi_ps(r[2], r[3]);
        const __m256 a4 = _mm256_unpacklo_ps(r[4], r[5]), a5 = _mm256_unpackhi_ps(r[4], r[5]);
        const __m256 a6 = _mm256_unpacklo_ps(r[6], r[7]), a7 = _mm256_unpackhi_ps(r[6], r[7]);
        const __m256 b0 = _mm256_shuffle_ps(a0, a2, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 b1 = _mm256_shuffle_ps(a0, a2, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 b2 = _mm256_shuffle_ps(a1, a3, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 b3 = _mm256_shuffle_ps(a1, a3, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 b4 = _mm256_shuffle_ps(a4, a6, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 b5 = _mm256_shuffle_ps(a4, a6, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 b6 = _mm256_shuffle_ps(a5, a7, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 b7 = _mm256_shuffle_ps(a5, a7, _MM_SHUFFLE(3, 2, 3, 2));
        // Lanes 0..3 from the low halves, 4..7 from the high ones.
        const __m256 lane[8] = {_mm256_permute2f128_ps(b0, b4, 0x20), _mm256_permute2f128_ps(b1, b5, 0x20),
                                _mm256_permute2f128_ps(b2, b6, 0x20), _mm256_permute2f128_ps(b3, b7, 0x20),
                                _mm256_permute2f128_ps(b0, b4, 0x31), _mm256_permute2f128_ps(b1, b5, 0x31),
                                _mm256_permute2f128_ps(b2, b6, 0x31), _mm256_permute2f128_ps(b3, b7, 0x31)};
        for (int j = 0; j < 8; ++j) _mm256_storeu_ps(out + j * stride + t, lane[j]);
    }
    for (; t < rows; ++t)
        for (int j = 0; j < 8; ++j) out[j * stride + t] = in[8 * t + j];
}

#endif

}  // namespace

void calc_work_kd(SigRows& rows, const ind::BarColumns& bars, int bar, int n) {
    if (!kd_computes(bars, bar, n)) {
        for (int r = 140; r <= kKdRow; ++r) rows[r].val1 = rows[r].val2 = -1;
        kd_rows_to_kjd(rows);
        return;
    }
    const int f = kd_first_row(bar, n);
    const int first_bar = bar - kKdRow + f;
    rows[f - 1].val1 = rows[f - 1].val2 = 50;
    for (int r = 100; r < f - 1; ++r) rows[r].val1 = rows[r].val2 = -1;
    const ind::KdSeries kd = ind::kd(bars, first_bar, bar, ind::KdParams{n, 3, 3, 50});
    for (int i = 0; i < kd.size(); ++i) {
        const int r = kd.first + i - bar + kKdRow;
        rows[r].val1 = kd.k[i];
        rows[r].val2 = kd.d[i];
    }
    kd_rows_to_kjd(rows);
}

WorkKdSeries::WorkKdSeries(const ind::BarColumns& bars, int n) : bars_(bars), n_(n) { work_from(0); }

void WorkKdSeries::update(const ind::BarColumns& bars, int from) {
    bars_ = bars;
    batch_count_ = 0;
    // The kept run's bars from `from` on read changed values.
    const int keep = std::clamp(std::min(from, bars.size()) - ref_lo_, 0, static_cast<int>(ref_k_.size()));
    ref_k_.resize(static_cast<std::size_t>(keep));
    ref_d_.resize(static_cast<std::size_t>(keep));
    ref_kjd_.resize(static_cast<std::size_t>(keep));
    ++ref_gen_;
    work_from(std::clamp(from, 0, std::min(bars.size(), static_cast<int>(rsv_.size()))));
}

void WorkKdSeries::work_from(int from) {
    if (n_ < 1) return;
    const int size = std::max(bars_.size(), 0);
    rsv_.resize(static_cast<std::size_t>(size));
    flat_.resize(static_cast<std::size_t>(size));
    // The raw values worked stay those of the bars before `from`; without
    // any there, each is worked when a run first reads it.
    if (worked_from_ < from) work_range(from, size);
    else worked_from_ = size;
}

void WorkKdSeries::work_to_reach(int lo) const {
    lo = std::max(lo, 0);
    if (lo >= worked_from_) return;
    work_range(lo, worked_from_);
    worked_from_ = lo;
}

void WorkKdSeries::work_range(int lo, int hi) const {
    ind::WindowExtreme<true> hh(bars_.high, n_);
    ind::WindowExtreme<false> ll(bars_.low, n_);
    // The windows of bars from `lo` on start n - 1 bars before it.
    for (int a = std::max(lo - n_ + 1, 0); a < hi; ++a) {
        hh.push(a);
        ll.push(a);
        if (a < lo) continue;
        const auto i = static_cast<std::size_t>(a);
        rsv_[i] = 0;
        flat_[i] = 1;
        if (a < n_ - 1) continue;
        const float hn = hh.value(), ln = ll.value();
        if (hn == ln) continue;
        flat_[i] = 0;
        rsv_[i] = ind::single((double(bars_.close[i]) - ln) / (double(hn) - ln) * 100.0);
    }
}

void WorkKdSeries::operator()(SigRows& rows, int bar) const {
    if (!kd_computes(bars_, bar, n_)) {
        calc_work_kd(rows, bars_, bar, n_);
        return;
    }
    // As calc_work_kd with its kernel's steps (weights 3 and 3, seed 50).
    const int f = kd_first_row(bar, n_);
    if (bar < batch_bar_ || bar >= batch_bar_ + batch_count_) work_batch(bar, f);
    rows[f - 1].val1 = rows[f - 1].val2 = 50;
    for (int r = 100; r < f - 1; ++r) rows[r].val1 = rows[r].val2 = -1;
    const int count = kKdRow - f + 1;
    const float* k = batch_k_.data() + (bar - batch_bar_) * count;
    const float* d = batch_d_.data() + (bar - batch_bar_) * count;
    for (int r = f; r <= kKdRow; ++r) {
        rows[r].val1 = k[r - f];
        rows[r].val2 = d[r - f];
    }
    kd_rows_to_kjd(rows);
}

void WorkKdSeries::kd_rows(int bar, KdRowsKept& out) const {
    const int f = kd_first_row(bar, n_);
    if (bar < batch_bar_ || bar >= batch_bar_ + batch_count_) work_batch(bar, f);
    const int count = kKdRow - f + 1;
    const float* k = batch_k_.data() + (bar - batch_bar_) * count;
    const float* d = batch_d_.data() + (bar - batch_bar_) * count;
    // As operator() leaves them: -1 in the rows from 100 up to the seed's,
    // 50 in the seed's, K and D from the first computed row on, and from
    // row 100 on J between them.
    const int first = std::min(f - 1, 100);
    out.first = first;
    const auto head = static_cast<std::size_t>(100 - first);
    out.k.resize(head);
    out.d.resize(head);
    if (head > 0) {
        out.k[0] = out.d[0] = 50;
        std::copy(k, k + head - 1, out.k.begin() + 1);
        std::copy(d, d + head - 1, out.d.begin() + 1);
    }
    const int from = std::max(f, 100);
    static const sig_row unreached{-1, ind::kd_j(-1, -1), -1}, seeded{50, ind::kd_j(50, 50), 50};
    for (int r = 100; r < from; ++r) out.tail[static_cast<std::size_t>(r - 100)] = r < f - 1 ? unreached : seeded;
    // The rows from where the batch met the kept run on are the run's (row
    // r of the bar is the run's bar bar - kKdRow + r), J with them.
    int own = kKdRow + 1;
    if (batch_gen_ == ref_gen_ && f + batch_run_ <= kKdRow) {
        const int met = std::max(f + batch_run_, from);
        const std::ptrdiff_t at = bar - kKdRow + met - ref_lo_, rows = kKdRow + 1 - met;
        if (at >= 0 && at + rows <= static_cast<std::ptrdiff_t>(ref_kjd_.size())) {
            std::copy(ref_kjd_.begin() + at, ref_kjd_.begin() + at + rows, out.tail.begin() + (met - 100));
            own = met;
        }
    }
    kjd_rows(k + (from - f), d + (from - f), own - from, out.tail.data() + (from - 100));
}

void WorkKdSeries::work_batch(int bar, int first_row) const {
    int lanes = 1;
    while (lanes < kBatch && kd_computes(bars_, bar + lanes, n_) && kd_first_row(bar + lanes, n_) == first_row) ++lanes;
    if (lanes < kBatch) lanes = 1;
    const auto size = static_cast<std::size_t>(kBatch * (kKdRow - first_row + 1));
    batch_k_.resize(size);
    batch_d_.resize(size);
    if (lanes == kBatch) run_rows<kBatch>(bar, first_row);
    else run_rows<1>(bar, first_row);
    batch_bar_ = bar;
    batch_count_ = lanes;
}

template <int kLanes>
void WorkKdSeries::run_rows(int bar, int first_row) const {
    const int count = kKdRow - first_row + 1;
    // A lone bar's run would cost more with a kept run to make.
    if (kLanes > 1) reach(bar - kKdRow + first_row, bar + kLanes - 1);
    LaneSteps steps;
    const int run = walk<kLanes>(bar, first_row, steps);
    batch_run_ = run;
    batch_gen_ = ref_gen_;
    const auto p0 = static_cast<std::size_t>(bar - kKdRow + first_row - ref_lo_);
    bool apart = false;  // the lanes' steps already taken apart
#if IND_HAS_WIDE_LANES
    if constexpr (kLanes == 8) {
        if (ind::kernel_lanes() != ind::Lanes::plain) {
            lanes8_apart_avx2(steps.k.data(), run, batch_k_.data(), count);
            lanes8_apart_avx2(steps.d.data(), run, batch_d_.data(), count);
            apart = true;
        }
    }
#endif
    for (int j = 0; j < kLanes; ++j) {
        float* k = batch_k_.data() + static_cast<std::size_t>(j * count);
        float* d = batch_d_.data() + static_cast<std::size_t>(j * count);
        for (int t = 0; t < run && !apart; ++t) {
            k[t] = steps.k[static_cast<std::size_t>(t * kLanes + j)];
            d[t] = steps.d[static_cast<std::size_t>(t * kLanes + j)];
        }
        if (run == count) continue;
        const auto at = p0 + static_cast<std::size_t>(j);
        std::copy(ref_k_.begin() + static_cast<std::ptrdiff_t>(at + run),
                  ref_k_.begin() + static_cast<std::ptrdiff_t>(at + count), k + run);
        std::copy(ref_d_.begin() + static_cast<std::ptrdiff_t>(at + run),
                  ref_d_.begin() + static_cast<std::ptrdiff_t>(at + count), d + run);
    }
}

void WorkKdSeries::reach(int lo, int hi) const {
    hi = std::min(hi, bars_.size() - 1);
    lo = std::max(lo, 0);
    if (lo > hi) return;
    const int size = static_cast<int>(ref_k_.size());
    if (size > 0 && lo > ref_lo_ + size + kKdRow) {
        // Far past its end: a run from there costs less than the bars between.
        ref_lo_ = lo;
        ref_k_.clear();
        ref_d_.clear();
        ref_kjd_.clear();
        ++ref_gen_;
    } else if (size == 0 || lo < ref_lo_) {
        // From further back by as many bars again as it held, so that asks
        // that go back one after another start it afresh only a few times.
        const int from = size == 0 ? lo : std::max(std::min(lo, ref_lo_ - size), 0);
        hi = std::max(hi, ref_lo_ + size - 1);
        ref_lo_ = from;
        ref_k_.clear();
        ref_d_.clear();
        ref_kjd_.clear();
        ++ref_gen_;
    }
    work_to_reach(ref_lo_ + static_cast<int>(ref_k_.size()));
    float k = 50, d = 50;
    if (!ref_k_.empty()) {
        k = ref_k_.back();
        d = ref_d_.back();
    }
    const std::size_t had = ref_k_.size();
    for (int a = ref_lo_ + static_cast<int>(had); a <= hi; ++a) {
        kd_step(k, d, rsv_[static_cast<std::size_t>(a)], flat_[static_cast<std::size_t>(a)]);
        ref_k_.push_back(k);
        ref_d_.push_back(d);
    }
    ref_kjd_.resize(ref_k_.size());
    kjd_rows(ref_k_.data() + had, ref_d_.data() + had, static_cast<int>(ref_k_.size() - had), ref_kjd_.data() + had);
}

template <int kLanes>
int WorkKdSeries::walk(int bar, int first_row, LaneSteps& steps) const {
    const auto a0 = static_cast<std::size_t>(bar - kKdRow + first_row);
    const int rows = kKdRow - first_row + 1;
    work_to_reach(bar - kKdRow + first_row);
    // The kept run's K and D at lane 0's bar of the first row, when it
    // covers every lane's bars.
    const float *rk = nullptr, *rd = nullptr;
    if (bar - kKdRow + first_row >= ref_lo_ && bar + kLanes - 1 < ref_lo_ + static_cast<int>(ref_k_.size())) {
        rk = ref_k_.data() + (a0 - static_cast<std::size_t>(ref_lo_));
        rd = ref_d_.data() + (a0 - static_cast<std::size_t>(ref_lo_));
    }
#if IND_HAS_WIDE_LANES
    if constexpr (kLanes == 8)
        if (ind::kernel_lanes() != ind::Lanes::plain)
            return walk8_avx2(rsv_.data() + a0, flat_.data() + a0, rk, rd, rows, steps.k.data(), steps.d.data());
#endif
    float k[kLanes], d[kLanes];
    for (int j = 0; j < kLanes; ++j) k[j] = d[j] = 50;
    for (int t = 0; t < rows; ++t) {
        const float* rsv = rsv_.data() + a0 + t;
        const char* flat = flat_.data() + a0 + t;
        for (int j = 0; j < kLanes; ++j) kd_step(k[j], d[j], rsv[j], flat[j]);
        for (int j = 0; j < kLanes; ++j) {
            steps.k[static_cast<std::size_t>(t * kLanes + j)] = k[j];
            steps.d[static_cast<std::size_t>(t * kLanes + j)] = d[j];
        }
        if (rk == nullptr) continue;
        int j = 0;
        while (j < kLanes && same_state(k[j], d[j], rk[t + j], rd[t + j])) ++j;
        if (j == kLanes) return t + 1;
    }
    return rows;
}

template <int kLanes>
void WorkKdSeries::run_lanes(int bar, int first_row, JTail* out) const {
    LaneSteps steps;
    const int run = walk<kLanes>(bar, first_row, steps);
    const auto p0 = static_cast<std::size_t>(bar - kKdRow + first_row - ref_lo_);
    for (int r = kKdRow - kJTail + 1; r <= kKdRow; ++r) {
        const int t = r - first_row;
        for (int j = 0; j < kLanes; ++j) {
            const auto i = static_cast<std::size_t>(t * kLanes + j);
            const auto at = p0 + static_cast<std::size_t>(t + j);
            out[j][static_cast<std::size_t>(kKdRow - r)] =
                t < run ? ind::kd_j(steps.k[i], steps.d[i]) : ref_kjd_[at].val2;
        }
    }
}

namespace {

// Whether the rows of j_tails of `bar` are all computed from the seed.
bool tail_computed(const ind::BarColumns& bars, int bar, int n) {
    return kd_computes(bars, bar, n) && kd_first_row(bar, n) <= kKdRow - WorkKdSeries::kJTail + 1;
}

}  // namespace

std::optional<WorkKdSeries::JTail> WorkKdSeries::j_tail(const KdRowsKept& kept, int bar) const {
    if (!tail_computed(bars_, bar, n_)) return std::nullopt;
    JTail out;
    for (int t = 0; t < kJTail; ++t)
        out[static_cast<std::size_t>(t)] = kept.tail[static_cast<std::size_t>(kKdRow - 100 - t)].val2;
    return out;
}

std::vector<std::optional<WorkKdSeries::JTail>> WorkKdSeries::j_tails(int first, int last) const {
    std::vector<std::optional<JTail>> out(static_cast<std::size_t>(std::max(last - first + 1, 0)));
    constexpr int kLanes = 8;
    int bar = first;
    while (bar <= last && !tail_computed(bars_, bar, n_)) ++bar;
    if (bar > last) return out;
    // The runs of later bars start no earlier than the first one's.
    reach(bar - kKdRow + kd_first_row(bar, n_), last);
    while (bar <= last) {
        if (!tail_computed(bars_, bar, n_)) {
            ++bar;
            continue;
        }
        // Eight bars that start from the same row run together.
        const int f = kd_first_row(bar, n_);
        int group[kLanes];
        int lanes = 0;
        while (lanes < kLanes && bar + lanes <= last && tail_computed(bars_, bar + lanes, n_) &&
               kd_first_row(bar + lanes, n_) == f) {
            group[lanes] = bar + lanes;
            ++lanes;
        }
        JTail tails[kLanes];
        if (lanes == kLanes) {
            run_lanes<kLanes>(bar, f, tails);
        } else {
            for (int j = 0; j < lanes; ++j) run_lanes<1>(group[j], f, tails + j);
        }
        for (int j = 0; j < lanes; ++j) out[static_cast<std::size_t>(group[j] - first)] = tails[j];
        bar += lanes;
    }
    return out;
}

void WorkKd::operator()(SigRows& rows, const ind::BarColumns& bars, int bar, int n) {
    if (close_ == nullptr || bars.close.data() != close_ || bars.size() != size_ || bar != bar_ || n != n_) {
        if (series_ != nullptr && series_->serves(bars, n)) (*series_)(rows, bar);
        else calc_work_kd(rows, bars, bar, n);
        close_ = nullptr;
        // Without its bars the call rewrites the rows from what they held:
        // nothing to keep.
        if (!kd_computes(bars, bar, n)) return;
        close_ = bars.close.data();
        size_ = bars.size();
        bar_ = bar;
        n_ = n;
        first_ = std::min(kd_first_row(bar, n) - 1, 100);
        std::copy(rows.begin() + first_, rows.begin() + kKdRow + 1, kept_.begin() + first_);
        return;
    }
    for (int r = first_; r <= kKdRow; ++r) {
        rows[r].val1 = kept_[r].val1;
        rows[r].val2 = kept_[r].val2;
        if (r >= 100) rows[r].val3 = kept_[r].val3;
    }
}

void WorkKdByPeriod::operator()(SigRows& rows, const ind::BarColumns& bars, int bar, int n) {
    int s = 0;
    while (s < used_ && slots_[static_cast<std::size_t>(s)].period != n) ++s;
    if (s == used_) {
        s = used_ < kSlots ? used_++ : next_;
        if (s == next_) next_ = (next_ + 1) % kSlots;
        slots_[static_cast<std::size_t>(s)] = Slot{.period = n, .kd = {}, .series = {}};
    }
    Slot& slot = slots_[static_cast<std::size_t>(s)];
    if (!slot.series || !slot.series->serves(bars, n)) slot.series.emplace(bars, n);
    slot.kd.use(&*slot.series);
    slot.kd(rows, bars, bar, n);
}

void calc_work_cci(SigRows& rows, const ind::BarColumns& bars, int bar, int n) {
    if (!cci_computes(bars, bar, n)) {
        for (int r = 90; r <= kCciRow; ++r) rows[r].val3 = 999;
        return;
    }
    const ind::CciSeries c = ind::cci(bars, bar - n - 1, bar, ind::CciParams{n, rows[0].val3});
    for (int i = 0; i < c.size(); ++i) rows[c.first + i - bar + kCciRow].val3 = c.cci[i];
}

WorkCciSeries::WorkCciSeries(const ind::BarColumns& bars, int n, int from, int to) : bars_(bars), n_(n) {
    from_ = std::max(from, n - 1);
    to = std::min(to, bars.size() - 1);
    if (n < 1 || n > 99 || from_ > to) return;
    const ind::CciSeries all = ind::cci(bars, from_, to, ind::CciParams{n, 0});
    const auto typical = [&](int b) {
        const auto i = static_cast<std::size_t>(b);
        return ind::single((double(bars.high[i]) + bars.low[i] + bars.close[i]) / 3);
    };
    // A window keeps the value before it only when its mean deviation is 0,
    // which needs equal typical prices; the kernel alone tells such a window
    // whose rounded mean is not that price.
    const auto kept = [&](int t) {
        const float p = typical(t);
        for (int b = t - n + 1; b < t; ++b)
            if (typical(b) != p) return false;
        return std::isnan(ind::cci(bars, t, t, ind::CciParams{n, std::nanf("")}).cci.at(0));
    };
    value_ = all.cci;
    source_.assign(value_.size(), -1);
    int source = -1;
    for (int t = from_; t <= to; ++t) {
        if (!kept(t)) source = t;
        source_[static_cast<std::size_t>(t - from_)] = source;
    }
}

float WorkCciSeries::at(int bar, int back, float seed) const {
    if (!cci_computes(bars_, bar, n_)) return 999;
    const int start = bar - n_ - 1;  // where calc_work_cci's run starts from the seed
    const int t = bar - back;
    if (start < from_ || bar - from_ >= static_cast<int>(value_.size())) {
        const ind::CciSeries c = ind::cci(bars_, start, bar, ind::CciParams{n_, seed});
        return c.cci.at(static_cast<std::size_t>(t - c.first));
    }
    const auto i = static_cast<std::size_t>(t - from_);
    return source_[i] >= start ? value_[i] : seed;
}

void WorkCciSeries::operator()(SigRows& rows, int bar) const {
    if (!cci_computes(bars_, bar, n_)) {
        for (int r = 90; r <= kCciRow; ++r) rows[r].val3 = 999;
        return;
    }
    const float seed = rows[0].val3;
    for (int back = 0; back <= n_ + 1; ++back) rows[kCciRow - back].val3 = at(bar, back, seed);
}

bool WorkCciSeries::seedless_rows(int bar, float* out) const {
    if (!cci_computes(bars_, bar, n_)) return false;
    const int start = bar - n_ - 1;
    if (start < from_ || bar - from_ >= static_cast<int>(value_.size())) return false;
    const auto newest = static_cast<std::size_t>(bar - from_);
    for (int back = 0; back <= n_ + 1; ++back)
        if (source_[newest - static_cast<std::size_t>(back)] < start) return false;
    for (int back = 0; back <= n_ + 1; ++back) out[back] = value_[newest - static_cast<std::size_t>(back)];
    return true;
}

void calc_work_ma_diff(SigRows& rows, const ind::BarColumns& bars, int bar, int q, int r, int s) {
    if (q < 1 || r < 1 || s < 1 || bar >= bars.size()) return;
    const int start = std::max(bar - s - q - 101, 1);
    const int seed_bar = start + s - 1;
    if (seed_bar < std::max(r, s) - 1 || seed_bar > bar) return;
    const ind::MacdSeries m = ind::macd(bars, seed_bar, bar, ind::MacdParams{q, r, s});
    for (int t = 0; t <= 50; ++t) {
        const int i = m.size() - 1 - t;
        if (i < 0) break;
        sig_row& row = rows[kMaDiffRow - t];
        row.val1 = m.dif[i];
        if (m.has_macd(i)) {
            row.val2 = m.macd[i];
            row.val3 = m.dif[i] - m.macd[i];
        }
    }
}

int test_osc_dir(SigRows& rows, const ind::BarColumns& bars, int k, int d) {
    calc_work_ma_diff(rows, bars, k + 1, 9, 9, 18);
    return ind::test_osc_dir(rows[kMaDiffRow - 2].val1, rows[kMaDiffRow - 1].val1, rows[kMaDiffRow].val1, d);
}

}  // namespace chart::strategy_marks
