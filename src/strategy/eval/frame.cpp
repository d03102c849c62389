#include "strategy/eval/frame.h"

#include "common/numbers.h"
#include "common/strings.h"
#include "script/code_table.h"
#include "strategy/eval/eval_error.h"
#include "strategy/program/token.h"

namespace strategy::eval {

namespace {

// Character `pos` (1-based) of a token; the token's fixed part is ASCII.
void read_brackets(Frame& f, const EvalState& st, std::string_view token) {
    if (token.find('[') == std::string_view::npos) return;
    f.brackets = st.custom.map_bracket_names(name_list(token));
    if (f.brackets.size() > static_cast<std::size_t>(kMaxNames))
        throw EvalError(EvalError::subscript, "自訂變數超過 255 個");
}

float take_bracket(Frame& f, bool advance) {
    const float v = f.next < f.brackets.size() ? f.brackets[f.next] : 0.0f;
    if (advance) ++f.next;
    return v;
}

// Offset character: digit, variable letter, "#" (-1), anything else 0. A
// variable outside 0..100 names no bar: the value answers no data instead of
// reading the newest bar; the radar's terms do the same (radar/terms.cpp,
// parse_bar_offset).
int offset_of(const EvalState& st, char c, bool& no_data) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c == '#') return -1;
    if (c >= 'a' && c <= 'z') {
        const auto k = common::to_int16(st.scalar_vals[static_cast<std::size_t>(c - 'a')]);
        if (!k || *k < 0 || *k > 100) no_data = true;
        return k && !no_data ? *k : 0;
    }
    return 0;
}

}  // namespace

int to_integer(double v) {
    const auto r = common::to_int16(v);
    if (!r) throw EvalError(EvalError::overflow, "數值超出整數範圍");
    return *r;
}

int custom_var_int(const EvalState& st, std::string_view name) {
    return to_integer(st.custom.find_custom_slot(std::string(name) + "#"));
}

float scalar_by_letter(const EvalState& st, char c) {
    const int i = static_cast<unsigned char>(c) - 'a';
    if (i < 0 || i >= kScalarSlots) throw EvalError(EvalError::subscript, "變數名稱無效");
    return st.scalar_vals[static_cast<std::size_t>(i)];
}

float scalar_by_index(const EvalState& st, double index) {
    const int i = to_integer(index);
    if (i < 0 || i >= kScalarSlots) throw EvalError(EvalError::subscript, "變數編號超出範圍");
    return st.scalar_vals[static_cast<std::size_t>(i)];
}

Frame open_frame(const EvalState& st, std::string_view token) {
    Frame f;
    read_brackets(f, st, token);
    const script::Token tok(token);
    f.k = offset_of(st, tok.char_of(script::field::bars_ago), f.no_data);
    if (f.k == -1) {
        if (f.brackets.empty()) {
            f.no_data = true;
            f.k = 0;
        } else {
            f.k = to_integer(take_bracket(f, true));
        }
    }
    f.p = static_cast<unsigned char>(tok.char_of(script::field::period)) - 64;
    return f;
}

Frame open_data_item_frame(const EvalState& st, std::string_view token) {
    Frame f;
    const script::Token tok(token);
    f.k = offset_of(st, tok.char_of(script::field::bars_ago), f.no_data);
    if (f.k == -1) f.k = custom_var_int(st, tok[script::field::term_params]);
    f.p = static_cast<unsigned char>(tok.char_of(script::field::period)) - 64;
    return f;
}

int single_field(Frame& f, const EvalState& st, std::string_view token, bool letter_second, bool trimmed,
                 const script::FieldSpec& spec, int otherwise) {
    std::string field = script::read_field(token, spec);
    if (trimmed) field = common::trim(field);
    if (common::is_numeric(field)) return to_integer(common::val(field));
    if (!field.empty() && field[0] == '#') return to_integer(take_bracket(f, false));
    if (!field.empty() && field[0] == 'V') {
        const char letter = letter_second ? (field.size() > 1 ? field[1] : '\0') : field.back();
        return to_integer(scalar_by_letter(st, letter));
    }
    return otherwise;
}

int listless_field(Frame& f, const EvalState& st, std::string_view token) {
    if (script::read_field(token, script::field::length).starts_with('#')) return 1;
    return single_field(f, st, token, false, false);
}

float real_field(Frame& f, const EvalState& st, std::string_view token, const script::FieldSpec& spec, bool advance) {
    const std::string field = common::trim(script::read_field(token, spec));
    if (common::is_numeric(field)) return static_cast<float>(common::val(field));
    if (!field.empty() && field[0] == '#') return take_bracket(f, advance);
    return scalar_by_letter(st, field.empty() ? '\0' : field.back());
}

int fixed_field(Frame& f, const EvalState& st, std::string_view token, const script::FieldSpec& spec) {
    return to_integer(real_field(f, st, token, spec, true));
}

std::vector<std::string> slash_fields(std::string_view text, std::size_t count) {
    std::vector<std::string> parts = split_slash_params(text);
    if (parts.size() > static_cast<std::size_t>(kMaxSlashParts))
        throw EvalError(EvalError::subscript, "參數超過 19 個");
    if (parts.size() < count) parts.resize(count);
    return parts;
}

float read_position(std::span<const float> column, int k) {
    const int pos = kNewest - k;
    if (pos < 0 || pos > kNewest) throw EvalError(EvalError::subscript, "K線位置超出範圍");
    return column[static_cast<std::size_t>(pos)];
}

}  // namespace strategy::eval
