#include "indicators/macd.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "indicators/average_chain.h"
#include "indicators/checked_chain.h"
#include "indicators/fused_path.h"
#include "indicators/single.h"

namespace ind {

namespace {

// Mean of values lo..hi, summed in single precision.
float mean_single(std::span<const float> v, int lo, int hi) {
    float sum = 0;
    for (int i = lo; i <= hi; ++i) sum = single(double(sum) + v[static_cast<std::size_t>(i)]);
    return single(double(sum) / (hi - lo + 1));
}

// Bars of one block: their parts are taken side by side before the chain.
constexpr int kBlock = 256;

inline std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Whether the stored steps a[from + 1 .. m] of an average are not all the
// rule's steps from a[from ..] by x[from ..], or hold a NaN: the steps past
// the last whole chunk.
[[gnu::always_inline]] inline bool tail_differs(const AverageChain& avg, const float* a, const float* x, int from,
                                                int m) {
    bool differ = false;
    for (int k = from; k < m; ++k) differ |= bits(avg.rule_lanes(a[k], x[k])) != bits(a[k + 1]) || a[k + 1] != a[k + 1];
    return differ;
}

// The averages of MACD, a block of bars at a time, each in a chain of
// snapped guesses with no division and every step checked off the chain
// (checked_chain.h). The fast and the slow average, the bar's DIF and, once
// it is seeded, the signal line's step run in one loop, so that the three
// chains wait on their own latency side by side.
template <bool kFused>
class MacdWalk {
public:
    MacdWalk(const MacdParams& p, float fast, float slow, float* dif, float* macd)
        : fa_(p.fast - 1, 2, p.fast + 1),
          sa_(p.slow - 1, 2, p.slow + 1),
          ga_(p.signal - 1, 2, p.signal + 1),
          fd_(fast),
          sd_(slow),
          dif_(dif),
          macd_(macd) {
        fs_[0] = fast;
        ss_[0] = slow;
    }

    // DIF of rows r0 .. r0 + m - 1 (m <= kBlock) from the bar closes c[0 ..];
    // with kSignal also the signal line's rows from the one before r0.
    template <bool kSignal>
    [[gnu::always_inline]] void block(const float* c, int r0, int m) {
        double fpart[kBlock], spart[kBlock];
        for (int j = 0; j < m; ++j) {
            fpart[j] = fa_.part(c[j]);
            spart[j] = sa_.part(c[j]);
        }
        float* dif = dif_ + r0;
        float* g = macd_ + r0 - 1;  // g[0] the signal line's row before the block
        double gd = kSignal ? double(g[0]) : 0.0;
        const auto chain = [&](int j) __attribute__((always_inline)) {
            fd_ = checked_chain::snapped(fa_.guess<kFused>(fd_, fpart[j]));
            sd_ = checked_chain::snapped(sa_.guess<kFused>(sd_, spart[j]));
            const float f = single_lanes(fd_), s = single_lanes(sd_);
            fs_[j + 1] = f;
            ss_[j + 1] = s;
            const float x = single_lanes(double(f) - s);
            dif[j] = x;
            if constexpr (kSignal) {
                gd = checked_chain::snapped(ga_.guess<kFused>(gd, ga_.part(x)));
                g[j + 1] = single_lanes(gd);
            }
        };
        checked_chain::Bits offs = {};
        const auto finish = [&](int k0) __attribute__((always_inline)) {
            checked_chain::check_chunk(offs, fs_ + k0, c + k0, fa_);
            checked_chain::check_chunk(offs, ss_ + k0, c + k0, sa_);
            if constexpr (kSignal) checked_chain::check_chunk(offs, g + k0, dif + k0, ga_);
        };
        const int k = checked_chain::walk_chunks(m, chain, finish);
        bool averages_off = checked_chain::any(offs);
        averages_off |= tail_differs(fa_, fs_, c, k, m) || tail_differs(sa_, ss_, c, k, m);
        bool signal_off = averages_off;
        if constexpr (kSignal) signal_off |= tail_differs(ga_, g, dif, k, m);
        if (averages_off) [[unlikely]] {
            for (int j = 0; j < m; ++j) {
                fs_[j + 1] = fa_.rule(fs_[j], c[j]);
                ss_[j + 1] = sa_.rule(ss_[j], c[j]);
                dif[j] = single_lanes(double(fs_[j + 1]) - ss_[j + 1]);
            }
            fd_ = fs_[m];
            sd_ = ss_[m];
        }
        if (kSignal && signal_off) [[unlikely]] {
            for (int j = 0; j < m; ++j) g[j + 1] = ga_.rule(g[j], dif[j]);
        }
        fs_[0] = fs_[m];
        ss_[0] = ss_[m];
    }

private:
    AverageChain fa_, sa_, ga_;
    double fd_, sd_;
    float* dif_;
    float* macd_;
    float fs_[kBlock + 1], ss_[kBlock + 1];
};

// DIF of bars first + 1 .. first + out.size() - 1 after the averages fast
// and slow of bar first, and the signal line from index sg - 1 on.
template <bool kFused>
[[gnu::always_inline]] inline void macd_steps(const float* close, int first, const MacdParams& p, float fast,
                                              float slow, MacdSeries& out) {
    MacdWalk<kFused> walk(p, fast, slow, out.dif.data(), out.macd.data());
    const int count = out.size(), sg = p.signal;
    // Rows 1 .. sg - 1 (all there are, when fewer than sg) before the
    // signal line's seed, then the rows after it.
    const int unsignalled = std::min(count, sg);
    for (int r0 = 1; r0 < unsignalled; r0 += kBlock)
        walk.template block<false>(close + first + r0, r0, std::min(kBlock, unsignalled - r0));
    if (count < sg) return;
    out.macd[static_cast<std::size_t>(sg - 1)] = mean_single(out.dif, 0, sg - 1);
    for (int r0 = sg; r0 < count; r0 += kBlock)
        walk.template block<true>(close + first + r0, r0, std::min(kBlock, count - r0));
}

void macd_plain(const float* close, int first, const MacdParams& p, float fast, float slow, MacdSeries& out) {
    macd_steps<false>(close, first, p, fast, slow, out);
}

IND_TARGET_FUSED void macd_fused(const float* close, int first, const MacdParams& p, float fast, float slow,
                                 MacdSeries& out) {
    macd_steps<true>(close, first, p, fast, slow, out);
}

}  // namespace

int macd_lookback(const MacdParams& p) { return std::max(p.fast, p.slow) - 1; }

MacdSeries macd(const BarColumns& bars, int first, int last, const MacdParams& p) {
    MacdSeries out;
    out.first = std::max(first, macd_lookback(p));
    last = std::min(last, bars.size() - 1);
    const int f = p.fast, sl = p.slow, sg = p.signal;
    if (f < 1 || sl < 1 || sg < 1 || out.first > last) return out;
    const auto count = static_cast<std::size_t>(last - out.first + 1);
    out.dif.resize(count);
    out.macd.assign(count, 0.0f);

    const float fast = mean_single(bars.close, out.first - f + 1, out.first);
    const float slow = mean_single(bars.close, out.first - sl + 1, out.first);
    out.dif[0] = single(double(fast) - slow);
    out.signal_from = count < static_cast<std::size_t>(sg) ? static_cast<int>(count) : sg - 1;
    if (fused_path()) macd_fused(bars.close.data(), out.first, p, fast, slow, out);
    else macd_plain(bars.close.data(), out.first, p, fast, slow, out);
    return out;
}

}  // namespace ind
