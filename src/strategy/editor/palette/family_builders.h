#pragma once
// The builders of two families of tokens shared across the code ranges: the
// data items (a bar offset and a period, then the item) and the indicator
// values (a bar offset, a period and the indicator's parameters).

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "script/term_limits.h"
#include "strategy/editor/palette/token_builders.h"

namespace strategy::palette {

using script::bars_limit_message;
using script::limit_message_of;
using script::TermExcess;

// What a builder gives when nothing is inserted: after a cancel, and after
// refused has shown its message (OK only, title "錯誤").
inline BuilderResult cancelled() { return {{}, {}, -1}; }
BuilderResult refused(const std::string& message);

// Shows the dialog; false when it is not there or left dlg_result empty.
bool answered(const char* dialog);

// The token with the display text its rendering gives, so that what is
// inserted and what a reload shows cannot differ.
BuilderResult rendered(std::string token, const BuildContext& cx);

// The token of the code and its fields joined by "/", shown as the renderer
// shows it; a field that may not stand there (check_entry_text) refuses.
BuilderResult fields_token(int code, std::initializer_list<std::string> fields, const BuildContext& cx);

// The bar-offset answer (dlg_result) and the period answer (dlg_result2) of
// the data-item and indicator dialogs.
struct BarPeriod {
    bool cancelled = false;
    std::string bar_char;  // "0", "1".."9", "a".."z", "#"
    std::string letter;    // "D".."N"
    std::string prefix;    // 日_, 前3_日_, 前Vc_週_, 前X#_日_
    std::string custom;    // the custom variable's answer ("X#"), "" for the other offsets
};
// Cancelled when either answer is empty or the period is unknown.
BarPeriod read_bar_period();
// The start of a token's name list: "[" + the custom bar offset's name, ""
// for the other offsets; nothing after refusing a name the token cannot
// carry (message shown).
std::optional<std::string> bar_name_list(const BarPeriod& b);

inline constexpr const char* k240 = "K線數不可大於240!!";
inline constexpr const char* k180 = "參數不可大於180!!";
inline constexpr const char* kKd180 = "KD不可大於180!!";
// The lengths a term of `code` may take in the period `letter` with the
// bar-offset character `bar_char` (a digit: that many bars back; a variable
// or a name: none back), so that the period's bars give it a true value:
// nothing when `lengths` (the dialog's numbers in its order, the EMA box
// `ema`) do, else the length to refuse and its longest. `kind` is the kind
// a term's dialog asks for where the kinds read different bars (the money
// flow's 1 or 2), else 0.
std::optional<TermExcess> term_excess(int code, const std::string& bar_char, const std::string& letter, bool ema,
                                      std::vector<int> lengths, int kind = 0);
// The longest single length of such a term, at most `limit`.
int longest_term(int code, const std::string& bar_char, const std::string& letter, bool ema, int limit, int kind = 0);
// The MACD lengths (the MACD, fast and slow lengths) that a run at the
// newest bar (no bars back) of the period `letter` cannot seed, which would
// stop it: nothing when they can be seeded, else the length to refuse and
// its longest. The term's own limits are not held here: the array load
// copies the lines whatever they read.
std::optional<TermExcess> macd_seed_excess(const std::string& letter, std::vector<int> lengths);
// The dialog texts of the indicators with the MACD and MTM parameters.
inline constexpr const char* kMacdSpec = "a06MACD  06快速線   09慢速線";
inline constexpr const char* kMtmSpec = "a15mtm   10avg";

struct DataItem {
    int code;
    const char* label;    // the dialog's title and the display's label
    const char* periods;  // the dialog's period set
    bool named_bar;       // a custom bar offset's name follows the period letter
};

// Shows kDataItemDialog for the item; its token is the code, the bar
// character and the period letter (and a named bar offset's name).
BuilderResult build_data_item(const DataItem& item, const BuildContext& cx);

// An indicator's parameters stand either unpadded (one parameter; a custom
// variable's name only when the parameter is one) or in slots of three
// characters (every custom variable named, the bar offset's first).
enum class Fields { unpadded, slots };

struct Indicator {
    int code;
    const char* title;
    const char* spec;   // periods, then per parameter its default and label
    const char* label;  // display label, "( " included
    int count;          // parameters
    int limited;        // the first `limited` parameters are checked against the limit
    int limit;
    const char* limit_message;
    Fields fields;
    bool custom_ok;              // custom variables are offered and taken
    const char* ema_label = {};  // offers the EMA box; the label when it is ticked
    // The refusal of an answer that is neither a number nor a variable; by
    // default "<answer>不是數字!!" for one parameter, kMixedNotNumberMessage
    // for several.
    const char* other_message = {};
};

// Shows kIndicatorDialog for the indicator and checks its parameters.
BuilderResult build_indicator(const Indicator& ind, const BuildContext& cx);

// A function of one variable chosen in kVarDialog (Int, Abs, Sqr ...): the
// code followed by the variable's token code ("100".."125") or the custom
// variable's answer ("name#"); shown as head + the variable's caption or the
// answer + " )".
BuilderResult build_var_function(int code, const char* head, const BuildContext& cx);

// SAR回補價 (093) and SAR賣出價 (094) from kSarDialog; Max (096) and Min
// (097) over the variables ticked in kVarsDialog.
BuilderResult build_sar(int code, const BuildContext& cx);
BuilderResult build_max_min(int code, const BuildContext& cx);

// The refusals of a custom bar offset that a token cannot carry.
inline constexpr const char* kUnnamedBarMessage = "此項目的K線位置不可使用自訂變數!!";
inline constexpr const char* kUnnamedBarParamMessage = "K線位置使用自訂變數時，參數也必須是自訂變數!!";

}  // namespace strategy::palette
