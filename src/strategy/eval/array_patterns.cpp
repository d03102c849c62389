// The array functions that look for patterns and write their findings into
// arr_result: the cross state of two arrays (198), the divergence of a price
// array from an indicator array (199), the swing lows and highs of an array
// (200) and the consolidation blocks of a period's bars (202), registered by
// add_array_patterns (value_table.h). Each returns 0. Fields follow the rules
// of arrays.h; the codes that 198 and 199 write are the program's own.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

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
    const int a = array_field(token, 4), b = array_field(token, 6);
    const float golden = static_cast<float>(cell_field(st, token, 8, 4));
    const float death = static_cast<float>(cell_field(st, token, 12, 4));
    const float above = static_cast<float>(cell_field(st, token, 16, 4));
    const float below = static_cast<float>(cell_field(st, token, 20, 4));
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
    const int p = array_field(token, 4), ind = array_field(token, 6);
    const int from = cell_field(st, token, 8, 4), to = cell_field(st, token, 12, 4);
    const float top = static_cast<float>(cell_field(st, token, 16, 4));
    const float bottom = static_cast<float>(cell_field(st, token, 20, 4));
    const float none = static_cast<float>(cell_field(st, token, 24, 4));
    const int n = cell_field(st, token, 28, 4);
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
    const int a = array_field(token, 4), b = array_field(token, 6);
    const int from = cell_field(st, token, 8), to = cell_field(st, token, 11);
    const int n = cell_field(st, token, 14);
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
        for (int c = 1; c <= kNewest; ++c) array_cell(st, b, c) = static_cast<float>(st.arr_index[static_cast<std::size_t>(c)]);
    return 0;
}

// The search of the consolidation blocks ends at the first of these.
struct SearchEnd {};

constexpr int kMaxWalk = 50;      // positions a core may reach back
constexpr int kMaxOutsiders = 30;  // bars outside the core's range that it may record

// 盤整區塊 over the high and low columns of period p (D..N): for each bar e of
// the newest d + 1 as the newest bar of a core, the bars back within its
// range; a core of at least 8 such bars whose three highest highs and lowest
// lows lie close is a box from its third-highest high to its third-lowest
// low, reported (distance, width, upper, lower in four cells from cell 1)
// when it reaches the newest d bars and is at least w bars wide. A walk back
// beyond 50 positions or 30 outsiders, past position 0, or a period outside
// D..N ends the search with what was found.
void find_consolidation(EvalState& st, const BarStore& bars, int p, int d, int w) {
    for (int c = 1; c <= kNewest; ++c) st.arr_result[static_cast<std::size_t>(c)] = -1;
    if (p < 4 || p > 14) return;
    const std::span<const float> high = bars.column(p - 4, col::high), low = bars.column(p - 4, col::low);
    const auto bar = [&](int i) {
        if (i < 0 || i > kNewest) throw SearchEnd{};
        return std::pair{high[static_cast<std::size_t>(i)], low[static_cast<std::size_t>(i)]};
    };
    int found = 0;
    try {
        for (int e = kNewest; e >= kNewest - d; --e) {
            // The core: bars back from e within bar e's range, up to two bars in a row outside it.
            const auto [hi1, lo1] = bar(e);
            std::vector<int> q;
            int pos = 1;
            for (;;) {
                if (++pos > kMaxWalk) throw SearchEnd{};
                const auto [h, l] = bar(e - pos + 1);
                if ((h > lo1 || l > lo1) && (h < hi1 || l < hi1)) continue;
                const bool follows = !q.empty() && q.back() == pos - 1;
                if (static_cast<int>(q.size()) >= kMaxOutsiders) throw SearchEnd{};
                q.push_back(pos);
                if (follows) break;
            }
            const int len = pos - 2;
            const int g = len - static_cast<int>(std::count_if(q.begin(), q.end(), [&](int x) { return x <= len; }));
            if (g < 8) continue;

            // The three highest highs and lowest lows of the core, its first two outsiders left out.
            std::vector<float> highs, lows;
            for (int j = 1; j <= len; ++j) {
                if (j == q[0] || j == q[1]) continue;
                const auto [h, l] = bar(e - j + 1);
                highs.push_back(h);
                lows.push_back(l);
            }
            std::partial_sort(highs.begin(), highs.begin() + 3, highs.end(), std::greater<>());
            std::partial_sort(lows.begin(), lows.begin() + 3, lows.end());
            const float h1 = highs[0], h2 = highs[1], h3 = highs[2];
            const float l1 = lows[0], l2 = lows[1], l3 = lows[2];
            const bool tight = static_cast<float>(h2 - l2) <= static_cast<float>(l2 * 0.0075 * (g + 1)) &&
                               static_cast<float>(h1 - l1) <= static_cast<float>(l1 * 0.1);
            if (!tight) continue;

            // The box runs forward until a bar lies wholly above or below it.
            int o = kNewest;
            for (int k = e + 1; k <= kNewest; ++k) {
                const auto [h, l] = bar(k);
                if ((h >= h3 && l >= h3) || (h <= l3 && l <= l3)) {
                    o = k - 1;
                    break;
                }
            }
            if (o >= kNewest - d && (o - e + 1) + len >= w) {
                const int r = 4 * ++found;
                if (r > kArrayResult - 1) throw SearchEnd{};
                st.arr_result[static_cast<std::size_t>(r - 3)] = static_cast<float>(kNewest - o);
                st.arr_result[static_cast<std::size_t>(r - 2)] = static_cast<float>(o - e + len);
                st.arr_result[static_cast<std::size_t>(r - 1)] = h3;
                st.arr_result[static_cast<std::size_t>(r)] = l3;
            }
            e -= len;
            if (e < kNewest - (d + w + 15)) break;
        }
    } catch (const SearchEnd&) {
    }
}

float consolidation_value(EvalContext& cx, std::string_view token) {
    const int p = static_cast<unsigned char>(token_field(token, 5, 1).c_str()[0]) - 64;
    find_consolidation(cx.st, cx.bars, p, cell_field(cx.st, token, 6), cell_field(cx.st, token, 9));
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
