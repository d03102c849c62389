// Rnd (189), the date and time of a bar (217, 218), the historical bar quote
// (256), the screening date (162) and the side results of the last range or
// rank scan (163, 165-168), registered by add_bar_values (value_table.h).

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/dates.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "platform/clock.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/frame.h"
#include "strategy/eval/value_table.h"
#include "strategy/program/token.h"

namespace strategy::eval {

namespace {

// A fresh generator seeded from the time of day at every call.
float random_value(EvalContext&, std::string_view) {
    const double seconds = platform::clock().now().seconds;
    std::mt19937 gen(static_cast<std::uint32_t>(std::llround(seconds * 1e6)));
    return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 0.0f))(gen);
}

// K線日期 / K線時間: column 0 or 6 of the bar; the chip stores carry only the date.
template <int column>
float bar_field_value(EvalContext& cx, std::string_view token) {
    const Frame f = open_data_item_frame(cx.st, token);
    if (f.no_data) return 0;
    if (f.p >= 1 && f.p <= 3) return read_position(cx.bars.chip_column(f.p - 1, chip::date), f.k);
    if (f.p < 4 || f.p > 14) throw EvalError(EvalError::subscript, "週期超出範圍");
    return read_position(cx.bars.column(f.p - 4, column), f.k);
}

// A date text read as a whole number ("0" is 0).
float whole_number(std::string_view text) {
    const auto v = common::is_numeric(text) ? common::to_int32(common::val(text)) : std::nullopt;
    if (!v) throw EvalError(EvalError::type_mismatch, "日期不是數字: " + std::string(text));
    return static_cast<float>(*v);
}

// 篩選日: the screening date_key as its date number (A70625 is 1070625).
float scan_date_value(EvalContext& cx, std::string_view) {
    if (const auto n = common::date_number_from_key(cx.st.scan_date)) return static_cast<float>(*n);
    return whole_number(cx.st.scan_date);
}

template <std::string EvalState::*text>
float side_date_value(EvalContext& cx, std::string_view) {
    return whole_number(cx.st.*text);
}

float second_value(EvalContext& cx, std::string_view) { return cx.st.range_second_val; }

// The field of kind f (1 open .. 5 volume, 6 change; any other -1) of the bar
// of period p that lies q distinct bar dates back from the newest bar and
// ends at time t; the newest bar itself is never matched. -1 when none.
float hist_bar_quote(const BarStore& bars, int q, int p, double t, int f) {
    if (p < 4 || p > 14) throw EvalError(EvalError::subscript, "週期超出範圍");
    if (q < 0) return -1;
    const int slot = p - 4;
    const auto date = bars.column(slot, col::date), time = bars.column(slot, col::time);
    float d = date[kNewest];
    int days = 0;
    for (int j = kNewest - 1; j >= 1; --j) {
        const auto at = static_cast<std::size_t>(j);
        if (date[at] != d) {
            ++days;
            d = date[at];
        }
        if (days > q) return -1;
        if (days == q && time[at] == t) {
            static constexpr int kColumns[] = {col::open, col::high, col::low, col::close, col::volume, col::change};
            return f >= 1 && f <= 6 ? bars.column(slot, kColumns[f - 1])[at] : -1.0f;
        }
    }
    return -1;
}

// 歷史K線行情: days back / period letter / bar time / field kind.
float hist_quote_value(EvalContext& cx, std::string_view token) {
    const auto p = slash_fields(script::read_field(token, script::field::params), 4);
    if (p[0].starts_with("#")) return -1;
    // The days back and the period letter read as the offset and letter of a data item.
    const Frame f = open_data_item_frame(cx.st, "000" + common::left_chars(p[0], 1) + common::left_chars(p[1], 1));
    if (f.no_data) return -1;
    const int kind = to_integer(common::val(common::left_chars(p[3], 1)));
    return hist_bar_quote(cx.bars, f.k, f.p, common::val(p[2]), kind);
}

}  // namespace

void add_bar_values(ValueTable& t) {
    t.add(189, random_value);
    t.add(217, bar_field_value<col::date>);
    t.add(218, bar_field_value<col::time>);
    t.add(256, hist_quote_value);
    t.add(162, scan_date_value);
    t.add(163, side_date_value<&EvalState::range_top_date>);
    t.add(165, second_value);
    t.add(166, side_date_value<&EvalState::range_second_date>);
    t.add(167, side_date_value<&EvalState::rank_hi_date>);
    t.add(168, side_date_value<&EvalState::rank_lo_date>);
}

}  // namespace strategy::eval
