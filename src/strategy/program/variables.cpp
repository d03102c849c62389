#include "strategy/program/variables.h"

#include <algorithm>
#include <stdexcept>

#include "common/numbers.h"
#include "common/strings.h"
#include "strategy/program/token.h"

namespace strategy {

char var_letter(int i) {
    if (i < 0 || i >= kScalarCount) throw std::out_of_range("no numeric variable " + std::to_string(i));
    return static_cast<char>('a' + i);
}

std::string default_var_name(int i) { return std::string("V") + var_letter(i); }

int scalar_palette_code(int i) {
    var_letter(i);
    return i < 12 ? 100 + i : 300 + i;
}

std::optional<int> scalar_of_palette_code(int code) {
    namespace code_no = script::code;
    if (code >= code_no::first_variable && code <= code_no::last_variable) return code - code_no::first_variable;
    if (code >= code_no::first_more_variable && code <= code_no::last_more_variable) return code - 300;
    return std::nullopt;
}

void VarNames::reset_scalar_names() {
    for (int i = 0; i < kScalarCount; ++i) scalar[i] = default_var_name(i);
}

std::optional<std::string> VarNames::caption(int palette_code) const {
    if (const auto i = scalar_of_palette_code(palette_code)) return scalar[*i];
    if (palette_code >= 300 && palette_code < 300 + kStringCount) return "S" + std::to_string(palette_code - 299) + "$";
    return std::nullopt;
}

RenameOutcome rename_scalar(VarNames& names, int i, std::string_view typed) {
    if (typed.empty()) {
        names.scalar.at(i) = default_var_name(i);
        return {RenameOutcome::emptied, "變數名稱不可空白"};
    }
    for (const std::string& c : common::split_chars(typed)) {
        const char ch = c.size() == 1 ? c[0] : '\0';
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (!ok) return {RenameOutcome::refused, "變數名稱請勿使用 [" + c + "] 字元"};
    }
    // "9" would show like the literal 9 of a parameter; "Vb" like variable b.
    if (is_builtin_name(typed) && typed != default_var_name(i))
        return {RenameOutcome::refused, taken_name_message(typed)};
    names.scalar.at(i) = std::string(typed);
    return {RenameOutcome::applied, {}};
}

bool is_builtin_name(std::string_view name) {
    const std::string bare = common::trim(name);
    if (common::is_numeric(bare)) return true;
    for (int i = 0; i < kScalarCount; ++i)
        if (bare == default_var_name(i)) return true;
    for (int i = 1; i <= kStringCount; ++i)
        if (bare == "S" + std::to_string(i) + "$") return true;
    for (int i = 1; i <= 9; ++i)
        if (bare == "前" + std::to_string(i)) return true;
    return !get_period_letter(bare).empty();
}

std::string taken_name_message(std::string_view name) {
    return "變數名稱 [" + std::string(name) +
           "] 不可使用：不可空白、不可為數字，也不可與內建的變數、K線位置或週期同名!!";
}

std::vector<std::string> collect_custom_names(const Program& program) {
    std::vector<std::string> names;
    for (const std::string& line : program.lines())
        for (const std::string& tok : split_line_tokens(line)) {
            if (token_code(tok) != kCustomVarCode) continue;
            std::string name = script::read_field(tok, script::field::custom_name);
            bool seen = false;
            for (const std::string& n : names) seen = seen || n == name;
            if (!seen) names.push_back(std::move(name));
        }
    return names;
}

namespace {

std::string join(const std::vector<std::string>& parts, const char* sep) {
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i) s += (i > 0 ? sep : "") + parts[i];
    return s;
}

std::vector<std::string> str_names() {
    std::vector<std::string> v;
    for (int i = 1; i <= kStringCount; ++i) v.push_back("S" + std::to_string(i) + "$");
    return v;
}

}  // namespace

std::string list_custom_names(const Program& program) { return join(collect_custom_names(program), "/"); }

std::string list_scalar_names(const VarNames& names) { return join({names.scalar.begin(), names.scalar.end()}, "|"); }

std::string list_str_names() { return join(str_names(), "|"); }

std::string list_all_names(const VarNames& names) { return list_scalar_names(names) + "|" + list_str_names(); }

std::string too_many_custom_names_message() {
    return "自訂變數最多 " + std::to_string(kMaxNames) + " 個，無法再增加!!";
}

std::optional<std::string> check_custom_name_entry(const Program& program, std::string_view name) {
    if (auto refused = check_entry_text(name, EntryKind::name)) return refused;
    const std::vector<std::string> names = collect_custom_names(program);
    if (names.size() >= static_cast<std::size_t>(kMaxNames) &&
        std::find(names.begin(), names.end(), name) == names.end())
        return too_many_custom_names_message();
    return std::nullopt;
}

std::optional<std::size_t> CustomSlots::index_of(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return i;
    return std::nullopt;
}

bool CustomSlots::assign(std::string_view name, float value) {
    const std::string key = common::left_chars(name, kMaxCustomNameChars);
    if (const auto i = index_of(key)) {
        values_[*i] = value;
        return true;
    }
    if (count() >= kMaxNames) return false;
    names_.push_back(key);
    values_.push_back(value);
    return true;
}

float CustomSlots::find_custom_slot(std::string_view name_hash) const {
    const std::size_t n = common::char_count(name_hash);
    const std::string name = n == 0 ? std::string() : common::left_chars(name_hash, n - 1);
    const auto i = index_of(name);
    return i ? values_[*i] : 0.0f;
}

std::vector<float> CustomSlots::map_bracket_names(std::string_view list) const {
    std::vector<float> values;
    for (const std::string& name : split_bracket_params(list)) {
        const auto i = index_of(name);
        values.push_back(i ? values_[*i] : 0.0f);
    }
    return values;
}

}  // namespace strategy
