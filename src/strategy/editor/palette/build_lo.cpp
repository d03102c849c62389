// Builders of codes 000..099: operators, keywords and literals; the data
// items; the indicator values.

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "script/code_writer.h"
#include "strategy/editor/palette/family_builders.h"
#include "strategy/editor/palette/param_answers.h"
#include "strategy/editor/palette/token_builders.h"
#include "strategy/program/render.h"
#include "strategy/program/render_fields_lo.h"
#include "strategy/program/token.h"
#include "strategy/program/variables.h"

namespace strategy {

namespace {

using namespace palette;

common::DialogVars& dv() { return common::dialog_vars(); }

BuilderResult made(std::string token, std::string display) { return {std::move(token), std::move(display), 0}; }

// ---- operators, keywords and literals -------------------------------------

bool is_fixed_code(int code) { return (code >= 0 && code <= 21) || code == 23 || code == 26 || code == 27; }

BuilderResult build_goto() {
    auto& d = dv();
    d.dlg_title = "請輸入行號";
    d.dlg_spec.clear();
    d.dlg_result.clear();
    if (!show_builder_dialog(kInputDialog)) return cancelled();
    const std::string answer = d.dlg_result;
    if (answer.empty()) return cancelled();
    if (!common::is_numeric(answer)) return refused(answer + kNotNumberSuffix);
    const auto line = common::to_int32(common::val(answer));
    if (!line) return refused(kWholeRangeMessage);
    if (*line % 10 != 0) return refused("行號必須是10的倍數!!");
    return made(script::write_token(22, {{script::field::goto_target, answer}}), "Goto( " + answer + " )");
}

BuilderResult build_show() {
    auto& d = dv();
    d.dlg_result.clear();  // a dialog closed without an answer cancels
    if (!show_builder_dialog(kShowDialog)) return cancelled();
    const std::string side = d.dlg_result;
    if (side != "U" && side != "D") return cancelled();
    const std::string marker = d.dlg_extra[0].empty() ? "◎" : d.dlg_extra[0];
    if (const auto m = check_entry_text(marker + d.dlg_result2, EntryKind::text)) return refused(*m);
    return made(script::write_token(24, {{script::field::show_side, side},
                                         {script::field::show_marker, marker},
                                         {script::field::show_colour, d.dlg_result2}}),
                std::string("Show [ 股票代號 名稱 ]") + (side == "U" ? "K線上方" : "K線下方") + " , " + marker);
}

BuilderResult build_number() {
    auto& d = dv();
    d.dlg_title = "請輸入數值";
    d.dlg_result.clear();
    if (!show_builder_dialog(kInputDialog)) return cancelled();
    const std::string answer = d.dlg_result;
    if (answer.empty()) return cancelled();
    if (!common::is_numeric(answer)) return refused(answer + kNotNumberSuffix);
    return made(script::write_token(25, {{script::field::number, answer}}), answer);
}

// A variable answer of the Int and Round dialogs: a numeric variable's token
// code ("100".."125") or a custom variable's name followed by "#".
enum class VarAnswer { code, custom, none };
VarAnswer var_answer_kind(const std::string& answer) {
    if (answer.ends_with('#')) return VarAnswer::custom;
    if (const auto n = field_whole_number(answer); n && *n >= 100 && *n <= 125) return VarAnswer::code;
    return VarAnswer::none;
}

BuilderResult build_round(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_spec = list_scalar_names(cx.names);
    if (!show_builder_dialog(kRoundDialog)) return cancelled();
    const std::string answer = d.dlg_result;
    const std::string decimals = d.dlg_result2;
    if (decimals.size() != 1 || decimals[0] < '0' || decimals[0] > '4') return cancelled();
    switch (var_answer_kind(answer)) {
    case VarAnswer::custom:
        if (const auto m = check_custom_answer(answer)) return refused(*m);
        return made(script::TokenWriter(29)
                        .put(script::field::variable, "###")
                        .put(script::field::decimals, decimals)
                        .append("[")
                        .put(script::field::round_name, answer)
                        .take(),
                    "Round( " + answer + " , " + decimals + " )");
    case VarAnswer::code:
        return made(script::write_token(29, {{script::field::variable, answer}, {script::field::decimals, decimals}}),
                    "Round( " + var_code_caption(cx.names, answer) + " , " + decimals + " )");
    case VarAnswer::none: return cancelled();
    }
    return cancelled();
}

BuilderResult build_print(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_spec = list_all_names(cx.names);
    if (!show_builder_dialog(kPrintDialog)) return cancelled();
    const auto value = field_whole_number(d.dlg_result);
    if (!value || *value < 0 || *value > 999) return cancelled();
    const std::string text = d.dlg_result2;
    if (const auto m = check_entry_text(text, EntryKind::text)) return refused(*m);
    const std::string value_code = common::format_number(*value, "000");
    return made(script::write_token(30, {{script::field::variable, value_code}, {script::field::slash_params, text}}),
                "Print( " + text + " , " + button_caption(cx.names, value_code) + " )");
}

// ---- bar offset and period ------------------------------------------------

}  // namespace

BuilderResult palette::build_var_function(int code, const char* head, const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_title = "請選擇變數名稱";
    d.dlg_spec = list_scalar_names(cx.names);
    if (!show_builder_dialog(kVarDialog)) return cancelled();
    const std::string answer = d.dlg_result;
    switch (var_answer_kind(answer)) {
    case VarAnswer::custom:
        if (const auto m = check_custom_answer(answer)) return refused(*m);
        return made(script::write_token(code, {{script::field::custom_name, answer}}), head + answer + " )");
    case VarAnswer::code:
        return made(script::write_token(code, {{script::field::variable, answer}}),
                    head + var_code_caption(cx.names, answer) + " )");
    case VarAnswer::none: return cancelled();
    }
    return cancelled();
}

BarPeriod palette::read_bar_period() {
    const auto& d = dv();
    BarPeriod b;
    b.letter = get_period_letter(d.dlg_result2);
    if (d.dlg_result.empty() || b.letter.empty()) {
        b.cancelled = true;
        return b;
    }
    b.bar_char = get_bar_pos_char(d.dlg_result);
    if (b.bar_char == "#") b.custom = d.dlg_result;
    b.prefix = make_period_suffix(d.dlg_result, d.dlg_result2);
    return b;
}

std::optional<std::string> palette::bar_name_list(const BarPeriod& b) {
    if (b.custom.empty()) return std::string();
    if (const auto m = check_custom_answer(b.custom)) {
        tell_error(*m);
        return std::nullopt;
    }
    return listed_name(b.custom);
}

namespace {

// ---- data items -----------------------------------------------------------

constexpr std::array<DataItem, 29> kDataItems{{
    {31, "開盤價", "a", true},
    {32, "最高價", "a", true},
    {33, "最低價", "a", true},
    {34, "收盤價", "a", true},
    {35, "漲跌", "a", true},
    {36, "漲跌幅", "a", true},
    {37, "成交量", "a", true},
    {38, "成交金額", "m", false},
    {39, "內盤量", "d", false},
    {40, "外盤量", "d", false},
    {41, "融資", "d", false},
    {42, "融券", "d", false},
    {43, "當沖量", "d", false},
    {44, "本益比", "d", false},
    {45, "週轉率", "d", false},
    {46, "外資買賣超", "m", false},
    {47, "投信買賣超", "m", false},
    {48, "自營商買賣超", "m", false},
    {49, "外資持股", "d", false},
    {50, "外資持股比", "d", false},
    {51, "外資買賣相抵", "m", false},
    {52, "投信買賣相抵", "m", false},
    {53, "自營商買賣相抵", "m", false},
    {55, "漲停板", "d", false},
    {56, "跌停板", "d", false},
    {57, "漲停未鎖", "d", false},
    {58, "漲停未鎖", "d", false},
    {91, "進出貨增減幅", "d", false},
    {92, "進出貨位階", "d", false},
}};

}  // namespace

BuilderResult palette::refused(const std::string& message) {
    tell_error(message);
    return cancelled();
}

bool palette::answered(const char* dialog) { return show_builder_dialog(dialog) && !dv().dlg_result.empty(); }

BuilderResult palette::rendered(std::string token, const BuildContext& cx) {
    std::string shown = token;
    std::string display = render_token(shown, cx.names);
    return {std::move(token), std::move(display), 0};
}

BuilderResult palette::build_data_item(const DataItem& item, const BuildContext& cx) {
    auto& d = dv();
    // Items that cannot name a custom bar offset are not offered one.
    d.dlg_result = item.named_bar ? list_custom_names(cx.program) : "";
    d.dlg_title = item.label;
    d.dlg_spec = item.periods;
    if (!show_builder_dialog(kDataItemDialog)) return cancelled();
    const BarPeriod b = read_bar_period();
    if (b.cancelled) return cancelled();
    script::TokenWriter token(item.code);
    token.put(script::field::bars_ago, b.bar_char).put(script::field::period, b.letter);
    if (!b.custom.empty()) {
        if (!item.named_bar) return refused(kUnnamedBarMessage);
        if (const auto m = check_custom_answer(b.custom)) return refused(*m);
        token.put(script::field::bars_ago_name, b.custom.substr(0, b.custom.size() - 1));
    }
    return made(token.take(), b.prefix + item.label);
}

namespace {

BuilderResult build_institution_range() {
    auto& d = dv();
    if (!show_builder_dialog(kInstitutionDialog)) return cancelled();
    const std::string group = d.dlg_result;
    if (group != "外資" && group != "投信") return cancelled();
    const ParamAnswer days = read_param(d.dlg_result2, false);
    switch (days.kind) {
    case ParamAnswer::number:
        if (!days.in_range) return refused(kWholeRangeMessage);
        if (days.value > 180) return refused("天數不可大於180天!!");
        break;
    case ParamAnswer::scalar: break;
    case ParamAnswer::empty: return cancelled();
    default: return refused(days.text + kNotNumberSuffix);
    }
    return made(script::write_token(54, {{script::field::investor, group}, {script::field::investor_days, days.text}}),
                "法人區間買賣( " + group + " , " + days.text + " )");
}

// ---- indicator values -----------------------------------------------------

constexpr const char* kMacd = kMacdSpec;
constexpr const char* kMtm = kMtmSpec;
constexpr Fields U = Fields::unpadded;
constexpr Fields S3 = Fields::slots;

constexpr std::array<Indicator, 35> kIndicators{{
    {59, "均量", "a10K線數", "均量( ", 1, 1, 180, "K線數不可大於180!!", U, true},
    {60, "均價", "a10K線數", "均價( ", 1, 1, 240, k240, S3, true, "EMA( "},
    {61, "均線交叉", "a10快速線   20慢速線", "均線交叉( ", 2, 2, 240, k240, S3, true, "EMA交叉( "},
    {62, "成交量位階", "a80K線數", "成交量位階( ", 1, 1, 240, k240, U, true},
    {63, "當沖量位階", "d80K線數", "當沖量位階( ", 1, 1, 240, k240, U, true},
    {64, "短線漲跌幅", "d20K線數", "短線漲跌幅( ", 1, 1, 60, "K線數不可大於60!!", U, false},
    {65, "股價位階", "a80K線數", "股價位階( ", 1, 1, 240, k240, U, true},
    {66, "融資位階", "d80K線數", "融資位階( ", 1, 1, 240, k240, U, false},
    {67, "融券位階", "d80K線數", "融券位階( ", 1, 1, 240, k240, U, false},
    {68, "外資持股位階", "d80K線數", "外資持股位階( ", 1, 1, 240, k240, U, false},
    {69, "KD_k", "a09KD", "KD_k( ", 1, 1, 180, kKd180, U, true},
    {70, "KD_d", "a09KD", "KD_d( ", 1, 1, 180, kKd180, U, true},
    {71, "KD交叉", "a09KD", "KD交叉( ", 1, 1, 180, kKd180, U, true},
    {72, "MACD快速線", kMacd, "MACD快速線( ", 3, 3, 180, k180, S3, true},
    {73, "MACD慢速線", kMacd, "MACD慢速線( ", 3, 3, 180, k180, S3, true},
    {74, "MACD交叉", kMacd, "MACD交叉( ", 3, 3, 180, k180, S3, true},
    {75, "快速線位階", "a06MACD  06快速線   09慢速線   80K線數", "快速線位階( ", 4, 3, 180, k180, S3, true},
    {76, "MTM_mtm", kMtm, "MTM_mtm( ", 2, 2, 180, k180, S3, true},
    {77, "MTM_avg", kMtm, "MTM_avg( ", 2, 2, 180, k180, S3, true},
    {78, "MTM交叉", kMtm, "MTM交叉( ", 2, 2, 180, k180, S3, true},
    {79, "mtm位階", "a15mtm   10avg   80K線數", "mtm位階( ", 3, 2, 180, k180, S3, true},
    {80, "RSI", "a09RSI", "RSI( ", 1, 1, 180, "RSI不可大於180!!", U, true},
    {81, "wRSI", "a09RSI", "wRSI( ", 1, 1, 180, "wRSI不可大於180!!", U, true},
    {82, "BIAS", "a09BIAS", "BIAS( ", 1, 1, 180, "BIAS不可大於180!!", U, true},
    {83, "PSY", "a09PSY", "PSY( ", 1, 1, 180, "PSY不可大於180!!", U, true},
    {84, "DMI_+DI", "a15DMI", "DMI_+DI( ", 1, 1, 180, "DMI不可大於180!!", U, true},
    {85, "DMI_-DI", "a15DMI", "DMI_-DI( ", 1, 1, 180, "DMI不可大於180!!", U, true},
    {86, "DMI_ADX", "a15DMI", "DMI_ADX( ", 1, 1, 180, "DMI不可大於180!!", U, true},
    {87, "+DI位階", "a15DMI   80K線數", "+DI位階( ", 2, 1, 180, k180, S3, true},
    {88, "-DI位階", "a15DMI   80K線數", "-DI位階( ", 2, 1, 180, k180, S3, true},
    {89, "CCI", "a09CCI", "CCI( ", 1, 1, 180, "CCI不可大於180!!", U, true},
    {90, "CCI位階", "a09CCI   80K線數", "CCI位階( ", 2, 1, 180, "CCI不可大於180!!", S3, true},
    {95, "BIAS位階", "a09BIAS  80K線數", "BIAS位階( ", 2, 1, 180, "BIAS不可大於180!!", S3, true},
}};

// The parameters checked: nothing when they pass, else the result (a cancel
// or a refusal). When every answer is a number each is checked against the
// limit; otherwise no number is, and an empty answer cancels.
std::optional<BuilderResult> check_params(const Indicator& ind, const std::vector<ParamAnswer>& ps) {
    const bool all_numbers =
        std::all_of(ps.begin(), ps.end(), [](const ParamAnswer& p) { return p.kind == ParamAnswer::number; });
    if (!all_numbers &&
        std::any_of(ps.begin(), ps.end(), [](const ParamAnswer& p) { return p.kind == ParamAnswer::empty; }))
        return cancelled();
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const ParamAnswer& p = ps[i];
        switch (p.kind) {
        case ParamAnswer::number:
            // A number beyond 16 bits is above the limit too when it is positive.
            if (all_numbers && static_cast<int>(i) < ind.limited &&
                (p.in_range ? p.value > ind.limit : common::val(p.text) > 0))
                return refused(ind.limit_message);
            if (!p.in_range) return refused(kWholeRangeMessage);
            if (ind.fields == Fields::slots && !fits_slot(p)) return refused(kSlotRangeMessage);
            break;
        case ParamAnswer::custom:
            if (const auto m = check_custom_answer(p.text)) return refused(*m);
            break;
        case ParamAnswer::scalar: break;
        default:
            if (ind.other_message) return refused(ind.other_message);
            return refused(ind.count == 1 ? p.text + kNotNumberSuffix : kMixedNotNumberMessage);
        }
    }
    return std::nullopt;
}

}  // namespace

BuilderResult palette::build_indicator(const Indicator& ind, const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = ind.custom_ok ? list_custom_names(cx.program) : "";
    d.dlg_title = ind.title;
    d.dlg_spec = ind.spec;
    if (ind.ema_label) d.dlg_ema_opt = -1;
    if (!show_builder_dialog(kIndicatorDialog)) return cancelled();

    std::vector<ParamAnswer> ps;
    for (int i = 0; i < ind.count; ++i)
        ps.push_back(read_param(d.dlg_params[static_cast<std::size_t>(i)], ind.custom_ok));
    if (auto r = check_params(ind, ps)) return *r;

    const BarPeriod b = read_bar_period();
    if (b.cancelled) return cancelled();
    std::string names;
    if (!b.custom.empty()) {
        if (const auto m = check_custom_answer(b.custom)) return refused(*m);
        if (!ind.custom_ok) return refused(kUnnamedBarMessage);
        if (ind.fields == Fields::unpadded && ps[0].kind != ParamAnswer::custom)
            return refused(kUnnamedBarParamMessage);
        names = listed_name(b.custom);
    }

    const bool ema = ind.ema_label && d.dlg_params[4] == "1";
    // Checked as the limit is: when every answer is a number.
    const bool all_numbers =
        std::all_of(ps.begin(), ps.end(), [](const ParamAnswer& p) { return p.kind == ParamAnswer::number; });
    // The limited lengths refuse with the dialog's own message, a rank's
    // bar count with the bar count's.
    if (all_numbers) {
        std::vector<int> lengths;
        for (const ParamAnswer& p : ps) lengths.push_back(p.value);
        if (const auto excess = term_excess(ind.code, b.bar_char, b.letter, ema, lengths))
            return refused(static_cast<int>(excess->index) < ind.limited
                               ? limit_message_of(ind.limit_message, excess->longest)
                               : bars_limit_message(excess->longest));
    }
    script::TokenWriter token(ind.code);
    token.put(script::field::bars_ago, b.bar_char).put(script::field::period, b.letter);
    std::string display = b.prefix + (ema ? ind.ema_label : ind.label);
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const script::FieldSpec& slot = script::field::term_lengths[i];
        token.put(slot, ind.fields == Fields::slots ? slot_field(ps[i]) : unpadded_field(ps[i]));
        if (ps[i].kind == ParamAnswer::custom) names += listed_name(ps[i].text);
        display += display_item(ps[i]) + (i + 1 < ps.size() ? " , " : " )");
    }
    // 061 keeps its EMA mark after its two lengths, the others after one.
    if (ema) token.put(ind.code == 61 ? script::field::ema_cross_flag : script::field::ema_flag, '1');
    return made(token.append(names).take(), display);
}

BuilderResult build_lo_token(int code, const BuildContext& cx) {
    dv().dlg_ema_opt = 0;
    if (is_fixed_code(code)) {
        std::string token = code_text(code);
        std::string display = render_token(token, cx.names);
        return made(token, display);
    }
    if (const auto* item = find_code(kDataItems, code)) return build_data_item(*item, cx);
    if (const auto* ind = find_code(kIndicators, code)) return build_indicator(*ind, cx);
    switch (code) {
    case 22: return build_goto();
    case 24: return build_show();
    case 25: return build_number();
    case 28: return build_var_function(code, "Int( ", cx);
    case 29: return build_round(cx);
    case 30: return build_print(cx);
    case 54: return build_institution_range();
    case 93:
    case 94: return build_sar(code, cx);
    case 96:
    case 97: return build_max_min(code, cx);
    case 98: return build_var_function(code, "Abs( ", cx);
    default: return cancelled();
    }
}

}  // namespace strategy
