#pragma once
// Shared by the catalogue's files: the reading of dialog answers and the
// bar-and-period part of data and indicator tokens.

#include <array>
#include <optional>
#include <span>
#include <string>

#include "radar/editor/catalogue.h"
#include "script/editor/param_answers.h"
#include "script/term_limits.h"

namespace radar::catalogue {

using script::editor::kMixedNotNumberMessage;
using script::editor::kNotNumberSuffix;
using script::editor::kWholeRangeMessage;
using script::editor::tell_error;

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

// The name of a variable code ("100".."111", "099") as the listing shows
// it; a damaged code shows its digits.
std::string name_of(const ScalarNames& names, const std::string& code_digits);

// The variable code a chooser answered: "100".."111" (099 too when the
// stock code may be chosen); nothing for any other answer.
std::optional<std::string> chosen_code(const std::string& answer, bool stock_code_ok);

// Whether a typed text can go into a token ("|" and the double quote cannot).
bool fits_token(const std::string& text);

// Limit messages and the MACD dialog's dlg_spec text that several families share.
inline constexpr const char* kBars240 = "K線數不可大於240!!";
inline constexpr const char* kKd180 = "KD不可大於180!!";
inline constexpr const char* kParam180 = "參數不可大於180!!";
inline constexpr const char* kMacdSpec = "a06MACD  06快速線   09慢速線";

// Refuses with a message (OK only, title "錯誤"); nothing was built.
std::optional<TokenBuild> refuse(const std::string& message);

// The longest length that an average term of `code` (059, 060, 061, 207,
// 208, 327) can take at the bar-offset character `bar_char` (a digit: that
// many bars back; a variable: none back) in the period `letter`, from the
// bars that period's series holds, at most `limit` (any other code: `limit`);
// a longer one is refused with bars_limit_message.
int longest_term(int code, const std::string& bar_char, const std::string& letter, bool ema, int limit);
using script::bars_limit_message;

// A code whose dialog is the indicator dialog (F_input7): one free field
// (single; average, whose EMA tick stores minus the count or the variable
// and "E"), or one fixed field of three characters per parameter (multi;
// cross, whose EMA tick adds "E").
enum class Build { single, average, cross, multi };

struct Indicator {
    int code;
    const char* title;
    const char* spec;  // period class, then the parameter groups
    const char* name;  // display name, "(" and a blank included
    Build build;
    std::array<int, 4> limits;  // per parameter; 0: none
    const char* limit_message;
    const char* ema_name = nullptr;  // average and cross: the name with the EMA tick
};

const Indicator* find_indicator(std::span<const Indicator> table, int code);
std::optional<TokenBuild> build_indicator(const Indicator& ind);
void install_indicators(std::span<const Indicator> table, TokenCatalogue& catalogue);

// A code whose dialog is the data-item dialog (F_input4): its token is the
// code, the bar-offset character and the period letter; its display the
// prefix and the name.
struct DataItem {
    int code;
    const char* name;  // the dialog's title line and the display name
    char period_class;
};

const DataItem* find_data_item(std::span<const DataItem> table, int code);
std::optional<TokenBuild> build_data_item(const DataItem& item);
void install_data_items(std::span<const DataItem> table, TokenCatalogue& catalogue);

// A code without parameters: its token is the bare code.
struct FixedItem {
    int code;
    const char* name;
};

const FixedItem* find_fixed(std::span<const FixedItem> table, int code);
void install_fixed(std::span<const FixedItem> table, TokenCatalogue& catalogue);

// A field of a stored token as the display shows it: a number as its whole
// number, anything else without its blanks.
std::string shown_field(const std::string& field);

// A cell reference of the array dialogs: a whole number 0..250, or 901..912
// for the variables Va..Vl; nothing for any other answer. Shown as the
// number, or "V" and the variable's letter.
std::optional<int> cell_ref(const std::string& text);
std::string ref_text(int ref);

// The families of codes, each in its own file: whether it builds a code,
// the build, and the displays it registers.
bool builds_indicator(int code);  // 059-079
std::optional<TokenBuild> build_indicator_token(int code);
void install_indicator_renderers(TokenCatalogue& catalogue);

bool builds_oscillator(int code);  // 080-098, 210
std::optional<TokenBuild> build_oscillator_token(int code, const ScalarNames& names);
void install_oscillator_renderers(TokenCatalogue& catalogue);

bool builds_range(int code);  // 150-188
std::optional<TokenBuild> build_range_token(int code);
void install_range_renderers(TokenCatalogue& catalogue);

bool builds_array(int code);  // 190-200
std::optional<TokenBuild> build_array_token(int code);
void install_array_renderers(TokenCatalogue& catalogue);

bool builds_trend(int code);  // 201-209, 252, 327
std::optional<TokenBuild> build_trend_token(int code);
void install_trend_renderers(TokenCatalogue& catalogue);

}  // namespace radar::catalogue
