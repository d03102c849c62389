#pragma once
// Operations of the screening languages' numeric arrays: cell c of an array
// belongs to bar position c (250 the newest bar). Each takes the array cells
// it reads and the result cells it writes through accessors, so a caller
// decides what a cell outside its store does (end the evaluation, or never
// be asked for):
//   in(c)  -> float   cell c of a source array
//   out(c) -> float&  cell c of the result vector

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "indicators/single.h"

namespace ind {

inline constexpr int kArrayNewest = 250;

// Cells 1..250 of the result take the source's.
template <class In, class Out>
void array_copy(In in, Out out) {
    for (int c = 1; c <= kArrayNewest; ++c) out(c) = in(c);
}

// A copy of the array with cells from..to combined with `operand(c)` by
// "+", "-", "*" or "/" (a division by 0 gives 0); any other operator leaves
// the copy.
template <class In, class Operand, class Out>
void array_arith(In in, int from, int to, char op, Operand operand, Out out) {
    array_copy(in, out);
    for (int c = from; c <= to; ++c) {
        const double x = in(c);
        const double y = operand(c);
        float& o = out(c);
        if (op == '+') o = static_cast<float>(single(x + y));
        else if (op == '-') o = static_cast<float>(single(x - y));
        else if (op == '*') o = static_cast<float>(single(x * y));
        else if (op == '/') o = y == 0 ? 0.0f : static_cast<float>(single(x / y));
    }
}

// A copy of the array with cells from..to set to v.
template <class In, class Out>
void array_fill(In in, int from, int to, float v, Out out) {
    for (int c = 1; c <= kArrayNewest; ++c) out(c) = c >= from && c <= to ? v : in(c);
}

// Each cell of from..to as a percentage of the range's span, cut (not
// rounded) to two decimals; a flat range gives -1. Cells outside the range
// are not written; an empty range writes nothing.
template <class In, class Out>
void array_rank(In in, int from, int to, Out out) {
    if (from > to) return;
    double lo = in(from), hi = lo;
    for (int c = from; c <= to; ++c) {
        const double v = in(c);
        hi = std::max(hi, v);
        lo = std::min(lo, v);
    }
    for (int c = from; c <= to; ++c) {
        const double v = in(c);
        out(c) = hi == lo ? -1.0f : static_cast<float>(single(std::floor((v - lo) / (hi - lo) * 10000) / 100));
    }
}

// The array moved n >= 0 cells towards the newer end (`right`: cell c + n
// takes cell c, cells 1..n take `fill`) or the older end (cell c - n takes
// cell c, cells 251 - n..250 take `fill`).
template <class In, class Out>
void array_shift(In in, bool right, int n, float fill, Out out) {
    if (right) {
        for (int c = kArrayNewest; c >= 1; --c)
            if (c + n <= kArrayNewest) out(c + n) = in(c);
        for (int c = 1; c <= n; ++c) out(c) = fill;
    } else {
        for (int c = 1; c <= kArrayNewest; ++c)
            if (c - n > 0) out(c - n) = in(c);
        for (int c = kArrayNewest + 1 - n; c <= kArrayNewest; ++c) out(c) = fill;
    }
}

struct CrossCodes {
    float golden = 0, death = 0, above = 0, below = 0;
};

// For cells 1..250, comparing a with b at c - 1 and c (strictly): a golden
// cross, a death cross, a above b, a below b; a cell where they are equal and
// do not cross is not written.
template <class InA, class InB, class Out>
void array_cross(InA a, InB b, const CrossCodes& codes, Out out) {
    for (int c = 1; c <= kArrayNewest; ++c) {
        const float ac = a(c), bc = b(c);
        const float ap = a(c - 1), bp = b(c - 1);
        float& o = out(c);
        if (ac > bc && ap < bp) o = codes.golden;
        else if (ac < bc && ap > bp) o = codes.death;
        else if (ac > bc) o = codes.above;
        else if (ac < bc) o = codes.below;
    }
}

// Exchange sort of the result cells from..to (copied from the source first),
// descending or ascending; equal values never swap. `swapped(i, j)` follows
// every exchange (to carry positions along). The sorted run then moves down
// to start at cell 1, calling `placed(j)` after cell j - from + 1 took cell j.
template <class In, class Out, class Swapped, class Placed>
void array_sort(In in, int from, int to, bool descending, Out out, Swapped swapped, Placed placed) {
    for (int c = from; c <= to; ++c) out(c) = in(c);
    for (int i = from; i < to; ++i) {
        for (int j = i + 1; j <= to; ++j) {
            float& x = out(i);
            float& y = out(j);
            if (descending ? x < y : x > y) {
                std::swap(x, y);
                swapped(i, j);
            }
        }
    }
    for (int j = from; j <= to; ++j) {
        out(j - from + 1) = out(j);
        placed(j);
    }
}

// 盤整區塊 over the highs and lows of bars 0..250 (250 the newest): for each
// bar e of the newest d + 1 as the newest bar of a core, the bars back within
// its range (a bar is inside when its high is above e's low and its low below
// e's high), up to two bars in a row outside it; a core of at least 8 inside
// bars whose three highest highs and lowest lows (its first two outsiders
// left out) lie close is a box from its third-highest high to its
// third-lowest low. The box runs forward until a bar lies wholly above or
// below it; it is reported (distance, width, upper, lower in four cells of
// `result` from cell 1, after cells 1..250 were set to -1) when it reaches the
// newest d bars and is at least w bars wide, and the search goes on before
// the core. A walk back beyond 50 positions or 30 outsiders, past bar 0, or a
// report beyond `result` ends the search with what was found.
void find_consolidation_blocks(std::span<const float> high, std::span<const float> low, int d, int w,
                               std::span<float> result);

}  // namespace ind
