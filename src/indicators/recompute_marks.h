#pragma once
// Mark rules of the screening-flag recomputation: from one stock's calculated
// indicators and its day and chip slots, the values of its wisescan row for
// the recomputed day. A column is either not written (its item is unchecked,
// its test failed for a column written only on a hit, or its calculation gave
// no result) and keeps its stored value, or written — possibly with an empty
// mark. Where two items write the same column the later one decides.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "indicators/recompute_calc.h"
#include "indicators/recompute_options.h"

namespace ind {

// The calculations of the checked items (nullopt: not checked or no result).
struct RcCalc {
    std::optional<RcKd> kd;
    std::optional<RcKdWeek> kd_week;
    std::optional<float> k15, k30, k60;
    std::optional<float> wr, rsi;
    std::optional<RcMacd> macd;
    std::optional<float> bias;
    int bias_pos = 0;  // rc_bias_pos flag
    std::optional<int32_t> hus;
    std::optional<std::string> ma_cross;
    std::optional<float> a10;  // 10-day average volume, today included
};

// Runs the calculations of the checked items, in the recomputation's order:
// daily KD, weekly KD, minute KD, W%R, RSI, MACD, BIAS, hostage volume; then
// the moving-average cross and the 10-day average volume.
RcCalc rc_calculate(const RcStock& s, const RcParams& p);

// One column value of a wisescan row.
using RcValue = std::variant<std::string, float, int32_t>;
struct RcCell {
    std::string_view column;
    RcValue value;
};

// The columns of one wisescan row that the recomputation writes; nullopt means
// not written.
struct RcRow {
    std::optional<std::string> kd_mark;
    std::optional<float> k, d, k0, d0;
    std::optional<std::string> kdw_mark;
    std::optional<float> k15, k30, k60;
    std::optional<std::string> macd_mark;
    std::optional<float> df, df0, md, md0, dsm, dsm0;
    std::optional<float> rsi, wr;
    std::optional<std::string> ma_cross_mark;
    std::optional<std::string> ts, ch, ts_big, ch_big, f_total_mark;
    std::optional<std::string> tsch_mark;
    std::optional<float> tsch_rate;
    std::optional<std::string> bias_mark;
    std::optional<float> bias;
    std::optional<std::string> big_qty_mark, small_qty_mark, withqty_mark, baln_mark;
    std::optional<int32_t> hus;

    // The written columns by their wisescan names.
    std::vector<RcCell> cells() const;
    bool empty() const { return cells().empty(); }
};

// Margin, short and foreign-holding marks over slots 50..150 (computed once
// for the six items that use them). nullopt when the stock lacks those days.
struct RcHlMarks {
    std::string ts, ch, ts_big, ch_big, foreign;
};
std::optional<RcHlMarks> rc_hl_marks(const RcStock& s, const RcParams& p);

// The mark rules of the checked items, in the recomputation's write order.
RcRow rc_apply_marks(const RcStock& s, const RcCalc& c, const RcParams& p);

// rc_calculate followed by rc_apply_marks.
RcRow rc_recompute(const RcStock& s, const RcParams& p);

}  // namespace ind
