// Max and Min of variables (096, 097), Abs and the math functions of one
// variable (098, 130-137), 輸入方塊 (124) and 目前時間 (138), registered by
// add_math_values (value_table.h).

#include <cmath>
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

constexpr double kMaxStart = -100000000;
constexpr double kMinStart = 100000000;
constexpr float kNoAnswer = -99999;

// Items of two characters: "00".."30" a numeric variable, anything else the
// next custom variable of the "[" list ("name#" pieces).
template <bool is_max>
float extreme_value(EvalContext& cx, std::string_view token) {
    const std::string fixed = fixed_part(token);
    std::string items;
    std::vector<std::string> names;
    if (fixed.size() == token.size()) {
        items = common::trim(script::read_field(token, script::field::variable_list));
    } else {
        items = script::read_field(fixed, script::field::params);
        names = split_hash_params(name_list(token));
        if (names.size() > static_cast<std::size_t>(kMaxNames))
            throw EvalError(EvalError::subscript, "自訂變數超過 255 個");
    }
    double best = is_max ? kMaxStart : kMinStart;
    std::size_t next_name = 0;
    const std::size_t n = common::char_count(items);
    for (std::size_t i = 1; i <= n; i += 2) {
        const std::string item = common::mid_chars(items, i, 2);
        double v = 0;
        if (common::is_numeric(item)) {
            v = scalar_by_index(cx.st, common::val(item));
        } else {
            v = next_name < names.size() ? cx.st.custom.find_custom_slot(names[next_name]) : 0.0f;
            ++next_name;
        }
        if (is_max ? v > best : v < best) best = v;
    }
    return static_cast<float>(best);
}

// The operand: a variable code "100".."130" (in the variable field), or a
// custom variable "name#" (in the custom_name field).
double operand(const EvalState& st, std::string_view token) {
    const script::Token t(token);
    const std::string field = common::trim_right(t[script::field::custom_name]);
    if (common::is_numeric(field)) return scalar_by_index(st, common::val(t[script::field::variable]) - 100);
    return st.custom.find_custom_slot(field);
}

float to_single(double v) {
    if (std::isnan(v)) throw EvalError(EvalError::invalid_call, "函數結果無效");
    return static_cast<float>(common::single(v));
}

template <int code>
float math_value(EvalContext& cx, std::string_view token) {
    const double x = operand(cx.st, token);
    switch (code) {
    case 98: return to_single(std::fabs(x));
    case 130:
        if (x < 0) throw EvalError(EvalError::invalid_call, "Sqr 的參數小於 0");
        return to_single(std::sqrt(x));
    case 131: return x > 0 ? 1.0f : x < 0 ? -1.0f : 0.0f;
    case 132: {
        const double r = std::exp(x);
        if (std::isinf(r)) throw EvalError(EvalError::overflow, "Exp 溢位");
        return to_single(r);
    }
    case 133:
        if (x <= 0) throw EvalError(EvalError::invalid_call, "Log 的參數不大於 0");
        return to_single(std::log(x));
    case 134: return to_single(std::sin(x));
    case 135: return to_single(std::cos(x));
    case 136: return to_single(std::tan(x));
    default: return to_single(std::atan(x));
    }
}

// 輸入方塊: the prompt (short_text). Each prompt is asked once per run
// and its answer reused for every stock; a cancel or an answer that is no
// number gives -99999.
float input_value(EvalContext& cx, std::string_view token) {
    const std::string prompt = script::read_field(token, script::field::short_text);
    const auto known = cx.st.input_answers.find(prompt);
    if (known != cx.st.input_answers.end()) return known->second;
    std::optional<std::string> answer;
    if (cx.svc.input != nullptr) answer = cx.svc.input->ask(prompt);
    const float v =
        answer && common::is_numeric(*answer) ? static_cast<float>(common::single(common::val(*answer))) : kNoAnswer;
    cx.st.input_answers.emplace(prompt, v);
    return v;
}

// 目前時間: a part of the clock's date and time by the clock option.
float clock_value(EvalContext&, std::string_view token) {
    const platform::LocalDateTime now = platform::clock().now();
    const common::Date d{now.year(), now.month(), now.day()};
    switch (to_integer(common::val(script::read_field(token, script::field::clock_option)))) {
    case 0: return static_cast<float>(d.year);
    case 1: return static_cast<float>(d.year % 100);
    case 2: return static_cast<float>(d.year - common::kRocYearOffset);
    case 3: return static_cast<float>((d.month + 2) / 3);
    case 4: return static_cast<float>(d.month);
    case 5: return static_cast<float>((common::weekday(d) + 5) % 7 + 1);  // Monday 1 .. Sunday 7
    case 6: return static_cast<float>(d.day);
    case 7: return static_cast<float>(now.hour());
    case 8: return static_cast<float>(now.minute());
    case 9: return static_cast<float>(now.second());
    case 10: return static_cast<float>(common::week_of_year(d));
    case 11: return static_cast<float>(common::day_serial(d) - common::day_serial({d.year, 1, 1}) + 1);
    default: return 0;
    }
}

}  // namespace

void add_math_values(ValueTable& t) {
    t.add(96, extreme_value<true>);
    t.add(97, extreme_value<false>);
    t.add(98, math_value<98>);
    t.add(130, math_value<130>);
    t.add(131, math_value<131>);
    t.add(132, math_value<132>);
    t.add(133, math_value<133>);
    t.add(134, math_value<134>);
    t.add(135, math_value<135>);
    t.add(136, math_value<136>);
    t.add(137, math_value<137>);
    t.add(124, input_value);
    t.add(138, clock_value);
}

}  // namespace strategy::eval
