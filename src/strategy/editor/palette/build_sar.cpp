// Builders of the parabolic SAR prices (093, 094) and of Max and Min over the
// program's variables (096, 097).
//
// A SAR token holds its three parameters in fixed slots after the bar
// offset and the period: K線數 in three characters ("003", "Va ", "#  "),
// 調整係數 and 最大值 in four ("0.02", "Va  ", "#   "), then the name list of
// the custom variables it uses, the bar offset's first.

#include <algorithm>
#include <array>

#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "script/code_writer.h"
#include "strategy/editor/palette/family_builders.h"
#include "strategy/editor/palette/param_answers.h"
#include "strategy/program/render_fields_lo.h"
#include "strategy/program/token.h"
#include "strategy/program/variables.h"

namespace strategy::palette {

namespace {

constexpr const char* kSarRangeMessage = "參數錯誤!!";
constexpr const char* kFactorRangeMessage = "參數必須介於0到9.99之間!!";
constexpr const char* kNamesTooLongMessage = "自訂變數名稱總長度不可超過100個字元!!";

// K線數, 調整係數 and 最大值.
constexpr script::FieldSpec kSarSlots[]{script::field::length, script::field::sar_step, script::field::sar_max};
constexpr std::size_t kFactorWidth = script::field::sar_step.width;

// A factor as the token stores it: its single-precision value in the pattern
// "0.00"; nothing when that is not four characters (negative, or 9.995 and up).
std::optional<std::string> factor_slot(double v) {
    std::string text = common::format_number(common::single(v), "0.00");
    if (text.size() != kFactorWidth) return std::nullopt;
    return text;
}

}  // namespace

BuilderResult build_sar(int code, const BuildContext& cx) {
    auto& d = common::dialog_vars();
    const std::string title = code == 93 ? "SAR回補價" : "SAR賣出價";
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_title = title;
    d.dlg_spec = "a";  // every period
    if (!show_builder_dialog(kSarDialog)) return cancelled();

    std::array<ParamAnswer, 3> ps;
    for (std::size_t i = 0; i < ps.size(); ++i) ps[i] = read_param(d.dlg_params[i], true);
    const bool all_numbers =
        std::all_of(ps.begin(), ps.end(), [](const auto& p) { return p.kind == ParamAnswer::number; });
    if (all_numbers) {
        const double count = common::round_even(common::val(ps[0].text));
        if (count > 50 || common::single(common::val(ps[1].text)) > 0.5 || common::single(common::val(ps[2].text)) > 1)
            return refused(kSarRangeMessage);
    } else if (std::any_of(ps.begin(), ps.end(), [](const auto& p) { return p.kind == ParamAnswer::empty; })) {
        return cancelled();
    }

    const BarPeriod b = read_bar_period();
    if (b.cancelled) return cancelled();
    const auto bar_name = bar_name_list(b);
    if (!bar_name) return cancelled();
    std::string names = *bar_name;

    script::TokenWriter token(code);
    token.put(script::field::bars_ago, b.bar_char).put(script::field::period, b.letter);
    std::string display = b.prefix + title + "( ";
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const ParamAnswer& p = ps[i];
        const bool factor = i > 0;
        const script::FieldSpec& slot = kSarSlots[i];
        switch (p.kind) {
        case ParamAnswer::number:
            if (!factor) {
                if (!p.in_range) return refused(kWholeRangeMessage);
                if (!fits_slot(p)) return refused(kSlotRangeMessage);
                token.fill(slot, slot_field(p));
                display += std::to_string(p.value);
            } else {
                const double v = common::val(p.text);
                const auto slot_text = factor_slot(v);
                if (!slot_text) return refused(kFactorRangeMessage);
                token.fill(slot, *slot_text);
                display += common::single_text(common::single(v));
            }
            break;
        case ParamAnswer::custom:
            if (const auto m = check_custom_answer(p.text)) return refused(*m);
            token.fill(slot, "#");
            names += listed_name(p.text);
            display += p.text;
            break;
        case ParamAnswer::scalar:
            token.fill(slot, p.text);
            display += p.text;
            break;
        default: return refused(kMixedNotNumberMessage);
        }
        display += i + 1 < ps.size() ? " , " : " )";
    }
    return {token.append(names).take(), display, 0};
}

BuilderResult build_max_min(int code, const BuildContext& cx) {
    auto& d = common::dialog_vars();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_title = code == 96 ? "Max變數名稱" : "Min變數名稱";
    d.dlg_spec = list_scalar_names(cx.names);
    if (!answered(kVarsDialog)) return cancelled();
    const std::string items = d.dlg_result;
    const std::string customs = d.dlg_params[1];

    // Two characters per ticked box: "00".."25", or "##" for the next custom name.
    if (items.size() % 2 != 0) return cancelled();
    std::size_t hashes = 0;
    for (std::size_t i = 0; i < items.size(); i += 2) {
        const std::string item = items.substr(i, 2);
        if (item == "##") ++hashes;
        else if (const auto n = field_whole_number(item); !common::is_numeric(item) || !n || *n < 0 || *n > 25)
            return cancelled();
    }
    // "up#k#" splits into "up#", "k#" and an empty last piece.
    std::vector<std::string> names = split_hash_params(customs);
    names.pop_back();
    if (names.size() != hashes || !(customs.empty() || customs.ends_with('#'))) return cancelled();
    for (const std::string& n : names)
        if (const auto m = check_custom_answer(n)) return refused(*m);
    if (common::char_count(customs) > static_cast<std::size_t>(kNameListChars)) return refused(kNamesTooLongMessage);

    return rendered(script::TokenWriter(code)
                        .put(script::field::variable_list, items)
                        .append(customs.empty() ? "" : "[" + customs)
                        .take(),
                    cx);
}

}  // namespace strategy::palette
