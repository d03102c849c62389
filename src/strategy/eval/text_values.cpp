// The text functions over S1$..S10$ (224-232), the history of a variable
// (260), the direction of the last cross test (177) and the values that have
// no evaluation (206, 238, 239, 240), registered by add_text_values
// (value_table.h).
//
// A text function answers 0 and leaves its text in value_text; 260 of a
// text variable leaves "~" and the text there. The values without an
// evaluation answer 0 and say so once per run in the debug window.

#include <algorithm>
#include <string>
#include <vector>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "strategy/eval/eval_error.h"
#include "strategy/eval/frame.h"
#include "strategy/eval/value_table.h"
#include "strategy/program/token.h"

namespace strategy::eval {

namespace {

std::string& text_var(EvalState& st, double entry) {
    const auto i = common::to_int16(entry);
    if (!i || *i < 0 || *i >= static_cast<int>(st.str_vals.size()))
        throw EvalError(EvalError::subscript, "文字變數編號超出範圍");
    return st.str_vals[static_cast<std::size_t>(*i)];
}

double number_of(std::string_view text) {
    if (!common::is_numeric(text)) throw EvalError(EvalError::type_mismatch, "參數不是數字: " + std::string(text));
    return common::val(text);
}

// "S1$".."S9$" by the digit at `digit_pos` (0-based) of a text of `len`
// characters; anything else S10$.
std::string& named_text_var(EvalState& st, std::string_view name, std::size_t len, std::size_t digit_pos) {
    const int d = name.size() == len ? name[digit_pos] - '1' : -1;
    return st.str_vals[static_cast<std::size_t>(d >= 0 && d <= 8 ? d : 9)];
}

// A length or start: "V" and a letter the variable, else a number; rounded.
int count_param(const EvalState& st, std::string_view p) {
    if (!p.empty() && p[0] == 'V') return to_integer(scalar_by_letter(st, p.size() > 1 ? p[1] : '\0'));
    return to_integer(number_of(p));
}

std::vector<std::string> slash_params(std::string_view token) {
    return slash_fields(script::read_field(token, script::field::params), 3);
}

void check_length(int n) {
    if (n < 0) throw EvalError(EvalError::invalid_call, "長度小於 0");
}

float len_value(EvalContext& cx, std::string_view token) {
    return static_cast<float>(
        common::char_count(text_var(cx.st, number_of(script::read_field(token, script::field::variable)) - 100)));
}

template <bool left>
float side_value(EvalContext& cx, std::string_view token) {
    const auto p = slash_params(token);
    const std::string& s = text_var(cx.st, number_of(p[0]) - 300);
    const int n = count_param(cx.st, p[1]);
    check_length(n);
    cx.st.value_text =
        left ? common::left_chars(s, static_cast<std::size_t>(n)) : common::right_chars(s, static_cast<std::size_t>(n));
    return 0;
}

float mid_value(EvalContext& cx, std::string_view token) {
    const auto p = slash_params(token);
    const std::string& s = text_var(cx.st, number_of(p[0]) - 300);
    const int start = count_param(cx.st, p[1]), n = count_param(cx.st, p[2]);
    if (start < 1) throw EvalError(EvalError::invalid_call, "起始位置小於 1");
    check_length(n);
    cx.st.value_text = common::mid_chars(s, static_cast<std::size_t>(start), static_cast<std::size_t>(n));
    return 0;
}

// Instr: the sought text "&S1$".."&S9$", any other "&" text S10$, or itself.
float instr_value(EvalContext& cx, std::string_view token) {
    const auto p = slash_params(token);
    const std::vector<std::string> s = common::split_chars(text_var(cx.st, number_of(p[0]) - 300));
    const int start = count_param(cx.st, p[1]);
    if (start < 1) throw EvalError(EvalError::invalid_call, "起始位置小於 1");
    const std::string sought_text = !p[2].empty() && p[2][0] == '&' ? named_text_var(cx.st, p[2], 4, 2) : p[2];
    const std::vector<std::string> sought = common::split_chars(sought_text);
    if (sought.empty()) return start <= static_cast<int>(s.size()) ? static_cast<float>(start) : 0.0f;
    for (std::size_t i = static_cast<std::size_t>(start - 1); i + sought.size() <= s.size(); ++i)
        if (std::equal(sought.begin(), sought.end(), s.begin() + static_cast<std::ptrdiff_t>(i)))
            return static_cast<float>(i + 1);
    return 0;
}

float trim_value(EvalContext& cx, std::string_view token) {
    cx.st.value_text =
        common::trim(text_var(cx.st, number_of(script::read_field(token, script::field::variable)) - 100));
    return 0;
}

std::string argument(std::string_view token) { return script::read_field(token, script::field::argument); }

float space_value(EvalContext& cx, std::string_view token) {
    const std::string a = argument(token);
    double v = 0;
    if (!a.empty() && a.back() == '#') v = cx.st.custom.find_custom_slot(a);
    else if (!a.empty() && a[0] == 'V') v = scalar_by_letter(cx.st, a.size() > 1 ? a[1] : '\0');
    else v = number_of(a);
    const int n = to_integer(v);
    check_length(n);
    cx.st.value_text = std::string(static_cast<std::size_t>(n), ' ');
    return 0;
}

float cstr_value(EvalContext& cx, std::string_view token) {
    const std::string a = argument(token);
    if (!a.empty() && a.back() == '#') cx.st.value_text = common::single_text(cx.st.custom.find_custom_slot(a));
    else if (!a.empty() && a[0] == 'V')
        cx.st.value_text = common::single_text(scalar_by_letter(cx.st, a.size() > 1 ? a[1] : '\0'));
    else cx.st.value_text = a;
    return 0;
}

float cnum_value(EvalContext& cx, std::string_view token) {
    const std::string a = argument(token);
    if (!a.empty() && a.back() == '#') return cx.st.custom.find_custom_slot(a);
    const std::string text = !a.empty() && a[0] == 'S' ? named_text_var(cx.st, a, 3, 1) : a;
    return common::is_numeric(text) ? static_cast<float>(common::single(common::val(text))) : 0.0f;
}

// 歷史變數: a back reference ("_name#", "V" and a letter, or two characters
// whose second is the digit) and the variable whose history is read.
float history_value(EvalContext& cx, std::string_view token) {
    EvalState& st = cx.st;
    const std::string param = common::trim_right(script::read_field(token, script::field::history_ref));
    std::string back, var;
    if (!param.empty() && param[0] == '_' && param.find('#') != std::string::npos) {
        back = param.substr(0, param.find('#') + 1);
        var = param.substr(param.find('#') + 1);
    } else {
        back = common::left_chars(param, 2);
        var = common::mid_chars(param, 3);
    }
    double j = 0;
    if (back.starts_with("_")) {
        j = st.custom.find_custom_slot(back.substr(1));
    } else if (back.starts_with("V")) {
        j = to_integer(scalar_by_letter(st, back.size() > 1 ? back[1] : '\0'));
    } else {
        const std::string digit = common::mid_chars(back, 2, 1);
        if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9')
            throw EvalError(EvalError::type_mismatch, "歷史步數不是數字: " + back);
        j = digit[0] - '0';
    }
    const int step = to_integer(j);
    if (step < 0 || step >= kHistory) throw EvalError(EvalError::subscript, "歷史步數超出範圍");
    const auto at = static_cast<std::size_t>(step);
    if (!var.empty() && var.back() == '#') {
        const auto slot = st.custom.index_of(var.substr(0, var.size() - 1));
        return slot && *slot < st.custom_hist.size() ? st.custom_hist[*slot][at] : 0.0f;
    }
    if (var.starts_with("V")) {
        const int i = var.size() > 1 ? static_cast<unsigned char>(var[1]) - 'a' : -1;
        if (i < 0 || i >= kScalarSlots) throw EvalError(EvalError::subscript, "變數名稱無效: " + var);
        return st.scalar_hist[static_cast<std::size_t>(i)][at];
    }
    const int d = var.size() == 3 ? var[1] - '1' : -1;
    st.value_text = "~" + st.text_hist[static_cast<std::size_t>(d >= 0 && d <= 8 ? d : 9)][at];
    return 0;
}

float cross_type_value(EvalContext& cx, std::string_view) { return static_cast<float>(cx.st.cross_dir); }

// A value the language names but does not evaluate: 0, said once per run.
float unsupported_value(EvalContext& cx, std::string_view token) {
    const int code = token_code(token);
    if (cx.st.unsupported_told.insert(code).second && cx.svc.debug != nullptr)
        cx.svc.debug->debug_line("指令 [" + code_text(code) + "] 不支援計算，其值為 0");
    return 0;
}

// A code the language takes as a value but gives no computation of its own
// (201 support lines, 254, 255, 257, 266, 269, 271-273): 0, without a word.
float no_computation_value(EvalContext&, std::string_view) { return 0; }

}  // namespace

void add_text_values(ValueTable& t) {
    t.add(224, len_value);
    t.add(225, side_value<true>);
    t.add(226, side_value<false>);
    t.add(227, mid_value);
    t.add(228, instr_value);
    t.add(229, trim_value);
    t.add(230, space_value);
    t.add(231, cstr_value);
    t.add(232, cnum_value);
    t.add(260, history_value);
    t.add(177, cross_type_value);
    for (const int code : {206, 238, 239, 240}) t.add(code, unsupported_value);
    for (const int code : {201, 254, 255, 257, 266, 269, 271, 272, 273}) t.add(code, no_computation_value);
}

}  // namespace strategy::eval
