#pragma once
// A small deterministic random generator (xoshiro256**) with its own normal
// deviates, so that the same seed gives the same sample on every machine and
// standard library. Each kind of data draws from its own stream, named by a
// label, so adding a table does not change the prices.

#include <cmath>
#include <cstdint>
#include <string_view>

namespace sample {

class Rng {
public:
    Rng(std::uint64_t seed, std::string_view stream) {
        std::uint64_t h = 1469598103934665603ULL;  // FNV-1a of the stream label
        for (unsigned char ch : stream) {
            h ^= ch;
            h *= 1099511628211ULL;
        }
        std::uint64_t x = seed ^ (h * 0x9E3779B97F4A7C15ULL);
        for (auto& word : s_) word = splitmix(x);
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Whole number in [lo, hi].
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool chance(double p) { return uniform() < p; }

    // Standard normal deviate (Box-Muller, one value per call).
    double normal() {
        double u1 = uniform();
        if (u1 < 1e-300) u1 = 1e-300;
        const double u2 = uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }
    double normal(double mean, double sd) { return mean + sd * normal(); }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t splitmix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t s_[4];
};

}  // namespace sample
