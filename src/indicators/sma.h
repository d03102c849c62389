#pragma once
// Simple moving average over a single-precision running sum: each step adds
// the newest value and takes out the one that left the window, so a series
// costs the same whatever the period. The sum is rounded through float at
// every step and carries its rounding errors along: over a long series the
// means drift from a mean summed afresh, by tens of float steps after 10,000
// values of a few hundred.

#include <span>
#include <vector>

namespace ind {

struct SmaParams {
    int n = 5;
    int lowest = 0;  // lowest index holding a value
    // Indexes up to this one give 0 (their values still enter the sum); -1:
    // lowest + n - 2, so the first mean is that of the first n values. The
    // chart's volume averages give their first mean one bar later (n, with
    // lowest 1).
    int zero_through = -1;
};

// Values read before `first`: n.
int sma_lookback(const SmaParams& p);

// Means of the n values ending at each of first..last ([i] is index first +
// i); values below p.lowest do not exist, and the window is cut there. The
// running sum starts as the sum of the values max(first - n, lowest) .. first - 1. `last`
// is lowered to the last value; n below 1 or first past last gives an empty
// series; first below p.lowest is raised to it.
std::vector<float> sma(std::span<const float> values, int first, int last, const SmaParams& p);

// The same means written to out[0 .. last - first], for a caller that holds
// the storage; first and last already bounded as sma() bounds them, n >= 1.
void sma_into(std::span<const float> values, int first, int last, const SmaParams& p, float* out);

// Mean of the n values ending at index `last` as a whole number: the values
// are added oldest first, the running sum rounded to a whole number (halves
// to even) after every addition, and the sum divided by n rounded the same
// way (volumes 1 and 2 give 2, 3 and 4 give 4). The caller keeps the window
// inside the values (last - n + 1 >= 0, n >= 1).
double mean_of_whole_sums(std::span<const float> values, int last, int n);

// Means of the n values ending at each index n..last, the values read from
// index 1 on ([i] is the mean ending at index n + i). The sum is kept whole:
// the first n values are added one by one, then the window slides one index
// at a time (the value leaving and the one entering in one step), the sum
// rounded to a whole number (halves to even) after each step. The caller
// keeps 1 <= n and last < values.size(); n past last gives an empty series.
std::vector<float> sliding_whole_sum_means(std::span<const float> values, int n, int last);

}  // namespace ind
