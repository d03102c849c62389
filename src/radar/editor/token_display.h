#pragma once
// How radar tokens are shown, and the conventions every token shares.
//
// Token layout: characters 1-3 the code; for data items and indicators
// character 4 the bars-ago character ("0", "1".."9", or "a".."l" for as many
// bars back as that variable holds) and character 5 the period letter ("A"
// 日 .. "K" 120分); the parameters follow without separators.
//
// render_token turns a stored token into its display text through the
// catalogue: each code's display is registered by the catalogue that builds
// the code's token (TokenCatalogue); a code without an entry shows as the
// empty text. Variables are shown by their current names (ScalarNames).

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "script/token_text.h"

namespace radar {

inline constexpr int kScalarNames = 12;  // Va..Vl, codes 100..111

// The names of the twelve numeric variables, as the name boxes and the
// palette's variable buttons show them.
class ScalarNames {
public:
    ScalarNames() { reset(); }
    // Every name back to its default, "Va" to "Vl".
    void reset();
    static std::string default_name(int i);  // "V" + 'a' + i
    const std::string& name(int i) const { return names_.at(i); }
    void set_name(int i, const std::string& name) { names_.at(i) = name; }
    // The names joined by "|" ("Va|Vb|...|Vl" by default).
    std::string list() const;
    // The caption shown for a variable code 100-111 (099: "股票代號"); nothing
    // for any other code.
    std::optional<std::string> caption_of_code(int code) const;

private:
    std::array<std::string, kScalarNames> names_;
};

// The message refusing a typed variable name ("變數名稱不可空白", or
// "變數名稱請勿使用 [" c "] 字元" for its first character that is not an
// ASCII letter or digit); nothing for a valid name.
std::optional<std::string> check_scalar_name(std::string_view name);

// Period letters of the radar: "A" 日, "B" 週, "C" 月, "D" 5分 .. "K" 120分.
// Any other name gives "", any other letter the empty name.
std::string get_period_letter(std::string_view period_name);
std::string get_period_name(std::string_view letter);

// Shared by both languages (script/token_text.h): the bars-ago character of a dialog's
// answer and its display text, and blank padding.
using script::get_bar_pos_char;
using script::get_bars_ago_text;
using script::pad_left;

// The display prefix of a data token: "" for the current daily bar, else as
// the strategy language's ("週_", "前3_日_", "前Va_60分_").
std::string make_period_suffix(std::string_view bars_ago_text, std::string_view period_name);

// The prefix of a stored data or indicator token, from its characters 4 and 5.
std::string data_token_prefix(std::string_view token);

// The display of one code's tokens.
using TokenRenderer = std::function<std::string(const std::string& token, const ScalarNames& names)>;

class TokenCatalogue {
public:
    // Registers the display of the codes first..last (a later entry replaces
    // an earlier one).
    void set_renderer(int first, int last, TokenRenderer render);
    const TokenRenderer* renderer(int code) const;

private:
    std::array<TokenRenderer, 1000> by_code_;
};

// The catalogue the editor renders with.
TokenCatalogue& token_catalogue();

// The display text of a token. A token that is exactly "024" (an old short
// Show) is first rewritten to "024U◎0". A code without a catalogue entry,
// or a damaged token, shows as "".
std::string render_token(std::string& token, const ScalarNames& names,
                         const TokenCatalogue& catalogue = token_catalogue());

}  // namespace radar
