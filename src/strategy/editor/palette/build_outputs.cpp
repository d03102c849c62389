// Builders of the statements 258..280 and of the moving-average tangle 327:
// debug output, command file, history variable, DMI_ADXR, row information,
// condition trigger, SMS, order, daily quote, custom variable, settlement
// day, linked information, technical line, the stock's code, name and market,
// message, trade volumes and wave highs and lows. (261, 263 and 264 are built
// with the array statements.) Each shows its dialog and reads the answers into
// the token; the display is the token's rendering, so what is inserted and
// what a reload shows agree.
//
// Free texts are checked before they go into the token: a "|" would split the
// line, a "/" shift the "/"-separated fields after it.

#include <algorithm>
#include <array>

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "script/code_writer.h"
#include "strategy/editor/palette/family_builders.h"
#include "strategy/editor/palette/param_answers.h"
#include "strategy/editor/palette/token_builders.h"
#include "strategy/editor/phone_number.h"
#include "strategy/program/render_fields_lo.h"
#include "strategy/program/token.h"
#include "strategy/program/variables.h"

namespace strategy {

namespace {

using namespace palette;

common::DialogVars& dv() { return common::dialog_vars(); }

// dlg_spec of the variable dialogs: "變數1", then "/" and each custom name.
std::string variable_spec(const Program& program) {
    std::string spec = "變數1";
    for (const std::string& name : collect_custom_names(program)) spec += "/" + name;
    return spec;
}

constexpr std::array<Indicator, 1> kIndicators{{
    {262, "DMI_ADXR", "a15DMI", "DMI_ADXR( ", 1, 1, 180, "DMI不可大於180!!", Fields::unpadded, true},
}};

BuilderResult build_debug(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_spec = variable_spec(cx.program);
    d.dlg_title = list_all_names(cx.names);
    if (!answered(kDebugDialog)) return cancelled();
    return fields_token(258, {d.dlg_params[1], d.dlg_params[2]}, cx);
}

// The fields of 259 are separated by "z"; its path marks "once" by a trailing
// "單", and adding the stock code splits the path at its first ".".
BuilderResult build_command_file(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kCommandFileDialog)) return cancelled();
    const std::string format = d.dlg_result;
    const std::string path = d.dlg_result2;
    const std::string& with_code = d.dlg_extra[1];
    if (path.empty() || (with_code != "0" && with_code != "1")) return cancelled();
    for (const std::string* text : {&format, &path}) {
        if (const auto m = check_entry_text(*text, EntryKind::text)) return refused(*m);
        if (text->find('z') != std::string::npos) return refused("文字請勿使用 [z] 字元");
    }
    if (path.ends_with("單")) return refused("命令檔路徑不可以 [單] 結尾");
    if (with_code == "1" && path.find('.') == std::string::npos)
        return refused("檔案後加上股票代號時，命令檔路徑必須有副檔名!!");
    const bool once = d.dlg_extra[0] == "單次";
    return rendered(
        script::write_token(259, {{script::field::params, format + "z" + path + (once ? "單z" : "z") + with_code}}),
        cx);
}

BuilderResult build_history_variable(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_spec = variable_spec(cx.program);
    if (!answered(kHistoryVariableDialog)) return cancelled();
    const std::string text = d.dlg_result + d.dlg_result2;
    if (const auto m = check_entry_text(text, EntryKind::field)) return refused(*m);
    // The renderer reads 20 characters; a longer pair would lose its end.
    if (common::char_count(text) > 20) return refused("變數名稱過長!!");
    return rendered(script::write_token(260, {{script::field::params, text}}), cx);
}

BuilderResult build_row_info(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_spec = list_all_names(cx.names);
    if (!answered(kRowInfoDialog)) return cancelled();
    const auto& p = d.dlg_params;
    return fields_token(265, {p[1], p[2], p[3], p[4], p[5], p[6], d.dlg_result2}, cx);
}

BuilderResult build_trigger(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_spec = list_scalar_names(cx.names);
    if (!answered(kTriggerDialog)) return cancelled();
    const auto& p = d.dlg_params;
    return fields_token(266, {d.dlg_result, p[1], p[2], p[3]}, cx);
}

// A number of fewer than kMinPhoneChars characters, or not a number, is a
// cancel (the dialog has told the user).
BuilderResult build_sms(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kSmsDialog)) return cancelled();
    const std::string phone = d.dlg_result;
    if (common::char_count(phone) < static_cast<std::size_t>(kMinPhoneChars) || !common::is_numeric(phone))
        return cancelled();
    return fields_token(267, {phone, d.dlg_result2, d.dlg_extra[0]}, cx);
}

BuilderResult build_order(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_spec = list_scalar_names(cx.names);
    if (!answered(kOrderDialog)) return cancelled();
    const auto& p = d.dlg_params;
    return fields_token(268, {d.dlg_result, p[1], p[2], p[3], p[4]}, cx);
}

BuilderResult build_daily_quote(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kDailyQuoteDialog)) return cancelled();
    return fields_token(269, {get_bar_pos_char(d.dlg_result), d.dlg_result2}, cx);
}

// A custom name that a dialog answer could mean otherwise: blank, built in
// or a numeric variable's name. A parameter answered so would be taken for
// the custom variable.
bool is_taken_name(const std::string& name, const VarNames& names) {
    const std::string bare = common::trim(name);
    if (bare.empty() || is_builtin_name(bare)) return true;
    return std::find(names.scalar.begin(), names.scalar.end(), bare) != names.scalar.end();
}

BuilderResult build_custom_variable(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_spec = variable_spec(cx.program);
    if (!answered(kCustomVariableDialog)) return cancelled();
    if (const auto m = check_custom_name_entry(cx.program, d.dlg_result)) return refused(*m);
    if (is_taken_name(d.dlg_result, cx.names)) return refused(taken_name_message(d.dlg_result));
    return rendered(script::write_token(270, {{script::field::custom_name, d.dlg_result}}), cx);
}

// The bar offset (a custom name written without its "#"), then the topic,
// whose "|" is written "=", the item and the name.
BuilderResult build_linked_info(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    if (!answered(kLinkedInfoDialog) || d.dlg_result2.empty()) return cancelled();
    const std::string bar = get_bar_pos_char(d.dlg_result);
    script::TokenWriter token(272);
    token.put(script::field::params, bar);
    if (bar == "#") {
        if (const auto m = check_custom_answer(d.dlg_result)) return refused(*m);
        token.append(d.dlg_result.substr(0, d.dlg_result.size() - 1));
    }
    std::string topic = d.dlg_result2;
    if (topic.find('=') != std::string::npos) return refused("LinkTopic請勿使用 [=] 字元");
    for (char& c : topic)
        if (c == '|') c = '=';
    for (const std::string* f : {&topic, &d.dlg_extra[0], &d.dlg_extra[1]}) {
        if (const auto m = check_entry_text(*f, EntryKind::field)) return refused(*m);
        token.append("/" + *f);
    }
    return rendered(token.take(), cx);
}

// The bar offset and the technical line's number (the last character of
// its name); a custom offset's name follows directly.
BuilderResult build_indicator_line(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    if (!answered(kIndicatorLineDialog) || d.dlg_result2.empty()) return cancelled();
    const std::string bar = get_bar_pos_char(d.dlg_result);
    script::TokenWriter token(273);
    token.put(script::field::bars_ago, bar).put(script::field::indicator_line, common::right_chars(d.dlg_result2, 1));
    if (bar == "#") {
        if (const auto m = check_custom_answer(d.dlg_result)) return refused(*m);
        token.put(script::field::bars_ago_name, d.dlg_result.substr(0, d.dlg_result.size() - 1));
    }
    return rendered(token.take(), cx);
}

BuilderResult build_message(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_title = "顯示訊息";
    d.dlg_spec = list_all_names(cx.names);
    if (!answered(kMessageDialog)) return cancelled();
    return fields_token(277, {d.dlg_result}, cx);
}

BuilderResult build_wave(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_spec = list_scalar_names(cx.names);
    d.dlg_result2 = list_all_names(cx.names);
    if (!answered(kWaveDialog)) return cancelled();
    const auto& p = d.dlg_params;
    return fields_token(280, {d.dlg_result, p[1], p[2], p[3], p[4]}, cx);
}

// 327: four bar counts in slots of three characters. All numbers: each at
// most 240 and at most what the period's bars give (longest_term), and
// the EMA mark "E" alone ends the token. Otherwise each count
// is a number, a variable or a custom name (listed after "["), and the EMA
// mark is "[E" after the names.
BuilderResult build_ma_tangle(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_title = "均線糾結%";
    d.dlg_spec = "a";  // every period, minutes to months
    if (!show_builder_dialog(kTangleDialog)) return cancelled();
    const BarPeriod b = read_bar_period();
    if (b.cancelled) return cancelled();
    const auto bar_name = bar_name_list(b);
    if (!bar_name) return cancelled();
    std::string names = *bar_name;

    std::array<ParamAnswer, 4> counts;
    bool all_numbers = true;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        counts[i] = read_param(d.dlg_params[i], true);
        all_numbers = all_numbers && counts[i].kind == ParamAnswer::number;
    }
    if (!all_numbers && (counts[0].kind == ParamAnswer::empty || counts[1].kind == ParamAnswer::empty))
        return cancelled();

    const bool ema = d.dlg_params[4] == "1";
    const int longest = longest_term(327, b.bar_char, b.letter, ema, 240);
    script::TokenWriter token(327);
    token.put(script::field::bars_ago, b.bar_char).put(script::field::period, b.letter);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const ParamAnswer& c = counts[i];
        switch (c.kind) {
        case ParamAnswer::number:
            if (!c.in_range) return refused(kWholeRangeMessage);
            if (all_numbers && c.value > 240) return refused(k240);
            if (!fits_slot(c)) return refused(kSlotRangeMessage);
            if (all_numbers && c.value > longest) return refused(bars_limit_message(longest));
            break;
        case ParamAnswer::custom:
            if (const auto m = check_custom_answer(c.text)) return refused(*m);
            names += listed_name(c.text);
            break;
        case ParamAnswer::scalar: break;
        default: return refused(kMixedNotNumberMessage);
        }
        token.put(script::field::term_lengths[i], slot_field(c));
    }
    if (all_numbers && names.empty()) token.append(ema ? "E" : "");
    else token.append(names + (ema ? "[E" : ""));
    return rendered(token.take(), cx);
}

}  // namespace

bool is_output_code(int code) { return (code >= 258 && code <= 280) || code == 327; }

BuilderResult build_output_token(int code, const BuildContext& cx) {
    dv().dlg_ema_opt = 0;
    if (const auto* ind = find_code(kIndicators, code)) return build_indicator(*ind, cx);
    switch (code) {
    case 258: return build_debug(cx);
    case 259: return build_command_file(cx);
    case 260: return build_history_variable(cx);
    case 265: return build_row_info(cx);
    case 266: return build_trigger(cx);
    case 267: return build_sms(cx);
    case 268: return build_order(cx);
    case 269: return build_daily_quote(cx);
    case 270: return build_custom_variable(cx);
    case 272: return build_linked_info(cx);
    case 273: return build_indicator_line(cx);
    case 277: return build_message(cx);
    case 280: return build_wave(cx);
    case 327: return build_ma_tangle(cx);
    case 271:
    case 274:
    case 275:
    case 276:
    case 278:
    case 279: return rendered(code_text(code), cx);
    default: return cancelled();
    }
}

}  // namespace strategy
