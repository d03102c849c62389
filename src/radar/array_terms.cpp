#include "radar/array_terms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "common/numbers.h"
#include "common/strings.h"
#include "indicators/array_ops.h"
#include "radar/library.h"
#include "radar/terms.h"
#include "script/code_table.h"

namespace radar {

namespace {

namespace F = script::field;

constexpr int kLastPlace = kArrayPlaces - 1;  // 251

std::string field(const std::string& token, const script::FieldSpec& f) {
    return common::trim(script::read_field(token, f));
}

std::optional<double> number(const std::string& text) {
    if (text.empty() || !common::is_numeric(text)) return std::nullopt;
    return common::val(text);
}

// A place, count or code field; above 900 a variable, rounded.
std::optional<int> place_field(const RunState& s, const std::string& token, const script::FieldSpec& f) {
    const auto v = number(field(token, f));
    if (!v) return std::nullopt;
    double x = *v;
    if (x > 900) {
        if (x >= 901 + kVariables || x != std::floor(x)) return std::nullopt;
        x = common::round_even(s.variable(static_cast<int>(x) - 901));
    }
    if (!(std::fabs(x) <= 1e9)) return std::nullopt;  // NaN too
    return static_cast<int>(x);
}

// A ten-character value field; above 9,999,900 a variable, unrounded.
std::optional<float> value_field(const RunState& s, const std::string& token, const script::FieldSpec& f) {
    const auto v = number(field(token, f));
    if (!v) return std::nullopt;
    const float x = static_cast<float>(*v);
    if (x > 9999900.0f) {
        if (!(x < 9999901.0f + kVariables)) return std::nullopt;  // checked before the cast
        const int k = static_cast<int>(x) - 9999901;
        if (k < 0) return std::nullopt;
        return s.variable(k);
    }
    return x;
}

// An array number field of two digits, 0..10.
std::optional<int> array_field(const std::string& token, const script::FieldSpec& f) {
    const auto v = number(field(token, f));
    if (!v || *v < 0 || *v > kArrays || *v != std::floor(*v)) return std::nullopt;
    return static_cast<int>(*v);
}

bool valid_place(int p) { return p >= 0 && p <= kLastPlace; }
// A range is usable when it is empty or lies inside the arrays.
bool valid_range(int from, int to) { return from > to || (valid_place(from) && valid_place(to)); }

auto cells(RunState& s, int a) {
    return [&s, a](int c) -> float { return s.array_cell(c, a); };
}
auto result(RunState& s) {
    return [&s](int c) -> float& { return s.arr_result[static_cast<std::size_t>(c)]; };
}

// Array, first and last place at characters 4-5, 6-8 and 9-11.
struct Range {
    int a = 0, from = 0, to = 0;
};
std::optional<Range> range_fields(const RunState& s, const std::string& token) {
    const auto a = array_field(token, F::array);
    const auto from = place_field(s, token, F::range_first), to = place_field(s, token, F::range_last);
    if (!a || !from || !to || !valid_range(*from, *to)) return std::nullopt;
    return Range{*a, *from, *to};
}

// 陣列值 (191).
float cell_value(RunState& s, const std::string& token) {
    const auto a = array_field(token, F::array);
    const auto p = place_field(s, token, F::cell);
    if (!a || !p || !valid_place(*p)) return 0;
    return s.array_cell(*p, *a);
}

// 陣列排序 (192): the sorted run lands at places 1..; the position array M
// receives, at each sorted place, how many bars ago its value stood.
float sort_array(RunState& s, const std::string& token) {
    const auto from = place_field(s, token, F::sort_first), to = place_field(s, token, F::sort_last);
    const auto a = array_field(token, F::sort_array);
    const bool descending = field(token, F::sort_order) == "D";
    const bool with_pos = !field(token, F::sort_places).empty();
    const auto m = with_pos ? array_field(token, F::sort_places) : std::optional<int>(0);
    if (!from || !to || !a || !m || !valid_range(*from, *to)) return 0;
    const int M = *m;
    if (M > 0)
        for (int p = 1; p <= kNewest; ++p) s.arr_pos[static_cast<std::size_t>(p)] = p;
    ind::array_sort(
        cells(s, *a), *from, *to, descending, result(s),
        [&](int i, int j) {
            if (M > 0) std::swap(s.arr_pos[static_cast<std::size_t>(i)], s.arr_pos[static_cast<std::size_t>(j)]);
        },
        [&](int j) {
            if (M > 0)
                s.array_cell(j - *from + 1, M) = static_cast<float>(kNewest - s.arr_pos[static_cast<std::size_t>(j)]);
        });
    return 0;
}

// 陣列運算 (193): operator at 12, operand kind at 13 ("N" a number at 14-23,
// else array M at 14-15).
float array_arith(RunState& s, const std::string& token) {
    const auto r = range_fields(s, token);
    if (!r) return 0;
    const std::string op = field(token, F::arith_op);
    const bool is_number = field(token, F::operand_kind) == "N";
    const auto n = is_number ? value_field(s, token, F::operand_number) : std::optional<float>(0.0f);
    const auto m = is_number ? std::optional<int>(0) : array_field(token, F::operand_array);
    if (!n || !m) return 0;
    ind::array_arith(
        cells(s, r->a), r->from, r->to, op.empty() ? ' ' : op[0],
        [&](int c) -> double { return is_number ? *n : s.array_cell(c, *m); }, result(s));
    return 0;
}

// 陣列區間加總 (194): a single-precision sum in place order.
float array_range_sum(RunState& s, const std::string& token) {
    const auto r = range_fields(s, token);
    if (!r) return 0;
    float sum = 0;
    for (int p = r->from; p <= r->to; ++p) sum += s.array_cell(p, r->a);
    return sum;
}

// 陣列平移 (195): direction at 6, distance at 7-9, fill value at 10-19.
float shift_array(RunState& s, const std::string& token) {
    const auto a = array_field(token, F::array);
    const auto n = place_field(s, token, F::shift_distance);
    const auto fill = value_field(s, token, F::shift_fill);
    if (!a || !n || !fill || *n < 0 || *n > kNewest) return 0;
    ind::array_shift(cells(s, *a), field(token, F::shift_direction) == "R", *n, *fill, result(s));
    return 0;
}

// 陣列位階 (196): a flat range gives -1.
float array_rank(RunState& s, const std::string& token) {
    const auto r = range_fields(s, token);
    if (r) ind::array_rank(cells(s, r->a), r->from, r->to, result(s));
    return 0;
}

// 陣列填值 (197): value at 12-21.
float fill_array(RunState& s, const std::string& token) {
    const auto r = range_fields(s, token);
    const auto v = value_field(s, token, F::array_value);
    if (r && v) ind::array_fill(cells(s, r->a), r->from, r->to, *v, result(s));
    return 0;
}

// 陣列交叉 (198): arrays at 4-5 and 6-7, the four codes at 8, 12, 16, 20.
float array_cross(RunState& s, const std::string& token) {
    const auto a = array_field(token, F::array), b = array_field(token, F::second_array);
    const auto up = place_field(s, token, F::cross_up), down = place_field(s, token, F::cross_down);
    const auto above = place_field(s, token, F::cross_above), below = place_field(s, token, F::cross_below);
    if (!a || !b || !up || !down || !above || !below) return 0;
    const ind::CrossCodes codes{static_cast<float>(*up), static_cast<float>(*down), static_cast<float>(*above),
                                static_cast<float>(*below)};
    ind::array_cross(cells(s, *a), cells(s, *b), codes, result(s));
    return 0;
}

// Whether no value of array a among places max(k - w, 1)..min(k + w, 250)
// lies beyond the value at k (above it for a peak, below it for a trough).
bool turning_point(RunState& s, int a, int k, int w, bool peak) {
    const float v = s.array_cell(k, a);
    for (int m = std::max(k - w, 1); m <= std::min(k + w, kNewest); ++m) {
        const float x = s.array_cell(m, a);
        if (peak ? x > v : x < v) return false;
    }
    return true;
}

// 陣列背離 (199): arrays A and B at 4-5 and 6-7, the gaps at 8-11 and 12-15,
// the codes for a peak, a trough and none at 16, 20 and 24. For each place j
// from 250 down to 5, the nearest candidate k from j - g1 back to j - g2 that
// is a peak of A (A higher at j, B lower) or a trough (A lower at j, B higher)
// marks j; a candidate that is both is tested as a peak first.
float array_divergence(RunState& s, const std::string& token) {
    const auto a = array_field(token, F::array), b = array_field(token, F::second_array);
    const auto g1 = place_field(s, token, F::gap_near), g2 = place_field(s, token, F::gap_far);
    const auto high = place_field(s, token, F::top_code), low = place_field(s, token, F::bottom_code);
    const auto none = place_field(s, token, F::neither_code);
    if (!a || !b || !g1 || !g2 || !high || !low || !none || *g1 < 0) return 0;
    for (int p = 1; p <= kNewest; ++p) s.arr_result[static_cast<std::size_t>(p)] = static_cast<float>(*none);
    for (int j = kNewest; j >= 5; --j) {
        const float aj = s.array_cell(j, *a), bj = s.array_cell(j, *b);
        for (int k = j - *g1; k >= std::max(j - *g2, 1); --k) {
            const float ak = s.array_cell(k, *a), bk = s.array_cell(k, *b);
            if (turning_point(s, *a, k, 4, true) && aj > ak && bj < bk) {
                s.arr_result[static_cast<std::size_t>(j)] = static_cast<float>(*high);
                break;
            }
            if (turning_point(s, *a, k, 4, false) && aj < ak && bj > bk) {
                s.arr_result[static_cast<std::size_t>(j)] = static_cast<float>(*low);
                break;
            }
        }
    }
    return 0;
}

// 陣列高低點 (200): array N at 4-5, the place array M at 6-7 ("00" none), the
// range s..e at 8-10 and 11-13, the half-width w at 14-16. Troughs go to
// places 1-100, peaks from 101 on, newest first, the value in arr_result and
// the place in arr_pos; -1 in places 1-250 without a point.
float array_highs_lows(RunState& s, const std::string& token) {
    const auto n = array_field(token, F::array), m = array_field(token, F::second_array);
    const auto lo = place_field(s, token, F::turn_first), hi = place_field(s, token, F::turn_last),
               w = place_field(s, token, F::turn_width);
    if (!n || !m || !lo || !hi || !w || *w < 0) return 0;
    auto& pos = s.arr_pos;
    for (int p = 1; p <= kNewest; ++p) {
        s.arr_result[static_cast<std::size_t>(p)] = -1;
        pos[static_cast<std::size_t>(p)] = -1;
    }
    constexpr int kTroughs = 100;
    int t = 0, h = kTroughs;
    for (int i = std::min(*hi - 1, kNewest); i >= std::max(*lo + *w, 1); --i) {
        const float v = s.array_cell(i, *n);
        if (turning_point(s, *n, i, *w, false) && (t == 0 || pos[static_cast<std::size_t>(t)] > i)) {
            if (++t <= kTroughs) {
                s.arr_result[static_cast<std::size_t>(t)] = v;
                pos[static_cast<std::size_t>(t)] = i;
            }
        }
        if (turning_point(s, *n, i, *w, true) && (h == kTroughs || pos[static_cast<std::size_t>(h)] > i) &&
            h + 1 < kResultPlaces) {
            ++h;
            s.arr_result[static_cast<std::size_t>(h)] = v;
            pos[static_cast<std::size_t>(h)] = i;
        }
    }
    if (*m >= 1)
        for (int p = 1; p <= kNewest; ++p) s.array_cell(p, *m) = static_cast<float>(pos[static_cast<std::size_t>(p)]);
    return 0;
}

// 盤整區塊 (202) over the daily bars: distance at 6-8, width at 9-11.
float find_consolidation(RunState& s, const std::string& token) {
    const auto d = place_field(s, token, F::block_distance), w = place_field(s, token, F::block_width);
    if (!d || !w) return 0;
    std::array<float, kPlaces> high{}, low{};
    for (int p = 0; p <= kNewest; ++p) {
        high[static_cast<std::size_t>(p)] = s.day_bars.at(p, 2);
        low[static_cast<std::size_t>(p)] = s.day_bars.at(p, 3);
    }
    ind::find_consolidation_blocks(high, low, *d, *w, s.arr_result);
    return 0;
}

}  // namespace

float eval_array_term(RunState& state, int code, const std::string& token) {
    switch (code) {
    case 190: load_data_array(state, period_number(script::Token(token).char_of(F::period)), token); return 0;
    case 191: return cell_value(state, token);
    case 192: return sort_array(state, token);
    case 193: return array_arith(state, token);
    case 194: return array_range_sum(state, token);
    case 195: return shift_array(state, token);
    case 196: return array_rank(state, token);
    case 197: return fill_array(state, token);
    case 198: return array_cross(state, token);
    case 199: return array_divergence(state, token);
    case 200: return array_highs_lows(state, token);
    case 201: sr_lines(state, token); return 0;
    case 202: return find_consolidation(state, token);
    default: return 0;
    }
}

}  // namespace radar
