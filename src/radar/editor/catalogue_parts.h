#pragma once
// Shared by the catalogue's files: the reading of dialog answers and the
// bar-and-period part of data and indicator tokens.

#include <optional>
#include <string>

#include "radar/editor/catalogue.h"
#include "strategy/editor/palette/param_answers.h"

namespace radar::catalogue {

using strategy::palette::kMixedNotNumberMessage;
using strategy::palette::kNotNumberSuffix;
using strategy::palette::kWholeRangeMessage;
using strategy::palette::tell_error;

// Fills dlg_title and dlg_spec and shows the dialog modally; false when no
// such dialog is registered (nothing was asked).
bool ask(const char* dialog, const std::string& title, const std::string& spec);

// A parameter answer: a 16-bit whole number, a variable "Va".."Vl", empty,
// or anything else.
struct Param {
    enum Kind { number, variable, empty, other } kind = empty;
    std::string text;
    int value = 0;
    bool in_range = true;  // number: fits 16 bits
};
Param read_param(const std::string& answer);

// The message refusing a counted number: outside 16 bits, above the limit
// (limit_message), below 1 or above 999. Nothing for a number that passes.
std::optional<std::string> count_refusal(const Param& p, int limit, const char* limit_message);

// The bar-offset character, period letter and display prefix of the answers
// of a data or indicator dialog; nothing when either answer cannot be stored
// (cancelled, a period without a letter, or one the period class does not
// offer: "d" 日 only, "m" 日 週 月, anything else every period).
struct BarPeriod {
    std::string bar_char;
    std::string letter;
    std::string prefix;
};
std::optional<BarPeriod> read_bar_period(const std::string& bar_text, const std::string& period_name,
                                         char period_class);

// Whether a typed text can go into a token ("|" and the double quote cannot).
bool fits_token(const std::string& text);

// The indicator codes 059-079.
bool builds_indicator(int code);
std::optional<TokenBuild> build_indicator_token(int code);
void install_indicator_renderers(TokenCatalogue& catalogue);

}  // namespace radar::catalogue
