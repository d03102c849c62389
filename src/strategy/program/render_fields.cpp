#include "strategy/program/render_fields.h"

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "strategy/program/token.h"

namespace strategy::render_fields {

namespace {

constexpr int kCountVarBase = 804;  // 901 -> 'a'
constexpr int kCountVarFirst = 900;
constexpr double kValueVarBase = 9999804;  // 9,999,901 -> 'a'
constexpr double kValueVarFirst = 9999900;
constexpr std::size_t kMalformedShownChars = 30;

std::string var_of_letter_code(long code) {
    if (code < 'a' || code > 'z') throw BadTokenField("no numeric variable");
    return std::string("V") + static_cast<char>(code);
}

}  // namespace

std::string malformed_token_text(std::string_view token) {
    return "(無法顯示: " + common::left_chars(token, kMalformedShownChars) + ")";
}

long whole_number(std::string_view text) {
    if (!common::is_numeric(text)) throw BadTokenField("not a number");
    return common::clng(common::val(text));
}

std::string whole_text(std::string_view text) { return std::to_string(whole_number(text)); }

std::string coded_count(std::string_view text) {
    const long n = whole_number(text);
    if (n >= kCountVarFirst) return var_of_letter_code(n - kCountVarBase);
    return std::to_string(n);
}

std::string coded_value_var(std::string_view text, double& literal) {
    if (!common::is_numeric(text)) throw BadTokenField("not a number");
    literal = common::single(common::val(text));
    if (literal >= kValueVarFirst) return var_of_letter_code(common::clng(literal - kValueVarBase));
    return {};
}

std::string coded_value(std::string_view text) {
    double literal = 0;
    std::string var = coded_value_var(text, literal);
    return var.empty() ? common::single_text(literal) : var;
}

std::string array_name(std::string_view token, const script::FieldSpec& f) {
    return "陣列" + whole_text(script::read_field(token, f));
}

std::string array_range(std::string_view token, std::string_view title) {
    namespace F = script::field;
    return std::string(title) + "( " + array_name(token, F::array) + " , " +
           coded_count(script::read_field(token, F::range_first)) + " ~ " +
           coded_count(script::read_field(token, F::range_last));
}

std::string var_ref(std::string_view part, std::size_t width) {
    if (part.starts_with('&')) return common::mid_chars(part, 2, width);
    return std::string(part);
}

SlashParts::SlashParts(std::string_view text) : parts_(split_slash_params(text)) {}

const std::string& SlashParts::operator()(std::size_t n) const {
    static const std::string none;
    return n >= 1 && n <= parts_.size() ? parts_[n - 1] : none;
}

SlashParts slash_parts(std::string_view token, const script::FieldSpec& f) {
    return SlashParts(script::read_field(token, f));
}

NameList::NameList(std::string_view token) {
    if (token.find('[') != std::string_view::npos) names_ = split_bracket_params(name_list(token));
}

std::string NameList::next() { return next_ < names_.size() ? names_[next_++] : std::string(); }

namespace {

std::string prefix_of(std::string_view token, const std::string& bars_ago_text) {
    return make_period_suffix(bars_ago_text, get_period_name(script::read_field(token, script::field::period)));
}

}  // namespace

std::string plain_prefix(std::string_view token) {
    return prefix_of(token, get_bars_ago_text(script::read_field(token, script::field::bars_ago)));
}

std::string listed_prefix(std::string_view token, NameList& names) {
    if (script::read_field(token, script::field::bars_ago) == "#") return prefix_of(token, "前" + names.next() + "#");
    return plain_prefix(token);
}

std::string inline_prefix(std::string_view token) {
    if (script::read_field(token, script::field::bars_ago) == "#")
        return prefix_of(token, "前" + script::read_field(token, script::field::bars_ago_name) + "#");
    return plain_prefix(token);
}

std::string length_text(std::string_view text, NameList* names) {
    if (common::is_numeric(text)) return whole_text(text);
    if (names && text.starts_with('#')) return names->next() + "#";
    return common::trim(text);
}

std::string prefixed_function(std::string_view token, std::string_view title,
                              std::initializer_list<script::FieldSpec> lengths) {
    NameList names(token);
    std::string text = listed_prefix(token, names) + std::string(title);
    bool first = true;
    for (const script::FieldSpec& f : lengths) {
        if (!first) text += " , ";
        first = false;
        text += length_text(script::read_field(token, f), &names);
    }
    return text + " )";
}

bool numeric_flag(std::string_view part) {
    if (!common::is_numeric(part)) throw BadTokenField("flag not a number");
    return common::val(part) == 1;
}

std::string chart_area(std::string_view part) {
    if (part == "0") return "主畫面";
    if (part == "1") return "技術1";
    if (part == "2") return "技術2";
    return "技術3";
}

std::string font_style(std::string_view bold, std::string_view italic) {
    if (bold == "1" && italic == "0") return " , 粗體";
    if (bold == "0" && italic == "1") return " , 斜體";
    if (bold == "1" && italic == "1") return " , 粗斜體";
    return {};
}

std::string shown_value(std::string_view flag, std::string_view order, std::string_view name) {
    if (!numeric_flag(flag)) return {};
    return " , #" + std::string(order) + " , " + std::string(name);
}

}  // namespace strategy::render_fields
