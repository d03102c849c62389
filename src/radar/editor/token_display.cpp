#include "radar/editor/token_display.h"

#include "common/strings.h"

namespace radar {

namespace {

constexpr std::array<const char*, 11> kPeriodNames{"日",   "週",   "月",   "5分",  "10分", "15分",
                                                   "20分", "30分", "60分", "90分", "120分"};

bool is_name_char(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

void ScalarNames::reset() {
    for (int i = 0; i < kScalarNames; ++i) names_[i] = default_name(i);
}

std::string ScalarNames::default_name(int i) { return std::string("V") + static_cast<char>('a' + i); }

std::string ScalarNames::list() const {
    std::string out;
    for (int i = 0; i < kScalarNames; ++i) out += (i ? "|" : "") + names_[i];
    return out;
}

std::optional<std::string> ScalarNames::caption_of_code(int code) const {
    if (code == 99) return "股票代號";
    if (code >= 100 && code < 100 + kScalarNames) return names_[code - 100];
    return std::nullopt;
}

std::optional<std::string> check_scalar_name(std::string_view name) {
    if (name.empty()) return "變數名稱不可空白";
    for (const std::string& c : common::split_chars(name))
        if (c.size() != 1 || !is_name_char(c[0])) return "變數名稱請勿使用 [" + c + "] 字元";
    return std::nullopt;
}

std::string get_period_letter(std::string_view period_name) {
    for (std::size_t i = 0; i < kPeriodNames.size(); ++i)
        if (period_name == kPeriodNames[i]) return std::string(1, static_cast<char>('A' + i));
    return "";
}

std::string get_period_name(std::string_view letter) {
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] >= 'A' + static_cast<int>(kPeriodNames.size())) return "";
    return kPeriodNames[letter[0] - 'A'];
}

std::string make_period_suffix(std::string_view bars_ago_text, std::string_view period_name) {
    if (bars_ago_text == " " && period_name == "日") return "";
    return script::make_period_suffix(bars_ago_text, period_name);
}

std::string data_token_prefix(std::string_view token) {
    return make_period_suffix(get_bars_ago_text(script::read_field(token, script::field::bars_ago)),
                              get_period_name(script::read_field(token, script::field::period)));
}

void TokenCatalogue::set_renderer(int first, int last, TokenRenderer render) {
    for (int c = std::max(first, 0); c <= last && c < static_cast<int>(by_code_.size()); ++c) by_code_[c] = render;
}

const TokenRenderer* TokenCatalogue::renderer(int code) const {
    if (code < 0 || code >= static_cast<int>(by_code_.size()) || !by_code_[code]) return nullptr;
    return &by_code_[code];
}

TokenCatalogue& token_catalogue() {
    static TokenCatalogue catalogue;
    return catalogue;
}

std::string render_token(std::string& token, const ScalarNames& names, const TokenCatalogue& catalogue) {
    if (token == "024") token = "024U◎0";
    const TokenRenderer* render = catalogue.renderer(script::token_code(token));
    return render ? (*render)(token, names) : std::string();
}

}  // namespace radar
