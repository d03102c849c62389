#pragma once
// The instruction paths of the series kernels. A kernel with a path for
// processors that have AVX2 and fused multiply-add takes it where the
// processor has them; every path gives the same values, bit for bit, and
// the tests turn the wide paths off to check the portable ones against them.
//
// A wide path is a function marked TOVEK_WIDE_PATH: compiled for those
// instructions, with everything it calls inlined into it (lambdas are marked
// always_inline: each is a function of its own), and with no multiply and
// add fused behind the code's back (that would change the values); a fused
// step is written out where one is meant.

#include <atomic>

#define TOVEK_WIDE_PATH __attribute__((target("avx2,fma"), optimize("fp-contract=off"), flatten))

namespace ind {

namespace detail {
inline std::atomic<bool>& wide_paths_allowed() {
    static std::atomic<bool> allowed{true};
    return allowed;
}
}  // namespace detail

// Whether the kernels take their wide paths now.
inline bool wide_paths() {
    static const bool present = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return present && detail::wide_paths_allowed().load(std::memory_order_relaxed);
}

// Turns the wide paths off (tests of the portable paths) or back on.
inline void allow_wide_paths(bool allow) { detail::wide_paths_allowed().store(allow, std::memory_order_relaxed); }

}  // namespace ind
