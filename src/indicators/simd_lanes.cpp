#include "indicators/simd_lanes.h"

#include <atomic>

namespace ind {

namespace {

// -1: not forced.
std::atomic<int> forced{-1};

}  // namespace

Lanes widest_lanes() {
#if IND_HAS_WIDE_LANES
    static const Lanes widest = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
            __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw"))
            return Lanes::avx512;
        if (__builtin_cpu_supports("avx2")) return Lanes::avx2;
        return Lanes::plain;
    }();
    return widest;
#else
    return Lanes::plain;
#endif
}

Lanes kernel_lanes() {
    const Lanes widest = widest_lanes();
    const int f = forced.load(std::memory_order_relaxed);
    return f >= 0 && f < static_cast<int>(widest) ? static_cast<Lanes>(f) : widest;
}

void force_lanes(Lanes lanes) { forced.store(static_cast<int>(lanes), std::memory_order_relaxed); }

void unforce_lanes() { forced.store(-1, std::memory_order_relaxed); }

}  // namespace ind
