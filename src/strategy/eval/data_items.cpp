// Literal, variable and data-item values: the number literal, the truth
// constants, Int and Round
// of a variable, a column of the bars at an offset in a period, and the chip
// items of the chip stores.

#include "strategy/eval/data_items.h"

#include <cmath>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/frame.h"
#include "strategy/program/token.h"

namespace strategy::eval {

namespace {

// The number literal, read as a Single; a text that is no number fails.
float number_value(EvalContext&, std::string_view token) {
    const std::string text = script::read_field(token, script::field::number);
    if (!common::is_numeric(text)) throw EvalError(EvalError::type_mismatch, "型態不符: 數字欄不是數字");
    return static_cast<float>(common::single(common::val(text)));
}

// The numeric variable of a three-digit number 100..130.
float scalar_by_number(const EvalState& st, std::string_view digits) {
    const double number = common::val(digits);
    if (!(number >= 100 && number < 100 + kScalarSlots)) throw EvalError(EvalError::subscript, "變數編號超出範圍");
    return st.scalar_vals[static_cast<std::size_t>(number) - 100];
}

float int_value(EvalContext& cx, std::string_view token) {
    const script::Token t(token);
    const std::string ref = t[script::field::custom_name];
    const double v = common::is_numeric(ref) ? scalar_by_number(cx.st, t[script::field::variable])
                                             : cx.st.custom.find_custom_slot(ref);
    return static_cast<float>(std::floor(v));
}

float round_value(EvalContext& cx, std::string_view token) {
    const script::Token t(token);
    const std::string number = t[script::field::variable];
    const double v = common::is_numeric(number) ? scalar_by_number(cx.st, number)
                                                : cx.st.custom.find_custom_slot(t[script::field::round_name]);
    const std::string digits = t[script::field::decimals];
    if (digits.size() != 1 || digits[0] < '0' || digits[0] > '9')
        throw EvalError(EvalError::type_mismatch, "型態不符: 小數位數不是數字");
    const double scale = std::pow(10.0, digits[0] - '0');
    const auto whole = common::to_int32(common::val(common::format_number(v * scale, "#####0")));
    if (!whole) throw EvalError(EvalError::overflow, "溢位: 超出長整數範圍");
    return static_cast<float>(common::single(*whole / scale));
}

// Prices, change and volume of the letter's series (031-037).
template <int Column>
float bar_column(EvalContext& cx, std::string_view token) {
    const Frame f = open_data_item_frame(cx.st, token);
    const PeriodSeries s = cx.bars.series(f.p);
    if (f.no_data) return 0.0f;
    switch (Column) {
    case col::open: return read_position(s.open, f.k);
    case col::high: return read_position(s.high, f.k);
    case col::low: return read_position(s.low, f.k);
    case col::close: return read_position(s.close, f.k);
    default: return read_position(s.volume, f.k);
    }
}

float change_value(EvalContext& cx, std::string_view token) {
    const Frame f = open_data_item_frame(cx.st, token);
    const PeriodSeries s = cx.bars.series(f.p);
    if (f.no_data) return 0.0f;
    return static_cast<float>(common::single(double(read_position(s.close, f.k)) - read_position(s.close, f.k + 1)));
}

float change_rate_value(EvalContext& cx, std::string_view token) {
    const Frame f = open_data_item_frame(cx.st, token);
    const PeriodSeries s = cx.bars.series(f.p);
    if (f.no_data) return -1.0f;
    const double c1 = read_position(s.close, f.k), c0 = read_position(s.close, f.k + 1);
    return c0 > 0 ? static_cast<float>(common::single((c1 - c0) / c0 * 100)) : -1.0f;
}

// A chip column of the store the letter names (A..C); 0 for any other letter.
template <int Column>
float chip_by_letter(EvalContext& cx, std::string_view token) {
    const Frame f = open_frame(cx.st, token);
    if (f.no_data || f.p < 1 || f.p > 3) return 0.0f;
    return read_position(cx.bars.chip_column(f.p - 1, Column), f.k);
}

// A chip column of the day chip store; the token carries no letter.
template <int Column>
float day_chip(EvalContext& cx, std::string_view token) {
    const Frame f = open_frame(cx.st, token);
    if (f.no_data) return 0.0f;
    return read_position(cx.bars.chip_column(0, Column), f.k);
}

// The day's limit state is `Code`: 1, else 0.
template <int Code>
float limit_state(EvalContext& cx, std::string_view token) {
    return day_chip<chip::limit>(cx, token) == static_cast<float>(Code) ? 1.0f : 0.0f;
}

float inst_range_value(EvalContext& cx, std::string_view token) {
    const script::Token t(token);
    const int column = t[script::field::investor] == "外資" ? chip::f_diff : chip::t_diff;
    const std::string field = t[script::field::investor_days];
    int days = 1;
    if (common::is_numeric(field)) days = to_integer(common::val(field));
    else if (!field.empty() && field[0] == 'V') days = to_integer(scalar_by_letter(cx.st, field.back()));
    return static_cast<float>(inst_range_sum(cx.bars, column, days));
}

}  // namespace

double inst_range_sum(const BarStore& bars, int column, int days) {
    if (days > bars.chip_count(0)) return 0;
    const std::span<const float> v = bars.chip_column(0, column);
    double sum = 0;
    for (int pos = kPositions - days; pos <= kNewest; ++pos)
        sum = common::round_even(sum + v[static_cast<std::size_t>(pos)]);
    return sum;
}

void add_data_items(ValueTable& t) {
    t.add(script::code::number, number_value);
    t.add(26, [](EvalContext&, std::string_view) { return 1.0f; });
    t.add(27, [](EvalContext&, std::string_view) { return 0.0f; });
    t.add(28, int_value);
    t.add(29, round_value);
    t.add(31, bar_column<col::open>);
    t.add(32, bar_column<col::high>);
    t.add(33, bar_column<col::low>);
    t.add(34, bar_column<col::close>);
    t.add(35, change_value);
    t.add(36, change_rate_value);
    t.add(37, bar_column<col::volume>);
    t.add(38, chip_by_letter<chip::amount>);
    t.add(39, day_chip<chip::in_qty>);
    t.add(40, day_chip<chip::out_qty>);
    t.add(41, day_chip<chip::margin>);
    t.add(42, day_chip<chip::short_sale>);
    t.add(43, day_chip<chip::day_trade>);
    t.add(44, day_chip<chip::per>);
    t.add(45, day_chip<chip::turnover>);
    t.add(46, chip_by_letter<chip::f_diff>);
    t.add(47, chip_by_letter<chip::t_diff>);
    t.add(48, chip_by_letter<chip::s_diff>);
    t.add(49, day_chip<chip::f_total>);
    t.add(50, day_chip<chip::f_rate>);
    t.add(51, chip_by_letter<chip::f_baln>);
    t.add(52, chip_by_letter<chip::t_baln>);
    t.add(53, chip_by_letter<chip::s_baln>);
    t.add(54, inst_range_value);
    t.add(55, limit_state<4>);
    t.add(56, limit_state<5>);
    t.add(57, limit_state<1>);
    t.add(58, limit_state<2>);
}

}  // namespace strategy::eval
