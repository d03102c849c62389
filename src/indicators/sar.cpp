#include "indicators/sar.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "indicators/fused_path.h"
#include "indicators/lanes8.h"
#include "indicators/single.h"

#if IND_HAS_WIDE_LANES
#include <immintrin.h>
#endif

namespace ind {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Series of at least this many bars are walked as two chains.
constexpr int kSplitBars = 256;

float at(std::span<const float> col, int i) { return col[static_cast<std::size_t>(i)]; }

// The extremes start from infinity, so prices of any size take part.
float lowest(std::span<const float> low, int from, int to) {
    float v = kInf;
    for (int i = std::max(from, 0); i <= to; ++i) v = std::min(v, at(low, i));
    return v;
}

float highest(std::span<const float> high, int from, int to) {
    float v = -kInf;
    for (int i = std::max(from, 0); i <= to; ++i) v = std::max(v, at(high, i));
    return v;
}

// The stop of the next bar: S + (EP - S) x AF with EP - S (to_ep) a float
// and the rest in double precision, rounded to float once. Fused: the
// multiply and add rounded once, which shortens the chain from one stop to
// the next; it differs from the double sum's value only where the sum lands
// next to a tie between two floats, so each fused stop is checked against
// the rule's and the rule's taken where they differ.
template <bool kFused>
[[gnu::always_inline]] inline float next_stop(float stop, float to_ep, float af) {
    const float rule = single_lanes(stop + double(to_ep) * af);
    if constexpr (kFused) {
        const float fused = __builtin_fmaf(to_ep, af, stop);
        if (std::bit_cast<std::uint32_t>(fused) != std::bit_cast<std::uint32_t>(rule)) [[unlikely]]
            return rule;
        return fused;
    } else {
        return rule;
    }
}

// The walk between two bars: the stop of the next bar, the extreme point,
// the factor and the run's direction.
struct RuleState {
    float stop = 0;
    float ep = 0;
    float af = 0;
    bool long_run = true;
};

// The rule's start at bar b: the entries of b and b + 1, the state after b
// and the run's start stop (the extreme of the n bars ending at b).
struct RuleStart {
    SarStop at_bar, next;
    RuleState state;
    float s0 = 0;
};

RuleStart rule_start(const BarColumns& bars, int b, const SarParams& p) {
    const int n = p.n;
    const float af = p.step;
    if (single(double(at(bars.close, b + 1 - n)) - at(bars.close, b)) >= 0) {
        const float l = lowest(bars.low, b + 1 - n, b);
        const float ep = at(bars.high, b);
        const float stop = single(l + double(af) * (ep - l));
        return {{l, 0}, {stop, 0}, {stop, ep, af, true}, l};
    }
    const float h = highest(bars.high, b + 1 - n, b);
    const float ep = at(bars.low, b);
    const float stop = single(h + double(af) * (ep - h));
    return {{0, h}, {0, stop}, {stop, ep, af, false}, h};
}

// Entries by bar: entry e is bar s + e's; with a floor, entries below it
// are left as they are.
template <bool kFloor>
struct Entries {
    SarStop* out;
    int s;
    int floor = 0;
    [[gnu::always_inline]] void put(int b, SarStop v) const {
        const int e = b - s;
        if (!kFloor || e >= floor) out[e] = v;
    }
};

// The rule's walk over bars b..last from `st` (the state after bar b - 1),
// left in `st`. turned(b, long_run, stop, ep) is told of each reversal with
// the new run's direction, start stop and extreme point.
template <bool kFused, class Sink, class Turned>
[[gnu::always_inline]] inline void rule_walk(const BarColumns& bars, const SarParams& p, RuleState& st, int b, int last,
                                             const Sink& out, Turned&& turned) {
    const int n = p.n;
    const float* hi = bars.high.data();
    const float* lo = bars.low.data();
    // A loop for each kind of run: the stop in force held in a local (a
    // store and a load would stand in the chain from one bar's stop to the
    // next). single() without its test: a conversion past the largest float
    // gives the same infinity. A short run's stop: S - (S - EP) x AF.
    // A new extreme point raises the factor off the chain of stops (a mask
    // of bits in place of the choice would put the raise in a chain of its
    // own, from one bar to the next: slower).
    const auto raise = [&](float factor) __attribute__((always_inline)) {
        return std::min(single_lanes(double(factor) + p.step), p.max);
    };
    float stop = st.stop, ep = st.ep, af = st.af;
    bool long_run = st.long_run;
    while (b <= last) {
        if (long_run) {
            for (; b <= last && !(lo[b] <= stop); ++b) {
                const bool beyond = hi[b] > ep;
                af = beyond ? raise(af) : af;
                ep = beyond ? hi[b] : ep;
                stop = next_stop<kFused>(stop, ep - stop, af);
                out.put(b + 1, {stop, 0});
            }
            if (b > last) break;
            // The stop crossed and the new run's stop.
            const float h = highest(bars.high, b - n + 1, b);
            out.put(b, {stop, h});
            ep = lo[b];
            af = p.step;
            turned(b, false, h, ep);
            stop = next_stop<kFused>(h, -(h - ep), af);
            out.put(b + 1, {0, stop});
        } else {
            for (; b <= last && !(hi[b] >= stop); ++b) {
                const bool beyond = lo[b] < ep;
                af = beyond ? raise(af) : af;
                ep = beyond ? lo[b] : ep;
                stop = next_stop<kFused>(stop, -(stop - ep), af);
                out.put(b + 1, {0, stop});
            }
            if (b > last) break;
            const float l = lowest(bars.low, b - n + 1, b);
            out.put(b, {l, stop});
            ep = hi[b];
            af = p.step;
            turned(b, true, l, ep);
            stop = next_stop<kFused>(l, ep - l, af);
            out.put(b + 1, {stop, 0});
        }
        long_run = !long_run;
        ++b;
    }
    st = {stop, ep, af, long_run};
}

// The walk of one chain from bar s, every stop the rule's.
template <bool kFused>
[[gnu::always_inline]] inline void run_stops(const BarColumns& bars, int s, int last, const SarParams& p,
                                             SarStop* out) {
    RuleStart start = rule_start(bars, s, p);
    out[0] = start.at_bar;
    out[1] = start.next;
    rule_walk<kFused>(bars, p, start.state, s + 1, last, Entries<false>{out, s}, [](int, bool, float, float) {});
}

// How the chained walk takes a run of fused stops (SarProof).
enum class Proof { exact, none, loose };

#if IND_HAS_WIDE_LANES

// The chains' steps, written with the fused path's instructions (no
// product and sum fused behind the code's back; the attribute as
// IND_TARGET_FUSED's, fused_path.h).
#if defined(__clang__)
#define IND_CHAIN_STEP __attribute__((target("avx2,fma")))
#else
#define IND_CHAIN_STEP __attribute__((target("avx2,fma"), optimize("fp-contract=off")))
#endif

[[gnu::always_inline]] inline std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

// The factors of a walk whose stops the fused step gives as the rule does
// once a run is proven (below): every factor lies between min(step, max)
// and max(step, max), as it starts at `step` and is raised to
// min(step + AF, max).
bool factors_fit(const SarParams& p) { return p.step >= 0x1p-6f && p.max >= 0x1p-6f && p.step <= 1 && p.max <= 1; }

// Whether x is a multiple of 2^-28 (x * 2^28 is exact).
bool on_fine_grid(float x) { return std::floor(x * 0x1p28f) == x * 0x1p28f; }

// How far above 2^F the prices of a run proven from 2^F may reach (Chain,
// below): 3 x 2^F where every factor is a multiple of 2^-28, else 2^(F+1).
float fine_reach(const SarParams& p) { return on_fine_grid(p.step) && on_fine_grid(p.max) ? 3.0f : 2.0f; }

// Why no fused stop of a proven run needs a check against the rule's.
// A step takes V = S + (EP - S) x AF, every AF in [2^-6, 1]
// (factors_fit()). Let S and EP be normal floats of one sign and exponent
// field E (both in [2^E, 2^(E+1)) in size):
// 1. EP - S is exact in float: both are multiples of u = 2^(E-23), their
//    difference below 2^E in size (a short run's -(S - EP) is the same
//    float, or a zero of the other sign, which adds nothing to S).
// 2. (EP - S) x AF is exact in double: 24 bits by 24.
// 3. AF, at least 2^-6 with 24 bits, is a multiple of 2^-29, so the product
//    is a multiple of 2^(E-52), and so is S. V lies between S and EP
//    (0 <= AF <= 1), below 2^(E+1) in size: at most 53 bits, so the double
//    sum is V exactly and the rule's stop (V rounded to float once) is the
//    fused one.
// Where every factor is a multiple of 2^-28 (on_fine_grid(): the chart's
// 0.02 and 0.2 are), S and EP may lie anywhere in [2^E, 3 x 2^E): EP - S is
// a multiple of u below 2^(E+1) in size, exact; the product and V are
// multiples of 2^(E-51), V below 2^(E+2): again at most 53 bits. So a run
// may cross one power of two. A factor's raise AF + step is exact in
// double too (at most 30 bits below 2), so it is the float sum.
// Within a run, while a stop and the extreme point lie in such a range, the
// next stop lies between them (V does, and rounding keeps it there), and
// the extreme points only move away from the run's first one: by induction
// every stop and extreme point of a run lies between its start stop (the
// window's extreme at its start or reversal, from which its first stop is
// taken), its first extreme point and its last. A run is proven when those
// three lie in one of the ranges: a few compares where it ends, none per
// bar. A NaN high or low never becomes an extreme point (nor reverses a
// run) and a window's extreme is never NaN; an infinite, zero or subnormal
// one fails the test. A run that fails it (one that crosses a power of two
// by far, say) is walked again by the rule from its start, its entries
// written over.
struct Chain {
    // The stop of the next bar, the extreme point and the factor, each in
    // the first lane (the others 0).
    __m128 stop{};
    __m128 ep{};
    __m128 af{};
    bool long_run = true;
    int base = 0;  // the chain's bar 0 in the walk's bars
    // The run in progress: its first bar (the chain's start or a reversal)
    // in the walk's bars, its start stop and first extreme point.
    int r0 = 0;
    float s0 = 0;
    float ep0 = 0;
};

// The stops of bars s..last as two chains side by side in one loop, so
// that the processor overlaps the latencies of their stops: the true chain
// from the first bar and a guessed one from the rule's start at bar s + kb,
// whose reversals are noted. A reversal's state (the run's direction, the
// extreme of the last n bars as the stop, the bar's price as the extreme
// point, the factor at its step) hangs on the bars alone, and every later
// step on the state and the bars: where the true chain reverses at a bar at
// which the guessed one reversed into the same direction, the guessed
// chain's entries after that bar are the true chain's. Until then the true
// chain's entries stand (it writes them over the guessed ones, and the
// guessed chain walking a run again leaves those the true chain has
// written); if the two never meet, the true chain runs to the last bar.
// A loop for each pair of directions: each chain's prices and entries
// fixed in it, and a reversal goes on in the loop of the new pair.
template <Proof kProof>
class Chains {
public:
    Chains(const BarColumns& bars, int s, int last, const SarParams& p, SarStop* out)
        : bars_(bars),
          p_(p),
          s_(s),
          len_(last - s),
          n_(p.n),
          step_(p.step),
          out_(out),
          hi_(bars.high.data() + s),
          lo_(bars.low.data() + s),
          fine_(on_fine_grid(p.step) && on_fine_grid(p.max)),
          step_v_(_mm_set_ss(p.step)),
          max_v_(_mm_set_ss(p.max)) {}

    // The chains as locals (held in registers), a loop for each pair of
    // directions: after a reversal the walk goes on in the loop of the new
    // pair (where a run walked again leaves a chain in either direction,
    // by its direction). A function of its own: inlined into its caller,
    // its loops kept the factors and prices in memory.
    [[gnu::noinline]] IND_CHAIN_STEP void walk(int kb) {
        // The true chain's start entries written last.
        Chain g = start(kb);
        Chain t = start(0);
        turns_.clear();
        std::size_t seen = 0;
        const int span = len_ - kb;  // the guessed chain's bars
        int k = 1;
        // The true chain's stop is crossed at its bar k: 1 where it meets
        // the guessed chain (whose entry k + 1 then stands as it left it:
        // it holds both stops where that bar reverses again), 0 where it
        // reverses, -1 where its run was walked again.
        const auto joins = [&](auto long_run) IND_CHAIN_STEP __attribute__((always_inline)) {
            const SarStop next = out_[k + 1];
            const int code = reverse<decltype(long_run)::value>(t, k, 0, nullptr);
            if (code < 0) return -1;
            while (seen < turns_.size() && turns_[seen] < code) ++seen;
            if (seen == turns_.size() || turns_[seen] != code) return 0;
            out_[k + 1] = next;
            return 1;
        };
        // Met: the guessed chain alone from its bar k to the last bar.
        const auto rest = [&]() IND_CHAIN_STEP __attribute__((always_inline)) {
            for (int w = kb + k; w <= len_; ++w) advance(g, w, k + 1, nullptr);
            end(g, k + 1, nullptr);
        };

// One pair's loop: kT, kG the directions, then the labels of the pairs
// after the true chain's reversal, the guessed chain's and both.
#define IND_SAR_BOTH(here, kT, kG, after_t, after_g, after_both) \
    here:                                                        \
    switch (lock<kT, kG>(t, g, k, span)) {                       \
    case 1: {                                                    \
        const int met = joins(std::bool_constant<kT>{});         \
        if (met > 0) return rest();                              \
        if (met < 0) {                                           \
            advance(g, kb + k, k + 2, &turns_);                  \
            ++k;                                                 \
            goto pairs;                                          \
        }                                                        \
        if (!crossed<kG>(lanes(), g, kb + k)) [[likely]] {       \
            step<kG>(lanes(), g, kb + k);                        \
            ++k;                                                 \
            goto after_t;                                        \
        }                                                        \
        const int code = reverse<kG>(g, kb + k, k + 2, &turns_); \
        ++k;                                                     \
        if (code < 0) goto pairs;                                \
        goto after_both;                                         \
    }                                                            \
    case 2: {                                                    \
        const int code = reverse<kG>(g, kb + k, k + 2, &turns_); \
        ++k;                                                     \
        if (code < 0) goto pairs;                                \
        goto after_g;                                            \
    }                                                            \
    default: goto both_done;                                     \
    }

    pairs:
        if (k > span) goto both_done;
        if (t.long_run) {
            if (g.long_run) goto ll;
            goto ls;
        }
        if (g.long_run) goto sl;
        goto ss;
        IND_SAR_BOTH(ll, true, true, sl, ls, ss)
        IND_SAR_BOTH(ls, true, false, ss, ll, sl)
        IND_SAR_BOTH(sl, false, true, ll, ss, ls)
        IND_SAR_BOTH(ss, false, false, ls, sl, ll)
#undef IND_SAR_BOTH

    both_done:
        // The guessed chain at the last bar; the true chain alone on.
        end(g, k + 1, &turns_);
    alone:
        if (k > len_) goto alone_done;
        if (t.long_run) goto alone_l;
        goto alone_s;
// The true chain's loop in one direction, then the label of the other.
#define IND_SAR_ALONE(here, kLong, after)                               \
    here:                                                               \
    if (!lone<kLong>(t, k)) goto alone_done;                            \
    if (const int met = joins(std::bool_constant<kLong>{}); met != 0) { \
        if (met > 0) return;                                            \
        ++k;                                                            \
        goto alone;                                                     \
    }                                                                   \
    ++k;                                                                \
    goto after;

        IND_SAR_ALONE(alone_l, true, alone_s)
        IND_SAR_ALONE(alone_s, false, alone_l)
#undef IND_SAR_ALONE

    alone_done:
        end(t, 0, nullptr);
    }

private:
    // The rule's start at bar s + k: entries k and k + 1.
    IND_CHAIN_STEP Chain start(int k) {
        const RuleStart r = rule_start(bars_, s_ + k, p_);
        out_[k] = r.at_bar;
        out_[k + 1] = r.next;
        Chain c;
        c.base = k;
        set(c, r.state, k, r.s0, r.state.ep);
        return c;
    }

    [[gnu::always_inline]] IND_CHAIN_STEP static void set(Chain& c, const RuleState& st, int r0, float s0, float ep0) {
        c.stop = _mm_set_ss(st.stop);
        c.ep = _mm_set_ss(st.ep);
        c.af = _mm_set_ss(st.af);
        c.long_run = st.long_run;
        c.r0 = r0;
        c.s0 = s0;
        c.ep0 = ep0;
    }

    [[gnu::always_inline]] IND_CHAIN_STEP bool proven(const Chain& c) const {
        const float ep = _mm_cvtss_f32(c.ep);
        // The sign and exponent fields.
        const std::uint32_t a = bits(c.s0) >> 23, b = bits(c.ep0) >> 23, e = bits(ep) >> 23;
        const auto normal = [](std::uint32_t f) { return (f & 0xff) - 1 < 254; };
        if constexpr (kProof == Proof::none) {
            return false;
        } else if constexpr (kProof == Proof::loose) {
            return normal(a) && normal(b) && normal(e) && ((a ^ b) | (a ^ e)) < 256;
        } else {
            if (a == b && a == e && normal(a)) return true;
            if (!fine_) return false;
            // Within [2^E, 3 x 2^E), 2^E at or below the least of the three.
            const std::uint32_t f = bits(std::min(std::min(c.s0, c.ep0), ep)) >> 23;
            if (f - 1 >= 253) return false;
            const float base = std::bit_cast<float>(f << 23), limit = 3 * base;
            return c.s0 >= base && c.ep0 >= base && ep >= base && c.s0 < limit && c.ep0 < limit && ep < limit;
        }
    }

    // The prices, entries and factors a loop reads, held in its own locals
    // (an entry's store may stand for a store to any member, which the loop
    // would then read again at every bar).
    struct Lanes {
        const float* hi;
        const float* lo;
        SarStop* out;
        __m128 step, max;
    };

    [[gnu::always_inline]] IND_CHAIN_STEP Lanes lanes() const { return {hi_, lo_, out_, step_v_, max_v_}; }

    // Entry w: the stop in its place (sell, the first lane, in a long
    // run), 0 in the other.
    template <bool kLong>
    [[gnu::always_inline]] IND_CHAIN_STEP static void put(const Lanes& x, int w, __m128 stop) {
        const __m128i entry = _mm_castps_si128(stop);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(x.out + w), kLong ? entry : _mm_slli_si128(entry, 4));
    }

    // Whether bar w's price crosses the chain's stop.
    template <bool kLong>
    [[gnu::always_inline]] IND_CHAIN_STEP static bool crossed(const Lanes& x, const Chain& c, int w) {
        return kLong ? x.lo[w] <= _mm_cvtss_f32(c.stop) : x.hi[w] >= _mm_cvtss_f32(c.stop);
    }

    // The chain's bar w (walk bar), which does not reverse the run. A new
    // extreme point raises the factor off the chain of stops. The lanes'
    // operations as written: the factor's choice a blend, not a branch (a
    // new extreme point is no better foreseen than a coin), the upper lanes
    // kept at 0 (those of the bar's price).
    template <bool kLong>
    [[gnu::always_inline]] IND_CHAIN_STEP static void step(const Lanes& x, Chain& c, int w) {
        const __m128 raised = _mm_min_ss(x.max, _mm_add_ss(c.af, x.step));  // the cap where below the sum
        if constexpr (kLong) {
            const __m128 price = _mm_load_ss(x.hi + w);
            c.af = _mm_blendv_ps(c.af, raised, _mm_cmplt_ss(c.ep, price));
            c.ep = _mm_max_ss(price, c.ep);  // the price where beyond
        } else {
            const __m128 price = _mm_load_ss(x.lo + w);
            c.af = _mm_blendv_ps(c.af, raised, _mm_cmplt_ss(price, c.ep));
            c.ep = _mm_min_ss(price, c.ep);
        }
        c.stop = _mm_fmadd_ss(_mm_sub_ss(c.ep, c.stop), c.af, c.stop);
        put<kLong>(x, w + 1, c.stop);
    }

    // Both chains from index k while neither stop is crossed: 1 where the
    // true chain's is at k, 2 where the guessed chain's is, 0 past the
    // guessed chain's last bar.
    template <bool kT, bool kG>
    [[gnu::always_inline]] IND_CHAIN_STEP int lock(Chain& t, Chain& g, int& k, int span) {
        const int kb = g.base;
        const Lanes x = lanes();
        for (; k <= span; ++k) {
            if (crossed<kT>(x, t, k)) [[unlikely]]
                return 1;
            step<kT>(x, t, k);
            if (crossed<kG>(x, g, kb + k)) [[unlikely]]
                return 2;
            step<kG>(x, g, kb + k);
        }
        return 0;
    }

    // The true chain alone from bar k: true where its stop is crossed at k,
    // false past the last bar.
    template <bool kLong>
    [[gnu::always_inline]] IND_CHAIN_STEP bool lone(Chain& t, int& k) {
        const Lanes x = lanes();
        const int len = len_;
        for (; k <= len; ++k) {
            if (crossed<kLong>(x, t, k)) [[unlikely]]
                return true;
            step<kLong>(x, t, k);
        }
        return false;
    }

    // The chain's stop is crossed at walk bar w. A proven run reverses: the
    // stop crossed and the new run's stop in its entry; returns the
    // reversal as 2w (into a long run) or 2w + 1. Else the run is walked
    // again by the rule through bar w: returns -1. Entries below `floor`
    // stand; the reversals are noted in `turns`.
    template <bool kLong>
    [[gnu::always_inline]] IND_CHAIN_STEP int reverse(Chain& c, int w, int floor, std::vector<int>* turns) {
        if (!proven(c)) [[unlikely]] {
            c = again(c, w, floor, turns);
            return -1;
        }
        const int b = s_ + w;
        if constexpr (kLong) {
            const float h = highest(bars_.high, b - n_ + 1, b);
            out_[w] = {_mm_cvtss_f32(c.stop), h};
            set(c, {h, lo_[w], step_, false}, w, h, lo_[w]);
        } else {
            const float l = lowest(bars_.low, b - n_ + 1, b);
            out_[w] = {l, _mm_cvtss_f32(c.stop)};
            set(c, {l, hi_[w], step_, true}, w, l, hi_[w]);
        }
        c.stop = _mm_fmadd_ss(_mm_sub_ss(c.ep, c.stop), c.af, c.stop);
        put<!kLong>(lanes(), w + 1, c.stop);
        const int code = 2 * w + (kLong ? 1 : 0);
        if (turns) turns->push_back(code);
        return code;
    }

    // The chain's walk bar w, in either direction.
    IND_CHAIN_STEP void advance(Chain& c, int w, int floor, std::vector<int>* turns) {
        const Lanes x = lanes();
        if (c.long_run) {
            if (!crossed<true>(x, c, w)) step<true>(x, c, w);
            else reverse<true>(c, w, floor, turns);
        } else {
            if (!crossed<false>(x, c, w)) step<false>(x, c, w);
            else reverse<false>(c, w, floor, turns);
        }
    }

    // The chain at the last bar: its run walked again unless proven.
    IND_CHAIN_STEP void end(Chain& c, int floor, std::vector<int>* turns) {
        if (!proven(c)) c = again(c, len_, floor, turns);
    }

    // The chain's run in progress walked again by the rule from its start
    // through walk bar `to`: the chain after it.
    [[gnu::noinline]] IND_TARGET_FUSED Chain again(Chain c, int to, int floor, std::vector<int>* turns) {
        const int r0 = c.r0;
        const Entries<true> entries{out_, s_, floor};
        RuleState st;
        if (r0 == c.base) {
            const RuleStart r = rule_start(bars_, s_ + r0, p_);
            st = r.state;
            entries.put(s_ + r0 + 1, r.next);
        } else {
            st = {0, c.ep0, step_, c.long_run};
            if (c.long_run) {
                st.stop = next_stop<true>(c.s0, c.ep0 - c.s0, step_);
                entries.put(s_ + r0 + 1, {st.stop, 0});
            } else {
                st.stop = next_stop<true>(c.s0, -(c.s0 - c.ep0), step_);
                entries.put(s_ + r0 + 1, {0, st.stop});
            }
        }
        Chain after = c;
        rule_walk<true>(bars_, p_, st, s_ + r0 + 1, s_ + to, entries, [&](int b, bool into_long, float stop, float ep) {
            after.r0 = b - s_;
            after.s0 = stop;
            after.ep0 = ep;
            if (turns) turns->push_back(2 * after.r0 + (into_long ? 0 : 1));
        });
        set(after, st, after.r0, after.s0, after.ep0);
        return after;
    }

    const BarColumns& bars_;
    const SarParams& p_;
    int s_, len_, n_;
    float step_;
    SarStop* out_;
    const float *hi_, *lo_;  // from bar s
    bool fine_;              // every factor a multiple of 2^-28
    __m128 step_v_, max_v_;
    // Kept from call to call (no allocation per call).
    static thread_local std::vector<int> turns_;
};

template <Proof kProof>
thread_local std::vector<int> Chains<kProof>::turns_;

// x where the sign bit of m is clear, y where it is set: the blend
// instruction itself (the compiler otherwise makes the mask again from its
// sign with an integer compare first).
[[gnu::always_inline]] IND_CHAIN_STEP inline __m256 blend_sign(__m256 x, __m256 y, __m256 m) {
    __m256 r;
    asm("vblendvps %3, %2, %1, %0" : "=x"(r) : "x"(x), "x"(y), "x"(m));
    return r;
}

// The stops of a long series as eight chains side by side, one in each
// lane of a vector: lane i walks a segment of its own from the rule's start
// at its first bar (the true chain in lane 0, guessed ones in the others)
// and on into the next lane's segment until it meets that lane. Every step
// is free of branches: a reversal is a choice of lanes, not a jump the
// processor has to foresee (a reversal is no better foreseen than a coin,
// and a jump foreseen wrong costs the work of every chain behind it). A
// short run is walked with its prices, stops and extreme points negated
// (the low's place taken by the negated high, and so on), so that both
// kinds of run take the same operations: the fused step and the choices of
// the extreme point and the factor are symmetric in the sign (rounding to
// nearest is), so a negated run's values are the run's values negated.
//
// Lane i + 1's walk is the rule's from the first bar where it reverses into
// the same direction as lane i does there: the state after a reversal hangs
// on the bars alone. So the entries after that bar are lane i + 1's and
// those up to it lane i's (its entries past its own segment are kept aside
// until then). Every run an entry is taken from is proven when it ends, as
// the chained walk proves them (Chain, above): its start stop, first and
// last extreme point in one range where the fused stop is the rule's; a run
// that is not is walked again by the rule (again()). Where two lanes do not
// meet within the next lane's segment, the lanes give up and the chained
// walk takes the series.
class EightLanes {
public:
    static constexpr int kLanes = 8;
    // Series of at least this many bars, with windows of at most kMaxN bars.
    static constexpr int kMinBars = 1024;
    static constexpr int kMaxN = 32;

    // The entries of walk bars 0..len + 1 into out, which has room for
    // len + 9; false where the chained walk has to take the series. A run
    // proven from 2^F reaches below reach_f x 2^F (fine_reach()).
    IND_TARGET_FUSED static bool walk(const BarColumns& bars, int s, int len, const SarParams& p, float reach_f,
                                      SarStop* out) {
        Scratch& w = scratch();
        const int seg = (len + 1 + kLanes - 1) / kLanes;  // each lane's own bars (its steps 0..seg - 1)
        const int most = 2 * seg - 16;                    // the steps a lane takes at most
        w.size(most);

        // The lanes' starts: the rule's at each lane's first bar.
        alignas(32) float stop[kLanes], ep[kLanes], dir[kLanes], s0[kLanes];
        for (int i = 0; i < kLanes; ++i) {
            const RuleStart r = rule_start(bars, s + i * seg, p);
            out[i * seg] = r.at_bar;
            const float sign = r.state.long_run ? 1.0f : -1.0f;
            stop[i] = sign * r.state.stop;
            ep[i] = sign * r.state.ep;
            dir[i] = r.state.long_run ? 0.0f : std::bit_cast<float>(~0u);
            s0[i] = sign * r.s0;
        }
        const __m256 sign = _mm256_set1_ps(-0.0f);
        const __m256 step_v = _mm256_set1_ps(p.step), max_v = _mm256_set1_ps(p.max);
        const __m256 reach = _mm256_set1_ps(reach_f);
        const __m256 least = _mm256_set1_ps(std::numeric_limits<float>::min());
        const __m256 exponent = _mm256_castsi256_ps(_mm256_set1_epi32(~0x007fffff));
        __m256 S = _mm256_load_ps(stop), E = _mm256_load_ps(ep), AF = step_v, MD = _mm256_load_ps(dir);
        __m256 S0 = _mm256_load_ps(s0), EP0 = E;
        std::uint8_t *crossed_at = w.crossed.data(), *long_at = w.into_long.data(), *bad_at = w.bad.data();
        int meet[kLanes - 1] = {};
        unsigned met = 0;  // the lanes i that met lane i + 1
        int walked = 0;    // the steps walked
        // Whether the runs of (S0, EP0, E) are proven: the least and
        // greatest of the start stop, first and last extreme point (as the
        // rule has them) within [2^F, reach x 2^F), 2^F at or below the
        // least and that normal (at the top of the range every float lies in
        // one power of two). A NaN extreme point stays the last one, and a
        // NaN fails the test.
        const auto proven = [&](__m256 s0, __m256 ep0, __m256 e, __m256 flip) IND_CHAIN_STEP
            __attribute__((always_inline)) {
            s0 = _mm256_xor_ps(s0, flip);
            ep0 = _mm256_xor_ps(ep0, flip);
            e = _mm256_xor_ps(e, flip);
            const __m256 lo = _mm256_min_ps(_mm256_min_ps(ep0, s0), e);
            const __m256 hi = _mm256_max_ps(_mm256_max_ps(ep0, s0), e);
            const __m256 limit = _mm256_mul_ps(_mm256_and_ps(lo, exponent), reach);
            return _mm256_and_ps(_mm256_cmp_ps(lo, least, _CMP_GE_OQ), _mm256_cmp_ps(hi, limit, _CMP_LT_OQ));
        };
        // The steps before a chunk that its windows read, in lanes: n - 1,
        // up to a multiple of 8 (at most kBefore).
        const int before = (p.n - 1 + 7) / 8 * 8;
        for (int k0 = 0; k0 < most; k0 += kChunk) {
            const int k1 = std::min(k0 + kChunk, most);
            const Rows rows = chunk_rows(bars, s, len, seg, k0, k1, w);
            const float* low[kLanes];
            const float* high[kLanes];
            for (int i = 0; i < kLanes; ++i) {
                low[i] = rows.low[i] + kBefore - before;
                high[i] = rows.high[i] + kBefore - before;
            }
            rows_to_lanes(low, before + k1 - k0, w.low + 8 * (kBefore - before));
            rows_to_lanes(high, before + k1 - k0, w.high + 8 * (kBefore - before));
            extremes(p.n, k1 - k0, w);
            for (int k = k0; k < k1; ++k) {
                const int q = 8 * (k - k0);
                const __m256 lo = _mm256_load_ps(w.low + 8 * kBefore + q),
                             hi = _mm256_load_ps(w.high + 8 * kBefore + q);
                const __m256 wl = _mm256_load_ps(w.lowest + q), wh = _mm256_load_ps(w.highest + q);
                const __m256 nlo = _mm256_xor_ps(lo, sign), nhi = _mm256_xor_ps(hi, sign);
                const __m256 C = _mm256_cmp_ps(blend_sign(lo, nhi, MD), S, _CMP_LE_OQ);
                const __m256 MD2 = _mm256_xor_ps(MD, C);
                const __m256 Y = blend_sign(hi, nlo, MD);
                const __m256 Y2 = blend_sign(hi, nlo, MD2);
                const __m256 W2 = blend_sign(wl, _mm256_xor_ps(wh, sign), MD2);
                const __m256 raised = _mm256_min_ps(max_v, _mm256_add_ps(AF, step_v));
                const __m256 AFc = blend_sign(AF, raised, _mm256_cmp_ps(E, Y, _CMP_LT_OQ));
                const __m256 Ec = _mm256_max_ps(Y, E);
                const __m256 Sn = blend_sign(S, W2, C);
                const __m256 En = blend_sign(Ec, Y2, C);
                AF = blend_sign(AFc, step_v, C);
                // The entry of the bar: the stop in force in its place and,
                // at a reversal, the new run's in the other.
                const __m256 flip = _mm256_and_ps(MD, sign);
                const __m256 held = _mm256_xor_ps(S, flip);
                const __m256 other = _mm256_and_ps(C, blend_sign(wh, wl, MD));
                const __m256 sell = blend_sign(held, other, MD), buy = blend_sign(other, held, MD);
                const __m256 bad = _mm256_andnot_ps(proven(S0, EP0, E, flip), C);
                const auto crossed = static_cast<unsigned>(_mm256_movemask_ps(C));
                const auto into_long = static_cast<unsigned>(~_mm256_movemask_ps(MD2)) & 0xff;
                crossed_at[k] = static_cast<std::uint8_t>(crossed);
                long_at[k] = static_cast<std::uint8_t>(into_long);
                bad_at[k] = static_cast<std::uint8_t>(_mm256_movemask_ps(bad));
                S0 = blend_sign(S0, W2, C);
                EP0 = blend_sign(EP0, Y2, C);
                S = _mm256_fmadd_ps(_mm256_sub_ps(En, Sn), AF, Sn);
                E = En;
                MD = MD2;
                if (k < seg) {
                    // The entries of the eight lanes in place: lane i's step
                    // k is walk bar i x seg + 1 + k (the pairs of sell and
                    // buy of lanes 0, 1, 4, 5 then 2, 3, 6, 7).
                    const __m256 e0 = _mm256_unpacklo_ps(sell, buy), e1 = _mm256_unpackhi_ps(sell, buy);
                    const __m128 a0 = _mm256_castps256_ps128(e0), a1 = _mm256_extractf128_ps(e0, 1);
                    const __m128 b0 = _mm256_castps256_ps128(e1), b1 = _mm256_extractf128_ps(e1, 1);
                    SarStop* const at = out + 1 + k;
                    _mm_storel_pi(reinterpret_cast<__m64*>(at), a0);
                    _mm_storeh_pi(reinterpret_cast<__m64*>(at + seg), a0);
                    _mm_storel_pi(reinterpret_cast<__m64*>(at + 2 * seg), b0);
                    _mm_storeh_pi(reinterpret_cast<__m64*>(at + 3 * seg), b0);
                    _mm_storel_pi(reinterpret_cast<__m64*>(at + 4 * seg), a1);
                    _mm_storeh_pi(reinterpret_cast<__m64*>(at + 5 * seg), a1);
                    _mm_storel_pi(reinterpret_cast<__m64*>(at + 6 * seg), b1);
                    _mm_storeh_pi(reinterpret_cast<__m64*>(at + 7 * seg), b1);
                } else {
                    _mm256_storeu_ps(w.side_sell.data() + 8 * (k - seg), sell);
                    _mm256_storeu_ps(w.side_buy.data() + 8 * (k - seg), buy);
                    // Lanes i and i + 1 at the same bar: steps k and j.
                    const int j = k - seg;
                    const unsigned both =
                        crossed & (crossed_at[j] >> 1) & ~(into_long ^ (long_at[j] >> 1)) & 0x7fu & ~met;
                    if (both != 0) [[unlikely]] {
                        for (int i = 0; i < kLanes - 1; ++i)
                            if (both & (1u << i)) meet[i] = j;
                        met |= both;
                        if (met == 0x7f) {
                            walked = k + 1;
                            goto met_all;
                        }
                    }
                }
            }
        }
        return false;
    met_all:
        for (int i = 0; i + 1 < kLanes; ++i) {
            for (int m = 0; m <= meet[i]; ++m)
                out[(i + 1) * seg + 1 + m] = {w.side_sell[8 * m + i], w.side_buy[8 * m + i]};
        }
        // The last lane's run in progress at the end (it walked past the
        // last bar, where no price crosses a stop or makes an extreme point).
        const bool last_run = !(_mm256_movemask_ps(proven(S0, EP0, E, _mm256_and_ps(MD, sign))) & 0x80);
        unsigned any_bad = 0;
        for (int q = 0; q < walked; ++q) any_bad |= bad_at[q];
        if (any_bad != 0 || last_run) again(bars, s, len, p, seg, meet, last_run, out);
        return true;
    }

private:
    // The runs taken that are not proven, walked again by the rule from
    // their starts, in the order of the bars: lane i's reversals after it
    // met lane i - 1 up to the one where lane i + 1 meets it end those runs,
    // and the last lane's run in progress at the end (last_run). A walk
    // again goes on until it reverses at a bar where the lanes' walk
    // reversed into the same direction (from there on the lanes' entries
    // are the rule's), or to the last bar.
    [[gnu::noinline]] IND_TARGET_FUSED static void again(const BarColumns& bars, int s, int len, const SarParams& p,
                                                         int seg, const int* meet, bool last_run, SarStop* out) {
        const Scratch& w = scratch();
        const auto bar = [&](int lane, int step) { return lane * seg + 1 + step; };
        // The lane and step whose entry walk bar b (1 <= b <= len + 1) takes.
        const auto taker = [&](int b) {
            const int i = std::min((b - 1) / seg, kLanes - 1), q = b - 1 - i * seg;
            return i > 0 && q <= meet[i - 1] ? std::pair{i - 1, seg + q} : std::pair{i, q};
        };
        const auto reversed = [&](int lane, int step) {
            return (w.crossed[static_cast<std::size_t>(step)] >> lane) & 1;
        };
        const auto into_long = [&](int lane, int step) {
            return ((w.into_long[static_cast<std::size_t>(step)] >> lane) & 1) != 0;
        };
        int done = 0;  // walk bars up to which the rule has walked again
        // The run of lane i that ends at its step q (or runs on to the end).
        const auto walk_run = [&](int i, int q) {
            int q0 = q - 1;
            while (q0 >= 0 && !reversed(i, q0)) --q0;
            const int r0 = q0 >= 0 ? bar(i, q0) : i * seg;  // only lane 0 starts a run taken
            if (r0 < done) return;
            RuleState st;
            if (q0 < 0) {
                const RuleStart r = rule_start(bars, s, p);
                st = r.state;
                out[1] = r.next;
            } else {
                const bool up = into_long(i, q0);
                const int b = s + r0;
                const float s0 = up ? lowest(bars.low, b - p.n + 1, b) : highest(bars.high, b - p.n + 1, b);
                const float ep0 = up ? at(bars.high, b) : at(bars.low, b);
                st = {0, ep0, p.step, up};
                st.stop = up ? next_stop<true>(s0, ep0 - s0, p.step) : next_stop<true>(s0, -(s0 - ep0), p.step);
                out[r0 + 1] = up ? SarStop{st.stop, 0} : SarStop{0, st.stop};
            }
            const Entries<false> entries{out, s};
            for (int b = r0 + 1; b <= len; ++b) {
                // The lanes' entry of the bar after: theirs where the walks
                // meet at b (it holds both stops where that bar reverses).
                const SarStop next = out[b + 1];
                int turn = -1;
                rule_walk<true>(bars, p, st, s + b, s + b, entries, [&](int, bool up, float, float) { turn = up; });
                done = b;
                if (turn >= 0) {
                    const auto [lane, step] = taker(b);
                    if (reversed(lane, step) && into_long(lane, step) == (turn == 1)) {
                        out[b + 1] = next;
                        return;
                    }
                }
            }
            done = len + 1;
        };
        int from = 0;
        for (int i = 0; i < kLanes; ++i) {
            const int to = i + 1 < kLanes ? seg + meet[i] : seg - 1;
            // Eight steps at a time where none of them has the lane's bit.
            const std::uint64_t lane_bits = 0x0101010101010101ull << i;
            for (int q = from; q <= to;) {
                std::uint64_t word = 0;
                if (q + 8 <= to + 1) std::memcpy(&word, w.bad.data() + q, 8);
                if (q + 8 <= to + 1 && (word & lane_bits) == 0) {
                    q += 8;
                    continue;
                }
                if ((w.bad[static_cast<std::size_t>(q)] >> i) & 1) walk_run(i, q);
                ++q;
            }
            if (i + 1 < kLanes) from = meet[i] + 1;
        }
        if (last_run) walk_run(kLanes - 1, len + 1 - bar(kLanes - 1, 0));
    }

    static constexpr int kChunk = 128;  // steps transposed at a time
    static constexpr int kBefore = 32;  // and the steps before them a window reads (at least kMaxN - 1)

    // Where each lane reads a chunk's low and high: from kBefore steps
    // before it.
    struct Rows {
        const float* low[kLanes];
        const float* high[kLanes];
    };

    struct Scratch {
        // A lane's prices where its chunk reads before the first bar or past
        // the last: NaN there (a NaN neither crosses a stop, nor makes an
        // extreme point, nor takes part in a window's extreme).
        alignas(32) float pads[2][kLanes][kBefore + kChunk + 8];
        std::vector<float> side_sell, side_buy;
        std::vector<std::uint8_t> crossed, into_long, bad;
        // A chunk's steps lane by lane: the low and high from kBefore steps
        // before it, the window extremes.
        alignas(32) float low[(kBefore + kChunk) * kLanes];
        alignas(32) float high[(kBefore + kChunk) * kLanes];
        alignas(32) float lowest[kChunk * kLanes];
        alignas(32) float highest[kChunk * kLanes];
        void size(int most) {
            const auto m = static_cast<std::size_t>(most) + 8;
            side_sell.resize(8 * m);
            side_buy.resize(8 * m);
            crossed.resize(m);
            into_long.resize(m);
            bad.resize(m);
        }
    };

    static Scratch& scratch() {
        static thread_local Scratch s;
        return s;
    }

    // The lanes' rows of steps k0 - kBefore .. k1 + 7: lane i's step k is
    // walk bar i x seg + 1 + k, read from the bars' own columns where they
    // hold all of them, else from a copy.
    static Rows chunk_rows(const BarColumns& bars, int s, int len, int seg, int k0, int k1, Scratch& w) {
        Rows r;
        const int count = kBefore + k1 - k0 + 8;
        for (int i = 0; i < kLanes; ++i) {
            const int from = i * seg + 1 + k0 - kBefore;  // the walk bar of the row's first step
            for (int c = 0; c < 2; ++c) {
                const float* col = (c == 0 ? bars.low : bars.high).data() + s;
                const float*& row = c == 0 ? r.low[i] : r.high[i];
                if (s + from >= 0 && from + count - 1 <= len) {
                    row = col + from;
                    continue;
                }
                float* pad = w.pads[c][i];
                const int q0 = std::clamp(-s - from, 0, count), q1 = std::clamp(len + 1 - from, q0, count);
                std::fill(pad, pad + q0, std::numeric_limits<float>::quiet_NaN());
                std::copy(col + from + q0, col + from + q1, pad + q0);
                std::fill(pad + q1, pad + count, std::numeric_limits<float>::quiet_NaN());
                row = pad;
            }
        }
        return r;
    }

    // The window extremes of a chunk's steps as lowest() and highest() fold
    // them: oldest first, from infinity.
    template <int kN>
    [[gnu::always_inline]] IND_CHAIN_STEP static void extremes_of(int n, int steps, Scratch& w) {
        const int len = kN > 0 ? kN : n;
        for (int q = 0; q < 8 * steps; q += 8) {
            __m256 l = _mm256_set1_ps(kInf), h = _mm256_set1_ps(-kInf);
            const int at = 8 * kBefore + q;
            for (int j = len - 1; j >= 0; --j) {
                l = _mm256_min_ps(_mm256_load_ps(w.low + at - 8 * j), l);
                h = _mm256_max_ps(_mm256_load_ps(w.high + at - 8 * j), h);
            }
            _mm256_store_ps(w.lowest + q, l);
            _mm256_store_ps(w.highest + q, h);
        }
    }

    IND_TARGET_FUSED static void extremes(int n, int steps, Scratch& w) {
        switch (n) {
        case 1: return extremes_of<1>(n, steps, w);
        case 2: return extremes_of<2>(n, steps, w);
        case 3: return extremes_of<3>(n, steps, w);
        case 4: return extremes_of<4>(n, steps, w);
        case 5: return extremes_of<5>(n, steps, w);
        case 6: return extremes_of<6>(n, steps, w);
        case 7: return extremes_of<7>(n, steps, w);
        case 8: return extremes_of<8>(n, steps, w);
        default: return extremes_of<0>(n, steps, w);
        }
    }
};

// The entries of bars s..last and of the bar after last, zeroed as the
// series is sized (with the fused path's wider stores), then walked: by
// the chains from walk bar kb where they apply (kb >= 2: the true chain has
// written the entries up to k + 1 when the guessed chain takes its bar
// kb + k, and a reversal there writes entry kb + k), else by one.
// The entries of bars s..last and of the bar after last by the eight
// lanes, where they take the series (reach: see EightLanes::walk);
// otherwise stops is left empty.
IND_TARGET_FUSED bool walk_lanes(const BarColumns& bars, int s, int last, const SarParams& p, float reach,
                                 std::vector<SarStop>& stops) {
    const int len = last - s;
    if (len + 1 < EightLanes::kMinBars || p.n > EightLanes::kMaxN || !factors_fit(p)) return false;
    stops.resize(static_cast<std::size_t>(len + 9));
    const bool taken = EightLanes::walk(bars, s, len, p, reach, stops.data());
    stops.resize(taken ? static_cast<std::size_t>(len + 2) : 0);
    return taken;
}

IND_TARGET_FUSED void walk_fused(const BarColumns& bars, int s, int last, const SarParams& p, int kb, Proof proof,
                                 bool lanes, std::vector<SarStop>& stops) {
    if (lanes && walk_lanes(bars, s, last, p, fine_reach(p), stops)) return;
    stops.resize(static_cast<std::size_t>(last - s + 2));
    SarStop* out = stops.data();
    if (kb < 2 || kb > last - s || !factors_fit(p)) run_stops<true>(bars, s, last, p, out);
    else if (proof == Proof::exact) Chains<Proof::exact>(bars, s, last, p, out).walk(kb);
    else if (proof == Proof::none) Chains<Proof::none>(bars, s, last, p, out).walk(kb);
    else Chains<Proof::loose>(bars, s, last, p, out).walk(kb);
}

#endif

SarSeries sar_walk(const BarColumns& bars, int first, int last, const SarParams& p, int split, Proof proof,
                   bool lanes) {
    SarSeries out;
    out.first = std::max(first, sar_lookback(p));
    last = std::min(last, bars.size() - 1);
    if (p.n < 1 || out.first > last) return out;
#if IND_HAS_WIDE_LANES
    if (fused_path()) {
        walk_fused(bars, out.first, last, p, split - out.first, proof, lanes, out.stops);
        return out;
    }
#endif
    out.stops.resize(static_cast<std::size_t>(last - out.first + 2));
    run_stops<false>(bars, out.first, last, p, out.stops.data());
    return out;
}

}  // namespace

int sar_lookback(const SarParams& p) { return p.n - 1; }

SarSeries sar(const BarColumns& bars, int first, int last, const SarParams& p) {
    const int s = std::max(first, sar_lookback(p));
    last = std::min(last, bars.size() - 1);
    // The guessed chain from about the middle: the true chain meets it a
    // few reversals later, about when the guessed one reaches the last bar.
    const int split = last - s >= kSplitBars ? s + (last - s - 32) / 2 : -1;
    return sar_walk(bars, first, last, p, split, Proof::exact, true);
}

bool sar_lanes(const BarColumns& bars, int first, int last, const SarParams& p, SarSeries& out, SarProof proof) {
    out = {};
    out.first = std::max(first, sar_lookback(p));
    last = std::min(last, bars.size() - 1);
    if (p.n < 1 || out.first > last || proof == SarProof::none) return false;
#if IND_HAS_WIDE_LANES
    if (fused_path())
        return walk_lanes(bars, out.first, last, p, proof == SarProof::loose ? kInf : fine_reach(p), out.stops);
#endif
    return false;
}

SarSeries sar_split_at(const BarColumns& bars, int first, int last, const SarParams& p, int split, SarProof proof) {
    const Proof pr = proof == SarProof::exact ? Proof::exact : proof == SarProof::none ? Proof::none : Proof::loose;
    return sar_walk(bars, first, last, p, split, pr, false);
}

}  // namespace ind
