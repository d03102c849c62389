#pragma once
// The answers of the builders' parameter dialogs, read and checked, and the
// token fields they become.
//
// A parameter answer is a number (made a 16-bit whole number, halves to
// even), a numeric variable "Va".."Vz", a custom variable (its name followed
// by "#"), "" (the dialog was cancelled) or anything else. It goes into the
// token either unpadded (the whole number, "Va", "#  ") or in a slot of
// three characters ("010", "Va ", "#  "); the custom variable's name goes to
// the token's name list ("[" + name) at its end.
//
// A slot of three characters holds 0..999 only, and a custom variable's name
// must be one the program could have made (no "|", "/", "[", "#", at most 20
// characters); answers that break either are refused with a message, since
// the token could not be read back.

#include <initializer_list>
#include <optional>
#include <string>

#include "script/token_text.h"

namespace script::editor {

inline constexpr const char* kErrorTitle = "錯誤";
inline constexpr const char* kSlotRangeMessage = "參數必須介於0到999之間!!";
inline constexpr const char* kWholeRangeMessage = "數值超出範圍!!";
inline constexpr const char* kNotNumberSuffix = "不是數字!!";
inline constexpr const char* kMixedNotNumberMessage = "K線數必須是數字!!";

// Shows a builder's message box (OK only, title "錯誤").
void tell_error(const std::string& text);

// Shows a dialog modally by name; false (nothing shown) when no such window
// is registered.
bool show_builder_dialog(const char* name);

struct ParamAnswer {
    enum Kind { number, scalar, custom, empty, other } kind = empty;
    std::string text;      // the answer as given
    int value = 0;         // number: the whole number
    bool in_range = true;  // number: fits 16 bits
};

// Reads an answer. custom_ok: an answer ending in "#" is a custom variable
// (else it is "other"). A numeric variable is exactly "V" and a letter a..z.
ParamAnswer read_param(const std::string& answer, bool custom_ok);

// Whether a number fits a three-character slot (0..999); other answers fit.
bool fits_slot(const ParamAnswer& a);
// The field of a checked answer: unpadded, or in a three-character slot
// (a number that fits_slot).
std::string unpadded_field(const ParamAnswer& a);
std::string slot_field(const ParamAnswer& a);
// What the display shows: the whole number, or the answer as given.
std::string display_item(const ParamAnswer& a);
// "[" + the custom variable's name (the answer without its "#").
std::string listed_name(const std::string& custom_answer);

// The message refusing a custom variable's answer whose name the token
// cannot carry, or nothing.
std::optional<std::string> check_custom_answer(const std::string& custom_answer);

// The refusal of the first text that may not stand in the token as `kind`
// (check_entry_text), or nothing.
std::optional<std::string> check_texts(std::initializer_list<std::string> texts, EntryKind kind);

}  // namespace script::editor
