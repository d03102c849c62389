// Builders of the array statements: each shows its dialog, and an answer
// becomes the token's fixed fields (array numbers in two digits, cells and
// counts in three, the codes of 陣列交叉 and 陣列背離 right-aligned in four,
// a value as answered at the end). The display is the token as the program
// area renders it.

#include "common/dialog_protocol.h"
#include "strategy/editor/palette/param_answers.h"
#include "strategy/editor/palette/token_builders.h"
#include "strategy/program/render.h"
#include "strategy/program/token.h"
#include "script/code_writer.h"

namespace strategy {

namespace {

common::DialogVars& dv() { return common::dialog_vars(); }

// A whole number of the answer in `width` characters: zero-filled after its
// sign ("5" -> "005", "-3" -> "-03").
std::string zero_filled(const std::string& answer, std::size_t width) {
    const bool negative = answer.starts_with('-');
    std::string digits = negative ? answer.substr(1) : answer;
    const std::size_t room = width - (negative ? 1 : 0);
    if (digits.size() < room) digits.insert(0, room - digits.size(), '0');
    return (negative ? "-" : "") + digits;
}

std::string two(const std::string& answer) { return zero_filled(answer, 2); }
std::string three(const std::string& answer) { return zero_filled(answer, 3); }
// Right-aligned in four characters, blanks on the left.
std::string four(const std::string& answer) {
    return answer.size() < 4 ? std::string(4 - answer.size(), ' ') + answer : answer;
}

// Shows the dialog after emptying the answer; the fields of its answer, or
// nothing when it was cancelled.
bool answered(const char* dialog) {
    dv().dlg_result.clear();
    return palette::show_builder_dialog(dialog) && !dv().dlg_result.empty();
}

std::string fields_of(int code, const common::DialogVars& d) {
    switch (code) {
    case 191: return d.dlg_result;
    case 192: return three(d.dlg_result) + three(d.dlg_result2) + two(d.dlg_extra[1]) + d.dlg_extra[0];
    case 193:
        return two(d.dlg_result) + three(d.dlg_params[1]) + three(d.dlg_params[2]) + d.dlg_result2 + d.dlg_extra[0] +
               d.dlg_params[3];
    case 194:
    case 196: return two(d.dlg_result) + three(d.dlg_result2) + three(d.dlg_extra[0]);
    case 195: return two(d.dlg_result) + d.dlg_result2 + three(d.dlg_extra[0]) + d.dlg_extra[1];
    case 197:
    case 261:
    case 263:
    case 264: return two(d.dlg_result) + three(d.dlg_result2) + three(d.dlg_extra[0]) + d.dlg_extra[1];
    case 198:
        return two(d.dlg_result) + two(d.dlg_result2) + four(d.dlg_params[0]) + four(d.dlg_params[1]) +
               four(d.dlg_params[2]) + four(d.dlg_params[3]);
    case 199:
        return two(d.dlg_result) + two(d.dlg_result2) + four(d.dlg_params[0]) + four(d.dlg_params[1]) +
               four(d.dlg_params[2]) + four(d.dlg_params[3]) + four(d.dlg_extra[0]) + four(d.dlg_params[4]);
    case 200:
        return two(d.dlg_result) + (d.dlg_result2.empty() ? "00" : two(d.dlg_result2)) + three(d.dlg_params[0]) +
               three(d.dlg_params[1]) + three(d.dlg_params[2]);
    case 241: return two(d.dlg_result) + three(d.dlg_result2) + three(d.dlg_extra[0]) + d.dlg_extra[1];
    default: return {};
    }
}

const char* dialog_of(int code) {
    switch (code) {
    case 191: return kArrayCellDialog;
    case 192: return kArraySortDialog;
    case 193: return kArrayArithmeticDialog;
    case 194: return kArraySumDialog;
    case 195: return kArrayShiftDialog;
    case 196: return kArrayLevelDialog;
    case 197: return kArrayFillDialog;
    case 198: return kArrayCrossDialog;
    case 199: return kArrayDivergenceDialog;
    case 200: return kArrayHighsLowsDialog;
    case 241: return kArrayCellFillDialog;
    case 261:
    case 263:
    case 264: return kArrayStatisticDialog;
    default: return nullptr;
    }
}

const char* statistic_title(int code) {
    switch (code) {
    case 261: return "陣列均值";
    case 263: return "陣列EMA";
    case 264: return "陣列標準差";
    default: return nullptr;
    }
}

}  // namespace

bool is_array_code(int code) { return dialog_of(code) != nullptr; }

BuilderResult build_array_token(int code, const BuildContext& cx) {
    const char* dialog = dialog_of(code);
    if (!dialog) return {{}, {}, -1};
    if (const char* title = statistic_title(code)) dv().dlg_title = title;
    if (!answered(dialog)) return {{}, {}, -1};
    std::string token = script::write_token(code, {{script::field::params, fields_of(code, dv())}});
    std::string shown = token;
    std::string display = render_token(shown, cx.names);
    return {std::move(token), std::move(display), 0};
}

}  // namespace strategy
