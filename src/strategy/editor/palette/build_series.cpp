// Builders of codes 150..190: the functions of one bar count (range
// extremes, Bollinger values, W%R), the divergences with parameters, the
// bar-flag and pattern values, the constants, the concentration index, the
// bar distance, the range sort condition and the array load.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "script/code_writer.h"
#include "strategy/editor/palette/family_builders.h"
#include "strategy/editor/palette/param_answers.h"
#include "strategy/editor/palette/token_builders.h"
#include "strategy/program/render_fields_lo.h"
#include "strategy/program/token.h"
#include "strategy/program/variables.h"

namespace strategy {

namespace {

using namespace palette;

common::DialogVars& dv() { return common::dialog_vars(); }

constexpr Fields U = Fields::unpadded;
constexpr Fields S3 = Fields::slots;
constexpr const char* kBand180 = "均線不可大於180!!";

// One count, unpadded, or fixed slots of three characters with the
// name list always written (the divergences).
constexpr std::array<Indicator, 16> kSeries{{
    {150, "區間最低價", "a22K線數", "區間最低價( ", 1, 1, 240, k240, U, true},
    {151, "區間最高價", "a22K線數", "區間最高價( ", 1, 1, 240, k240, U, true},
    {152, "保歷加上限", "a20均線", "保歷加上限( ", 1, 1, 180, kBand180, U, true},
    {153, "保歷加下限", "a20均線", "保歷加下限( ", 1, 1, 180, kBand180, U, true},
    {154, "保歷加寬度", "a20均線", "保歷加寬度( ", 1, 1, 180, kBand180, U, true},
    {157, "區間最大量", "a22K線數", "區間最大量( ", 1, 1, 240, k240, U, true},
    {158, "區間最大當沖", "a22K線數", "區間最大當沖( ", 1, 1, 240, k240, U, false},
    {169, "區間震幅", "a10K線數", "區間震幅( ", 1, 1, 240, k240, U, true},
    {182, "區間最大進貨", "d80K線數", "區間最大進貨( ", 1, 1, 240, k240, U, false},
    {183, "區間最大出貨", "d80K線數", "區間最大出貨( ", 1, 1, 240, k240, U, false},
    {185, "W%R", "a20W%R", "W%R( ", 1, 1, 180, "W%R不可大於180!!", U, true},
    {188, "區間最小量", "a22K線數", "區間最小量( ", 1, 1, 240, k240, U, true},
    {172, "高檔指標背離", kMacdSpec, "高檔指標背離( ", 3, 3, 180, k180, S3, true},
    {173, "低檔指標背離", kMacdSpec, "低檔指標背離( ", 3, 3, 180, k180, S3, true},
    {175, "高檔均價背離", "a09K線數", "高檔均價背離( ", 1, 1, 180, k180, S3, true, {}, kMixedNotNumberMessage},
    {176, "低檔均價背離", "a09K線數", "低檔均價背離( ", 1, 1, 180, k180, S3, true, {}, kMixedNotNumberMessage},
}};

// Bar offset and period only; a named custom bar offset follows the period
// letter. The others are not offered one: their token has no room for its name.
constexpr std::array<DataItem, 13> kBarFlags{{
    {155, "實體K線%", "a", true},
    {159, "加權漲跌點", "d", false},
    {160, "前波高點", "m", false},
    {161, "前波低點", "m", false},
    {170, "高檔量價背離", "a", true},
    {171, "低檔量價背離", "a", true},
    {174, "作價警示", "d", false},
    {178, "跳空類型", "a", true},
    {179, "當沖比", "d", false},
    {180, "上影線%", "a", true},
    {181, "下影線%", "a", true},
    {184, "天地訊", "a", false},
    {186, "進出貨量", "d", false},
}};

bool is_constant(int code) {
    return code == 162 || code == 163 || (code >= 165 && code <= 168) || code == 177 || code == 189;
}

// 成交集中指數 at a price step: "-10".."-1" above the flat price, "0" the flat
// price, "1".."10" below it.
BuilderResult build_concentration(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kStepDialog)) return cancelled();
    const std::string step = d.dlg_result;
    const auto n = field_whole_number(step);
    if (!common::is_numeric(step) || !n || *n < -10 || *n > 10 || std::to_string(*n) != step) return cancelled();
    namespace F = script::field;
    return rendered(script::write_token(156, {{F::bars_ago, "0"}, {F::period, "A"}, {F::concentration_depth, step}}),
                    cx);
}

// K線距離 between the bars held in two numeric variables.
BuilderResult build_distance() {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kDistanceDialog)) return cancelled();
    const std::string first = d.dlg_result;
    const std::string second = d.dlg_result2;
    const std::string period = d.dlg_extra[0];
    const std::string letter = get_period_letter(period);
    const auto is_var = [](const std::string& v) { return read_param(v, false).kind == ParamAnswer::scalar; };
    if (!is_var(first) || !is_var(second) || (letter != "L" && letter != "M" && letter != "N")) return cancelled();
    namespace F = script::field;
    const std::string token = script::write_token(164, {{F::bars_ago, "0"},
                                                        {F::period, letter},
                                                        {F::first_bar_variable, first.substr(1)},
                                                        {F::second_bar_variable, second.substr(1)}});
    return {token, period + "_K線距離(" + first + " , " + second + ")", 0};
}

// ---- 區間條件排序 -------------------------------------------------------------

constexpr std::size_t kSortField = script::field::rank_first.width;
constexpr const char* kFieldTooLongMessage = "欄位資料不可超過6個字元!!";

// A condition's operand: a number or a name beginning with "V"; "0" for
// anything else. Nothing when it is wider than its field.
std::optional<std::string> operand_field(const std::string& entry) {
    const std::string operand = common::mid_chars(entry, 2, 10);
    const bool kept = common::is_numeric(operand) || operand.starts_with('V');
    if (kept && common::char_count(operand) > kSortField) return std::nullopt;
    return kept ? operand : "0";
}

BuilderResult build_range_sort(const BuildContext& cx) {
    auto& d = dv();
    if (!answered(kRangeSortDialog)) return cancelled();
    const std::string date = d.dlg_result;
    const std::string series = d.dlg_result2;
    const std::string range = d.dlg_params[0];
    const std::string first = d.dlg_params[1];
    const std::string second = d.dlg_params[2];
    const std::string flags = d.dlg_params[3];
    if (date.ends_with('#')) return refused(kUnnamedBarMessage);
    const ParamAnswer length = read_param(range, false);
    if (length.kind == ParamAnswer::empty) return cancelled();
    if (length.kind != ParamAnswer::number && length.kind != ParamAnswer::scalar)
        return refused(kMixedNotNumberMessage);
    if (common::char_count(series) > kSortField || common::char_count(range) > kSortField)
        return refused(kFieldTooLongMessage);

    namespace F = script::field;
    script::TokenWriter token(187);
    token.put(F::bars_ago, get_bar_pos_char(date)).put(F::period, 'L').fill(F::rank_first, series);
    token.fill(F::rank_last, range);
    const auto first_operand = operand_field(first);
    if (!first_operand) return refused(kFieldTooLongMessage);
    token.put(F::rank_compare, common::mid_chars(first, 1, 1)).fill(F::rank_bound, *first_operand);
    // Without a second condition its three fields stay blank.
    if (!common::trim(common::mid_chars(second, 2, 10)).empty()) {
        const auto second_operand = operand_field(second);
        if (!second_operand) return refused(kFieldTooLongMessage);
        token.put(F::rank_join, flags.starts_with('0') ? '0' : '1')
            .put(F::second_rank_compare, common::mid_chars(second, 1, 1))
            .fill(F::second_rank_bound, *second_operand);
    }
    // The order flag is copied: "0" is a descending order.
    token.put(F::rank_order, common::mid_chars(flags, 2, 1) == "0" ? '0' : '1');
    const std::string count = common::mid_chars(flags, 3, 10);
    token.put(F::rank_count, common::is_numeric(count) ? count : "5");
    return rendered(token.take(), cx);
}

// ---- 載入陣列 -----------------------------------------------------------------

constexpr std::size_t kSeriesField = script::field::load_source.width;
constexpr std::size_t kParamWidth = 3;
constexpr int kMacdKind = 23;
constexpr int kVariableKind = 35;
constexpr const char* kSeriesTooLongMessage = "變數名稱過長，無法載入陣列!!";
constexpr const char* kBadParamMessage = "錯誤的參數，請重新設定!!";

// The three-character parameters that follow a series kind.
std::size_t kind_params(int kind) {
    if (kind == kMacdKind) return 3;
    if (kind == 24) return 2;
    if (kind < 20 || kind == 34 || kind == kVariableKind) return 0;
    return 1;
}

// The number of outputs of a series kind.
std::size_t kind_outputs(int kind) {
    if (kind == 22 || kind == 29) return 3;
    if (kind == kMacdKind || kind == 24 || kind == 33) return 2;
    return 1;
}

bool all_digits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The refusal of MACD lengths (three-digit fields) whose averages the run
// could not seed in the period `letter`, as the palette words it; nothing
// when they can be, or when a length is too short for the load to work the
// MACD at all.
std::optional<std::string> macd_seed_refusal(const std::string& letter, const std::string& param_text) {
    std::vector<int> lengths;
    for (std::size_t i = 0; i < param_text.size(); i += kParamWidth)
        lengths.push_back(std::stoi(param_text.substr(i, kParamWidth)));
    if (std::any_of(lengths.begin(), lengths.end(), [](int n) { return n < script::kShortestLoadLength; }))
        return std::nullopt;
    const auto excess = macd_seed_excess(letter, std::move(lengths));
    if (!excess) return std::nullopt;
    return script::limit_message_of(k180, excess->longest);
}

BuilderResult build_load_array(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_spec = list_custom_names(cx.program);
    d.dlg_title = list_scalar_names(cx.names);
    d.dlg_result.clear();
    if (!answered(kLoadArrayDialog)) return cancelled();
    const auto type = field_whole_number(d.dlg_result);
    if (!type || *type < 4 || *type > 14 || !all_digits(d.dlg_result)) return cancelled();
    const std::string series = d.dlg_result2;
    const std::string outputs = d.dlg_extra[0];
    const std::string kind_text = series.substr(0, 2);
    if (!all_digits(kind_text) || kind_text.size() != 2) return cancelled();
    const int kind = std::stoi(kind_text);
    if (kind > kVariableKind || outputs.size() != 2 * kind_outputs(kind) || !all_digits(outputs)) return cancelled();

    // Each parameter fills exactly its three characters, so the name and the
    // outputs stand where the statement reads them.
    const std::size_t params = kind_params(kind);
    const std::string param_text = series.substr(2, kParamWidth * params);
    const std::string name = series.size() > 2 + kParamWidth * params ? series.substr(2 + kParamWidth * params) : "";
    if (param_text.size() != kParamWidth * params || name.empty() ||
        (params > 0 && (!all_digits(param_text) || (name[0] >= '0' && name[0] <= '9'))))
        return refused(kBadParamMessage);
    if (kind == kVariableKind && name.ends_with('#'))
        if (const auto m = check_custom_answer(name)) return refused(*m);
    if (common::char_count(series) > kSeriesField) return refused(kSeriesTooLongMessage);

    const std::string letter(1, static_cast<char>('@' + *type));
    // A load with neither line stored works no MACD.
    if (kind == kMacdKind && outputs != "0000")
        if (const auto m = macd_seed_refusal(letter, param_text)) return refused(*m);
    namespace F = script::field;
    return rendered(script::TokenWriter(script::code::load_array)
                        .put(F::bars_ago, '0')
                        .put(F::period, letter)
                        .fill(F::load_source, series)
                        .put(F::outputs, outputs)
                        .take(),
                    cx);
}

}  // namespace

BuilderResult build_series_token(int code, const BuildContext& cx) {
    if (const auto* s = find_code(kSeries, code)) return build_indicator(*s, cx);
    if (const auto* f = find_code(kBarFlags, code)) return build_data_item(*f, cx);
    if (is_constant(code)) return rendered(code_text(code), cx);
    switch (code) {
    case 156: return build_concentration(cx);
    case 164: return build_distance();
    case 187: return build_range_sort(cx);
    case 190: return build_load_array(cx);
    default: return cancelled();
    }
}

}  // namespace strategy
