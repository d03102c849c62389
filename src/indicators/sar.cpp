#include "indicators/sar.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "indicators/fused_path.h"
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
// product and sum fused behind the code's back).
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

// The entries of bars s..last and of the bar after last, zeroed as the
// series is sized (with the fused path's wider stores), then walked: by
// the chains from walk bar kb where they apply (kb >= 2: the true chain has
// written the entries up to k + 1 when the guessed chain takes its bar
// kb + k, and a reversal there writes entry kb + k), else by one.
IND_TARGET_FUSED void walk_fused(const BarColumns& bars, int s, int last, const SarParams& p, int kb, Proof proof,
                                 std::vector<SarStop>& stops) {
    stops.resize(static_cast<std::size_t>(last - s + 2));
    SarStop* out = stops.data();
    if (kb < 2 || kb > last - s || !factors_fit(p)) run_stops<true>(bars, s, last, p, out);
    else if (proof == Proof::exact) Chains<Proof::exact>(bars, s, last, p, out).walk(kb);
    else if (proof == Proof::none) Chains<Proof::none>(bars, s, last, p, out).walk(kb);
    else Chains<Proof::loose>(bars, s, last, p, out).walk(kb);
}

#endif

SarSeries sar_walk(const BarColumns& bars, int first, int last, const SarParams& p, int split, Proof proof) {
    SarSeries out;
    out.first = std::max(first, sar_lookback(p));
    last = std::min(last, bars.size() - 1);
    if (p.n < 1 || out.first > last) return out;
#if IND_HAS_WIDE_LANES
    if (fused_path()) {
        walk_fused(bars, out.first, last, p, split - out.first, proof, out.stops);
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
    return sar_walk(bars, first, last, p, split, Proof::exact);
}

SarSeries sar_split_at(const BarColumns& bars, int first, int last, const SarParams& p, int split, SarProof proof) {
    const Proof pr = proof == SarProof::exact ? Proof::exact : proof == SarProof::none ? Proof::none : Proof::loose;
    return sar_walk(bars, first, last, p, split, pr);
}

}  // namespace ind
