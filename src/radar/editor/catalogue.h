#pragma once
// The radar's catalogue: for every palette code, the dialog it asks its
// parameters in, the checks of the answers, the token it builds (what the
// program stores) and the display text (what the listing shows), and the
// display of a stored token of the code (installed into the TokenCatalogue
// that render_token reads).
//
// Codes built here: 000-098 (operators, statements, numbers, Int, Round,
// Print, data items, averages, position levels, KD, MACD, MTM, RSI to CCI,
// flows, SAR, Max, Min, Abs), 100-111 (variables), 120 and 121 (^, Xor),
// 130 and 131 (Sqr, Sgn), 140-149 (arrays), 150-209 except 184, 187, 189
// and 204 (ranges, bands, waves, divergences, candles, array operations,
// trend functions), 210 (DX), 252 and 327; the codes between are not the
// radar's. The include-list buttons 112 and 113 insert nothing; the window
// handles them. Codes 184, 187 and 204 have no button and are only shown.
// A test holds this list to catalogue_builds().
//
// The parameter dialogs are shown modally by name through the dialog
// variables (common::dialog_vars()); a dialog that is not registered counts
// as cancelled. A cancel inserts nothing and says nothing; a refusal shows
// its message (OK only, title "錯誤") and inserts nothing.
//
// Checks beyond the dialogs' own lists, so that every token reads back as
// built:
//   - a count is a 16-bit whole number (halves to even) from 1 to 999 and
//     within the code's limit; a variable is exactly "V" and a letter a-l;
//   - a bar offset is " ", "前1".."前9" or "Va".."Vl", and the period one that
//     has a letter and that the code offers; anything else cancels;
//   - texts put into a token (Print's text, Show's marker) hold neither "|"
//     nor a double quote.

#include <optional>
#include <string>

#include "radar/editor/token_display.h"

namespace radar {

// The dialogs of the catalogue.
inline constexpr const char* kTextDialog = "F_input1";         // one line of text
inline constexpr const char* kVarDialog = "F_input2";          // one variable
inline constexpr const char* kPrintDialog = "F_input3";        // value and text of Print
inline constexpr const char* kDataItemDialog = "F_input4";     // bar offset and period
inline constexpr const char* kInstitutionDialog = "F_input6";  // institution and days
inline constexpr const char* kIndicatorDialog = "F_input7";    // bar offset, period, parameters
inline constexpr const char* kRoundDialog = "F_input9";        // variable and decimals
inline constexpr const char* kShowDialog = "F_input27";        // side, marker and colour

inline constexpr const char* kCountRangeMessage = "參數必須介於1到999之間!!";
inline constexpr const char* kEntryCharMessage = "文字不可含有 | 或 \" 字元!!";

struct TokenBuild {
    std::string token;
    std::string display;
};

// The token of a palette code from its dialog's answers; nothing when the
// dialog was cancelled or an answer refused (its message shown), and for a
// code the catalogue does not build.
std::optional<TokenBuild> build_palette_token(int code, const ScalarNames& names);

// True for the codes build_palette_token builds.
bool catalogue_builds(int code);

// Registers the display of every code built here.
void install_catalogue(TokenCatalogue& catalogue = token_catalogue());

}  // namespace radar
