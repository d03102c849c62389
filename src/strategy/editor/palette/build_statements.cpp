// Builders of the statements 201..234: support lines, consolidation, share
// capital, revenue, the data items and indicators of this range, the chart
// drawings, the indicator rows, the string functions and conversions, the
// hot key and the delay. Each shows its dialog, reads the answers into the
// token's fields and takes the display from the token's rendering.
//
// A typed text never reaches a token with a "|" (it would split the line) or,
// in a "/"-separated token, a "/" (it would shift the fields after it): such
// an answer is refused with check_entry_text's message.

#include <array>
#include <initializer_list>
#include <vector>

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "script/code_writer.h"
#include "strategy/editor/palette/family_builders.h"
#include "strategy/editor/palette/param_answers.h"
#include "strategy/editor/palette/token_builders.h"
#include "strategy/program/render.h"
#include "strategy/program/render_fields_lo.h"
#include "strategy/program/token.h"
#include "strategy/program/variables.h"
#include "ui/dialogs.h"

namespace strategy {

namespace {

using namespace palette;

common::DialogVars& dv() { return common::dialog_vars(); }

// ---- 201..209 ---------------------------------------------------------------

bool is_flag(const std::string& s) { return s == "0" || s == "1"; }

BuilderResult build_support_lines(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kSupportLineDialog)) return cancelled();
    const std::string kind = d.dlg_result;
    if ((kind != "1" && kind != "2") || !is_flag(d.dlg_params[0]) || !is_flag(d.dlg_params[1]) ||
        !is_flag(d.dlg_params[2]))
        return cancelled();
    namespace F = script::field;
    return rendered(script::write_token(201, {{F::bars_ago, "0"},
                                              {F::period, std::string(1, static_cast<char>('@' + (kind[0] - '0')))},
                                              {F::short_lines, d.dlg_params[0]},
                                              {F::mid_lines, d.dlg_params[1]},
                                              {F::long_lines, d.dlg_params[2]}}),
                    cx);
}

// A distance or width of the consolidation block: a whole number 0..999 or a
// numeric variable's code (900 and up), in three characters; a number the
// slot cannot hold is refused (its message shown).
std::optional<std::string> slot_of(const std::string& answer) {
    const ParamAnswer a = read_param(answer, false);
    if (a.kind != ParamAnswer::number) return std::nullopt;
    if (!a.in_range || !fits_slot(a)) {
        tell_error(kSlotRangeMessage);
        return std::nullopt;
    }
    return slot_field(a);
}

BuilderResult build_consolidation(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kConsolidationDialog)) return cancelled();
    const std::string letter = get_period_letter(d.dlg_extra[0]);
    if (letter.empty()) return cancelled();
    const auto distance = slot_of(d.dlg_result);
    const auto width = distance ? slot_of(d.dlg_result2) : std::nullopt;
    if (!width) return cancelled();
    namespace F = script::field;
    return rendered(
        script::write_token(
            202, {{F::bars_ago, "0"}, {F::period, letter}, {F::block_distance, *distance}, {F::block_width, *width}}),
        cx);
}

BuilderResult build_revenue(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kRevenueDialog) || d.dlg_result2.empty()) return cancelled();
    if (const auto m = check_entry_text(d.dlg_result2, EntryKind::text)) return refused(*m);
    return rendered(script::write_token(204, {{script::field::bars_ago, get_bar_pos_char(d.dlg_result)},
                                              {script::field::period, "N"},
                                              {script::field::fundamental_name, d.dlg_result2}}),
                    cx);
}

// The two data items of this range name no custom bar offset (their token
// has no field for the name), so none is offered.
constexpr std::array<DataItem, 4> kDataItems{{
    {205, "成交筆數", "m", false},
    {206, "融資使用率%", "d", false},
    {217, "K線日期", "a", true},
    {218, "K線時間", "a", true},
}};

constexpr std::array<Indicator, 2> kIndicators{{
    {207, "均線趨勢", "a10K線數", "均線趨勢( ", 1, 1, 240, k240, Fields::slots, true, "EMA趨勢( "},
    {208, "均線斜度", "a10K線數", "均線斜度( ", 1, 1, 240, k240, Fields::slots, true, "EMA斜度( "},
}};

BuilderResult build_money_flow(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    if (!answered(kMoneyFlowDialog)) return cancelled();
    const std::string kind = d.dlg_params[0];
    const std::string letter = get_period_letter(d.dlg_result2);
    if ((kind != "1" && kind != "2") || letter.empty()) return cancelled();

    const ParamAnswer bars = read_param(d.dlg_params[1], true);
    switch (bars.kind) {
    case ParamAnswer::number:
        if (!bars.in_range) return refused(kWholeRangeMessage);
        if (bars.value > 240) return refused(k240);
        if (!fits_slot(bars)) return refused(kSlotRangeMessage);
        break;
    case ParamAnswer::custom:
        if (const auto m = check_custom_answer(bars.text)) return refused(*m);
        break;
    case ParamAnswer::scalar: break;
    case ParamAnswer::empty: return cancelled();
    case ParamAnswer::other: return refused(bars.text + kNotNumberSuffix);
    }

    const std::string bar_char = get_bar_pos_char(d.dlg_result);
    std::string names;
    if (bar_char == "#") {
        if (const auto m = check_custom_answer(d.dlg_result)) return refused(*m);
        names = listed_name(d.dlg_result);
    }
    if (bars.kind == ParamAnswer::custom) names += listed_name(bars.text);
    if (const int longest = longest_term(209, bar_char, letter, false, 240, kind == "1" ? 1 : 2);
        bars.kind == ParamAnswer::number && bars.value > longest)
        return refused(bars_limit_message(longest));
    namespace F = script::field;
    script::TokenWriter token(209);
    token.put(F::bars_ago, bar_char).put(F::period, letter).put(F::mfi_kind, kind).put(F::mfi_length, slot_field(bars));
    return rendered(token.append(names).take(), cx);
}

// ---- 210..222 ---------------------------------------------------------------

struct Drawing {
    int code;
    const char* dialog;
    const char* title;              // nullptr: unchanged; "" : the list of all names
    const script::FieldSpec* list;  // the "/" list of the token's fields
    std::array<int, 13> params{};   // the dlg_params of the token's fields, 0 ends
};

constexpr const char* kAllNames = "";
constexpr const script::FieldSpec* kText = &script::field::text_params;
constexpr const script::FieldSpec* kLong = &script::field::long_params;
constexpr std::array<Drawing, 7> kDrawings{{
    {210, kStraightLineDialog, nullptr, kText, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    {211, kRectangleDialog, nullptr, kText, {1, 2, 3, 4, 5, 6, 7, 8, 10}},
    {212, kStepLineDialog, nullptr, kText, {1, 2, 3, 4, 5, 10, 11, 12, 13}},
    {213, kCircleDialog, "圓形設定", kText, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {214, kEllipseDialog, "橢圓形設定", kText, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {215, kTextDialog, kAllNames, kLong, {1, 2, 3, 4, 5, 6, 7, 8, 10}},
    {219, kColumnDialog, nullptr, kText, {1, 2, 3, 4, 10, 11, 12, 13}},
}};

void preset_drawing(const char* title, const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_spec = list_scalar_names(cx.names);
    if (title) d.dlg_title = *title ? title : list_all_names(cx.names);
}

BuilderResult build_drawing(const Drawing& dr, const BuildContext& cx) {
    preset_drawing(dr.title, cx);
    if (!answered(dr.dialog)) return cancelled();
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < dr.params.size() && dr.params[i] != 0; ++i) {
        const std::string& field = dv().dlg_params[static_cast<std::size_t>(dr.params[i])];
        if (const auto m = check_entry_text(field, EntryKind::field)) return refused(*m);
        fields.push_back(field);
    }
    return rendered(script::TokenWriter(dr.code).put_list(*dr.list, fields).take(), cx);
}

BuilderResult build_info_row(const BuildContext& cx) {
    preset_drawing(kAllNames, cx);
    if (!answered(kInfoDialog)) return cancelled();
    const auto& d = dv();
    if (const auto m = check_entry_text(d.dlg_result2, EntryKind::field)) return refused(*m);
    // The second field is always "inp2"; the main answer ends the list.
    std::vector<std::string> fields;
    for (int i : {1, 3, 4, 5, 6, 7, 8, 9, 10}) {
        const std::string& field = d.dlg_params[static_cast<std::size_t>(i)];
        if (const auto m = check_entry_text(field, EntryKind::field)) return refused(*m);
        if (i == 3) fields.emplace_back("inp2");
        fields.push_back(field);
    }
    fields.push_back(d.dlg_result2);
    return rendered(script::TokenWriter(220).put_list(script::field::long_params, fields).take(), cx);
}

BuilderResult build_data_count(const BuildContext& cx) {
    const std::string path = ui::input_box("輸入欲查詢之檔案路徑");
    if (path.empty()) return cancelled();
    if (const auto m = check_entry_text(path, EntryKind::text)) return refused(*m);
    dv().dlg_title = path;
    return rendered(script::write_token(216, {{script::field::params, path}}), cx);
}

BuilderResult build_custom_indicator(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kCustomIndicatorDialog)) return cancelled();
    if (const auto m = check_entry_text(d.dlg_params[2], EntryKind::text)) return refused(*m);
    return rendered(script::write_token(221, {{script::field::params, d.dlg_params[1] + d.dlg_params[2]}}), cx);
}

BuilderResult build_system_indicator(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kSystemIndicatorDialog)) return cancelled();
    const auto& p = d.dlg_params;
    if (const auto m = check_texts({p[1], p[2], p[3], p[4], p[5]}, EntryKind::field)) return refused(*m);
    return rendered(
        script::TokenWriter(222).put_list(script::field::long_params, {p[1], p[2], p[3], p[4], p[5]}).take(), cx);
}

// ---- 223..234 ---------------------------------------------------------------

BuilderResult build_text_literal(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_title = "請輸入文字";
    d.dlg_result.clear();
    d.dlg_params[4].clear();
    if (!show_builder_dialog(kInputDialog)) return cancelled();
    if (d.dlg_result.empty() && d.dlg_params[4] != "ok") return cancelled();
    if (const auto m = check_entry_text(d.dlg_result, EntryKind::text)) return refused(*m);
    return rendered(script::write_token(script::code::text_literal, {{script::field::marked_text, "^" + d.dlg_result}}),
                    cx);
}

// Len and Trim: the string variable's answer 100..109 (S1$..S10$).
BuilderResult build_one_string(int code, const char* title, const BuildContext& cx) {
    auto& d = dv();
    d.dlg_title = title;
    d.dlg_spec = list_str_names();
    d.dlg_result.clear();  // no custom names: only S1$..S10$ are offered
    if (!answered(kVarDialog)) return cancelled();
    const auto n = field_whole_number(d.dlg_result);
    if (!n || *n < 100 || *n > 109) return cancelled();
    return rendered(script::write_token(code, {{script::field::variable, d.dlg_result}}), cx);
}

// Left, Right, Mid and Instr: the string variable's code 300..309, then its
// further answers after "/".
BuilderResult build_string_function(int code, const char* dialog, const char* title, int extra,
                                    const BuildContext& cx) {
    auto& d = dv();
    d.dlg_title = title;
    d.dlg_spec = list_str_names();
    d.dlg_result.clear();
    if (!answered(dialog)) return cancelled();
    const auto n = field_whole_number(d.dlg_result);
    if (!n || *n < 300 || *n > 309) return cancelled();
    std::vector<std::string> fields{d.dlg_result};
    for (int i = 1; i <= extra; ++i) {
        const std::string& field = d.dlg_params[static_cast<std::size_t>(i)];
        if (field.empty()) return cancelled();
        if (const auto m = check_entry_text(field, EntryKind::field)) return refused(*m);
        fields.push_back(field);
    }
    return rendered(script::TokenWriter(code).put_list(script::field::long_params, fields).take(), cx);
}

BuilderResult build_one_value(int code, const char* title, bool strings, const BuildContext& cx) {
    auto& d = dv();
    d.dlg_title = title;
    d.dlg_spec = strings ? list_str_names() : list_scalar_names(cx.names);
    d.dlg_result = list_custom_names(cx.program);
    if (!answered(kOneValueDialog)) return cancelled();
    if (const auto m = check_entry_text(d.dlg_result, EntryKind::text)) return refused(*m);
    return rendered(script::write_token(code, {{script::field::argument, d.dlg_result}}), cx);
}

BuilderResult build_hot_key(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kHotKeyDialog)) return cancelled();
    if (const auto m = check_texts({d.dlg_result, d.dlg_params[1], d.dlg_params[2]}, EntryKind::field))
        return refused(*m);
    if (d.dlg_params[1].empty()) return cancelled();
    return rendered(script::TokenWriter(233)
                        .put_list(script::field::long_params, {d.dlg_result, d.dlg_params[1], d.dlg_params[2]})
                        .take(),
                    cx);
}

}  // namespace

BuilderResult build_statement_token(int code, const BuildContext& cx) {
    dv().dlg_ema_opt = 0;
    if (const auto* item = find_code(kDataItems, code)) return build_data_item(*item, cx);
    if (const auto* ind = find_code(kIndicators, code)) return build_indicator(*ind, cx);
    if (const auto* dr = find_code(kDrawings, code)) return build_drawing(*dr, cx);
    switch (code) {
    case 201: return build_support_lines(cx);
    case 202: return build_consolidation(cx);
    case 203: return rendered("203", cx);
    case 204: return build_revenue(cx);
    case 209: return build_money_flow(cx);
    case 216: return build_data_count(cx);
    case 220: return build_info_row(cx);
    case 221: return build_custom_indicator(cx);
    case 222: return build_system_indicator(cx);
    case 223: return build_text_literal(cx);
    case 224: return build_one_string(224, "Len函數設定", cx);
    case 225: return build_string_function(225, kLeftRightDialog, "Left函數設定", 1, cx);
    case 226: return build_string_function(226, kLeftRightDialog, "Right函數設定", 1, cx);
    case 227: return build_string_function(227, kMidDialog, "Mid函數設定", 2, cx);
    case 228: return build_string_function(228, kInstrDialog, "Instr函數設定", 2, cx);
    case 229: return build_one_string(229, "Trim函數設定", cx);
    case 230: return build_one_value(230, "Space函數設定", false, cx);
    case 231: return build_one_value(231, "Cstr函數設定", false, cx);
    case 232: return build_one_value(232, "Cnum函數設定", true, cx);
    case 233: return build_hot_key(cx);
    case 234: return build_one_value(234, "時間延遲設定", false, cx);
    default: return cancelled();
    }
}

}  // namespace strategy
