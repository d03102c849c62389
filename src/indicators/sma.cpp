#include "indicators/sma.h"

#include <algorithm>

#include "indicators/single.h"

namespace ind {

int sma_lookback(const SmaParams& p) { return p.n; }

std::vector<float> sma(std::span<const float> values, int first, int last, const SmaParams& p) {
    const int n = p.n;
    first = std::max(first, p.lowest);
    last = std::min(last, static_cast<int>(values.size()) - 1);
    std::vector<float> out;
    if (n < 1 || first > last) return out;
    const int zero_through = p.zero_through >= 0 ? p.zero_through : p.lowest + n - 2;
    const auto v = [&](int i) { return values[static_cast<std::size_t>(i)]; };
    float sum = 0;
    for (int i = std::max(first - n, p.lowest); i < first; ++i) sum = single(double(sum) + v(i));
    out.resize(static_cast<std::size_t>(last - first + 1));
    for (int a = first; a <= last; ++a) {
        const bool full = a - n >= p.lowest;
        sum = full ? single(double(sum) + v(a) - v(a - n)) : single(double(sum) + v(a));
        out[static_cast<std::size_t>(a - first)] = a > zero_through ? single(double(sum) / n) : 0.0f;
    }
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
