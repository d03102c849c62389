#include "indicators/sma.h"

#include <algorithm>
#include <bit>
#include <cstdint>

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

}  // namespace

int sma_lookback(const SmaParams& p) { return p.n; }

void sma_into(std::span<const float> values, int first, int last, const SmaParams& p, float* out) {
    const int n = p.n;
    const int zero_through = p.zero_through >= 0 ? p.zero_through : p.lowest + n - 2;
    const float* v = values.data();
    // A mean is the sum divided by n rounded to float: the float quotient,
    // as long as n itself is a float.
    const bool float_n = n < (1 << 24);
    const float nf = static_cast<float>(n);
    const auto mean = [&](int a, float sum) {
        if (a <= zero_through) return 0.0f;
        return float_n ? sum / nf : single(double(sum) / n);
    };
    float sum = 0;
    for (int i = std::max(first - n, p.lowest); i < first; ++i) sum += v[i];  // a float add rounds as single()
    int a = first;
    // Windows cut at the lowest value: the sum only grows.
    for (; a <= last && a - n < p.lowest; ++a) {
        sum += v[a];
        out[a - first] = mean(a, sum);
    }
    // Full windows, a block at a time. The guess adds the float difference
    // of the two values; wherever a step of the rule rounds otherwise (the
    // difference is no float, or the three-term add is inexact) the check
    // finds it and the block goes on step by step from there.
    float s[kBlock];
    while (a <= last) {
        const int m = std::min(kBlock, last - a + 1);
        const float* in = v + a;
        const float* gone = v + a - n;
        float x = sum;
        for (int k = 0; k < m; ++k) {
            x += static_cast<float>(double(in[k]) - gone[k]);
            s[k] = x;
        }
        std::uint32_t diff = bits(slide(sum, in[0], gone[0])) ^ bits(s[0]);
        for (int k = 1; k < m; ++k) diff |= bits(slide(s[k - 1], in[k], gone[k])) ^ bits(s[k]);
        if (diff != 0) {
            x = sum;
            for (int k = 0; k < m; ++k) s[k] = x = slide(x, in[k], gone[k]);
        }
        float* o = out + (a - first);
        if (float_n && a > zero_through) {
            for (int k = 0; k < m; ++k) o[k] = s[k] / nf;
        } else {
            for (int k = 0; k < m; ++k) o[k] = mean(a + k, s[k]);
        }
        sum = s[m - 1];
        a += m;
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
