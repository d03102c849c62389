// The array functions that look for patterns and write their findings into
// arr_result: the cross state of two arrays (198), the divergence of a price
// array from an indicator array (199), the swing lows and highs of an array
// (200) and the consolidation blocks of a period's bars (202), registered by
// add_array_patterns (value_table.h). Each returns 0. Fields follow the rules
// of arrays.h; the codes that 198 and 199 write are the program's own.

#include <algorithm>
#include <utility>

#include "indicators/array_ops.h"
#include "strategy/eval/arrays.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/frame.h"
#include "strategy/program/token.h"

namespace strategy::eval {

namespace {

// 陣列交叉: per cell c = 1..250 against cell c - 1: golden / death cross,
// A above / below B; an equal pair leaves the cell as it was.
float cross_value(EvalContext& cx, std::string_view token) {
    EvalState& st = cx.st;
    const int a = array_field(token, script::field::array), b = array_field(token, script::field::second_array);
    const float golden = static_cast<float>(cell_field(st, token, script::field::cross_up));
    const float death = static_cast<float>(cell_field(st, token, script::field::cross_down));
    const float above = static_cast<float>(cell_field(st, token, script::field::cross_above));
    const float below = static_cast<float>(cell_field(st, token, script::field::cross_below));
    ind::array_cross(cell_of(st, a), cell_of(st, b), {golden, death, above, below}, result_of(st));
    return 0;
}

// Whether cell k of array p is a swing high (or low) among cells
// max(k - n, 1) .. k + n.
bool swing(EvalState& st, int p, int k, int n, bool high) {
    const float v = array_cell(st, p, k);
    for (int l = std::max(k - n, 1); l <= k + n; ++l) {
        const float x = array_cell(st, p, l);
        if (high ? x > v : x < v) return false;
    }
    return true;
}

// 陣列背離: for each cell from `to` down to `from`, the nearest swing high and
// swing low of P before it (each the first met, searched from n cells back);
// a higher price with a lower indicator than at the high is a top
// divergence, a lower price with a higher indicator than at the low a bottom
// one. Where both hold, the one met later stays.
float divergence_value(EvalContext& cx, std::string_view token) {
    EvalState& st = cx.st;
    const int p = array_field(token, script::field::array), ind = array_field(token, script::field::second_array);
    const int from = cell_field(st, token, script::field::divergence_first),
              to = cell_field(st, token, script::field::divergence_last);
    const float top = static_cast<float>(cell_field(st, token, script::field::top_code));
    const float bottom = static_cast<float>(cell_field(st, token, script::field::bottom_code));
    const float none = static_cast<float>(cell_field(st, token, script::field::neither_code));
    const int n = cell_field(st, token, script::field::swing_width);
    for (int c = 1; c <= kNewest; ++c) st.arr_result[static_cast<std::size_t>(c)] = none;
    for (int i = to; i >= from; --i) {
        bool high_met = false, low_met = false;
        const float pi = array_cell(st, p, i), ii = array_cell(st, ind, i);
        for (int k = std::max(i - n, 1); k >= n && !(high_met && low_met); --k) {
            if (!high_met && swing(st, p, k, n, true)) {
                high_met = true;
                if (array_cell(st, p, k) < pi && array_cell(st, ind, k) > ii) result_cell(st, i) = top;
            }
            if (!low_met && swing(st, p, k, n, false)) {
                low_met = true;
                if (array_cell(st, p, k) > pi && array_cell(st, ind, k) < ii) result_cell(st, i) = bottom;
            }
        }
    }
    return 0;
}

// 陣列高低點: the swing lows (result cells 1..100) and highs (101..) of cells
// to - 1 down to from + n, newest first, -1 where none; a candidate must
// stand strictly beyond its left neighbours and at least level with its right
// ones (cell 250 is never a neighbour). The index array b receives the cells.
float highs_lows_value(EvalContext& cx, std::string_view token) {
    EvalState& st = cx.st;
    const int a = array_field(token, script::field::array), b = array_field(token, script::field::second_array);
    const int from = cell_field(st, token, script::field::turn_first),
              to = cell_field(st, token, script::field::turn_last);
    const int n = cell_field(st, token, script::field::turn_width);
    constexpr int kMaxLows = 100;
    for (int c = 1; c <= kNewest; ++c) {
        st.arr_result[static_cast<std::size_t>(c)] = -1;
        st.arr_index[static_cast<std::size_t>(c)] = -1;
    }
    int lows = 0, highs = kMaxLows;
    for (int i = to - 1; i >= from + n; --i) {
        const float v = array_cell(st, a, i);
        bool low = true, high = true;
        for (int m = std::max(i - n, 1); m <= std::min(i + n, kNewest - 1); ++m) {
            if (m == i) continue;
            const float x = array_cell(st, a, m);
            if (m < i ? !(x > v) : !(x >= v)) low = false;
            if (m < i ? !(x < v) : !(x <= v)) high = false;
        }
        if (low && ++lows <= kMaxLows) {
            result_cell(st, lows) = v;
            st.arr_index[static_cast<std::size_t>(lows)] = i;
        }
        if (high) {
            result_cell(st, ++highs) = v;
            st.arr_index[static_cast<std::size_t>(highs)] = i;
        }
    }
    if (b > 0)
        for (int c = 1; c <= kNewest; ++c)
            array_cell(st, b, c) = static_cast<float>(st.arr_index[static_cast<std::size_t>(c)]);
    return 0;
}

// 盤整區塊 over the high and low columns of period p (D..N); a period
// outside D..N finds nothing.
void find_consolidation(EvalState& st, const BarStore& bars, int p, int d, int w) {
    if (p < 4 || p > 14) {
        for (int c = 1; c <= kNewest; ++c) st.arr_result[static_cast<std::size_t>(c)] = -1;
        return;
    }
    ind::find_consolidation_blocks(bars.column(p - 4, col::high), bars.column(p - 4, col::low), d, w, st.arr_result);
}

float consolidation_value(EvalContext& cx, std::string_view token) {
    const int p = static_cast<unsigned char>(script::read_field(token, script::field::period).c_str()[0]) - 64;
    find_consolidation(cx.st, cx.bars, p, cell_field(cx.st, token, script::field::block_distance),
                       cell_field(cx.st, token, script::field::block_width));
    return 0;
}

}  // namespace

void add_array_patterns(ValueTable& t) {
    t.add(198, cross_value);
    t.add(199, divergence_value);
    t.add(200, highs_lows_value);
    t.add(202, consolidation_value);
}

}  // namespace strategy::eval
