// The array functions that transform one script array cell by cell into
// arr_result: sort (192), arithmetic (193), range sum (194), shift (195),
// rank (196), fill (197), moving mean (261), EMA (263) and standard deviation
// (264), registered by add_array_transforms (value_table.h). Fields follow
// the rules of arrays.h. Every function returns 0 except the range sum,
// which returns the sum and leaves arr_result alone.
//
// The moving statistics end at their first arithmetic failure (a mean of
// length 0, a deviation of length 1, a result beyond a Single) and return 0,
// leaving the cells not yet written as they were; the other functions let a
// cell outside the store end the evaluation.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "common/numbers.h"
#include "common/strings.h"
#include "indicators/array_ops.h"
#include "strategy/eval/arrays.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/frame.h"
#include "strategy/program/token.h"

namespace strategy::eval {

namespace {

// The fields "array, from, to" at characters 4..11 of most array tokens.
struct Range {
    int a, from, to;
};
Range range_fields(const EvalState& st, std::string_view token) {
    return {array_field(token, script::field::array), cell_field(st, token, script::field::range_first),
            cell_field(st, token, script::field::range_last)};
}

bool inside(const Range& r, int c) { return c >= r.from && c <= r.to; }

// 陣列排序: exchange sort of cells from..to; the run lands in result cells
// 1.. and the index array b receives the cells of origin at from..to.
float sort_value(EvalContext& cx, std::string_view token) {
    EvalState& st = cx.st;
    const int from = cell_field(st, token, script::field::sort_first),
              to = cell_field(st, token, script::field::sort_last);
    const int a = array_field(token, script::field::sort_array);
    const bool descending = script::read_field(token, script::field::sort_order) == "D";
    const std::string bf = common::trim(script::read_field(token, script::field::sort_places));
    const int b = bf.empty() ? 0 : array_field(token, script::field::sort_places);
    if (b > 0)
        for (int c = 1; c <= kNewest; ++c) st.arr_index[static_cast<std::size_t>(c)] = c;
    ind::array_sort(
        cell_of(st, a), from, to, descending, result_of(st),
        [&](int i, int j) {
            if (b > 0) std::swap(st.arr_index[static_cast<std::size_t>(i)], st.arr_index[static_cast<std::size_t>(j)]);
        },
        [&](int j) {
            if (b > 0) array_cell(st, b, j) = static_cast<float>(st.arr_index[static_cast<std::size_t>(j)]);
        });
    return 0;
}

// 陣列運算: cells from..to combined with a number ("N") or array b; "/" by 0 gives 0.
float arith_value(EvalContext& cx, std::string_view token) {
    EvalState& st = cx.st;
    const Range r = range_fields(st, token);
    const std::string op = script::read_field(token, script::field::arith_op);
    const bool number = script::read_field(token, script::field::operand_kind) == "N";
    const float n = number ? number_field(st, token, script::field::operand_number) : 0.0f;
    const int b = number ? 0 : array_field(token, script::field::operand_array);
    ind::array_arith(
        cell_of(st, r.a), r.from, r.to, op.empty() ? ' ' : op[0],
        [&](int c) -> double { return number ? n : array_cell(st, b, c); }, result_of(st));
    return 0;
}

float range_sum_value(EvalContext& cx, std::string_view token) {
    const Range r = range_fields(cx.st, token);
    double sum = 0;
    for (int c = r.from; c <= r.to; ++c) sum += array_cell(cx.st, r.a, c);
    return static_cast<float>(common::single(sum));
}

// 陣列平移: "R" lags the series by n bars, anything else leads it; the
// vacated cells take the fill value. A negative count names no shift.
float shift_value(EvalContext& cx, std::string_view token) {
    EvalState& st = cx.st;
    const int a = array_field(token, script::field::array);
    const bool right = script::read_field(token, script::field::shift_direction) == "R";
    const int n = cell_field(st, token, script::field::shift_distance);
    const float fill = number_field(st, token, script::field::shift_fill);
    if (n < 0) throw EvalError(EvalError::subscript, "平移數小於 0");
    ind::array_shift(cell_of(st, a), right, n, fill, result_of(st));
    return 0;
}

// 陣列位階: each cell's place in the range's span in percent, cut to two
// decimals; a flat range has no span and gives -1 in from..to.
float rank_value(EvalContext& cx, std::string_view token) {
    EvalState& st = cx.st;
    const Range r = range_fields(st, token);
    ind::array_rank(cell_of(st, r.a), r.from, r.to, result_of(st));
    return 0;
}

float fill_value(EvalContext& cx, std::string_view token) {
    EvalState& st = cx.st;
    const Range r = range_fields(st, token);
    const float v = number_field(st, token, script::field::array_value);
    ind::array_fill(cell_of(st, r.a), r.from, r.to, v, result_of(st));
    return 0;
}

double window_sum(const EvalState& st, int a, int from, int to) {
    double sum = 0;
    for (int j = from; j <= to; ++j) sum += st.arr_cells[static_cast<std::size_t>(a)][static_cast<std::size_t>(j)];
    return sum;
}

// The first cell of a window ending at a cell, from a length the program
// gives: a start before cell 0 (or none, from NaN) is cell 0.
int window_start(double x) {
    const double r = common::round_even(x);
    if (!(r >= 0)) return 0;
    return static_cast<int>(std::min(r, double(kNewest)));
}

// The loop of the moving statistics: cells 1..250 of arr_result take the
// statistic where `computed` says so and the array's cell elsewhere. A
// statistic that fails (nothing, or a value beyond a Single) ends the loop,
// leaving the cells after it as they were.
template <class Computed, class Statistic>
void moving_statistic(EvalState& st, int a, Computed computed, Statistic statistic) {
    for (int c = 1; c <= kNewest; ++c) {
        float& out = st.arr_result[static_cast<std::size_t>(c)];
        if (!computed(c)) {
            out = array_cell(st, a, c);
            continue;
        }
        const std::optional<double> v = statistic(c);
        const double s = v ? common::single(*v) : NAN;
        if (!std::isfinite(s)) return;
        out = static_cast<float>(s);
    }
}

// 陣列均值: the mean of the n cells ending at each cell of from..to, the
// window cut at cell 1 with the divisor kept.
float mean_value(EvalContext& cx, std::string_view token) {
    EvalState& st = cx.st;
    const Range r = range_fields(st, token);
    const double n = number_field(st, token, script::field::array_value);
    if (n < 0) return 0;
    moving_statistic(
        st, r.a, [&](int c) { return inside(r, c); },
        [&](int c) { return window_sum(st, r.a, std::max(window_start(c - n + 1), 1), c) / n; });
    return 0;
}

// 陣列EMA: each cell from its own seed (the mean of the n cells ending 19
// cells back) smoothed over the 19 cells up to it; the first n + 20 cells
// are copies.
float ema_value(EvalContext& cx, std::string_view token) {
    EvalState& st = cx.st;
    const Range r = range_fields(st, token);
    const float n = number_field(st, token, script::field::array_value);
    if (n <= 0) return 0;
    const double alpha = 2.0 / (static_cast<double>(n) + 1);
    moving_statistic(
        st, r.a, [&](int c) { return static_cast<float>(c) > n + 20.0f && inside(r, c); },
        [&](int c) {
            const int r0 = window_start(c - 19 - static_cast<double>(n) + 1);
            double seed = window_sum(st, r.a, r0, c - 19) / n;
            for (int j = c - 18; j <= c; ++j) seed = alpha * array_cell(st, r.a, j) + (1 - alpha) * seed;
            return seed;
        });
    return 0;
}

// 陣列標準差: the sample deviation of the n cells ending at each cell of
// from..to past cell n; length 1 ends the function at its first such cell.
float stdev_value(EvalContext& cx, std::string_view token) {
    EvalState& st = cx.st;
    const Range r = range_fields(st, token);
    const double n = number_field(st, token, script::field::array_value);
    if (n <= 0) return 0;
    moving_statistic(
        st, r.a, [&](int c) { return c > n && inside(r, c); },
        [&](int c) -> std::optional<double> {
            if (n == 1) return std::nullopt;
            const int s = window_start(c - n + 1);
            const double mean = window_sum(st, r.a, s, c) / n;
            double squares = 0;
            for (int j = s; j <= c; ++j) {
                const double d = array_cell(st, r.a, j) - mean;
                squares += d * d;
            }
            return std::sqrt(squares / (n - 1));
        });
    return 0;
}

}  // namespace

void add_array_transforms(ValueTable& t) {
    t.add(192, sort_value);
    t.add(193, arith_value);
    t.add(194, range_sum_value);
    t.add(195, shift_value);
    t.add(196, rank_value);
    t.add(197, fill_value);
    t.add(261, mean_value);
    t.add(263, ema_value);
    t.add(264, stdev_value);
}

}  // namespace strategy::eval
