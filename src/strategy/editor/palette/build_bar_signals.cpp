// Builders of the statements 235..257: the K-line parts, the K-line counter
// and index, the position, the colours, the text file, the cross states, the
// operation signal, the system parameter, the historical quote and the
// turning-point wizard. (241 is built with the array statements.) Each shows
// its dialog and reads the answers into the token's fields; the display is
// the token's rendering, except for the data items and indicators, whose
// families build both.
//
// Every answer that stands in a "/"-separated field is checked with
// check_entry_text: a "|" would split the line and a "/" shift the fields
// after it, so such an answer is refused with its message.

#include <array>
#include <initializer_list>
#include <span>

#include "common/dialog_protocol.h"
#include "common/numbers.h"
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

bool is_flag(const std::string& s) { return s == "0" || s == "1"; }

// ---- data items and indicators -------------------------------------------

constexpr std::array<DataItem, 4> kDataItems{{
    {235, "下影線", "a", true},
    {236, "上影線", "a", true},
    {237, "實體K線", "a", true},
    {257, "轉折精靈一號", "5", true},
}};

constexpr Fields U = Fields::unpadded;
constexpr Fields S3 = Fields::slots;

// 247 and 252 hold their one parameter unpadded; a custom bar offset is then
// taken only with a custom parameter (the name list can follow only "#  ").
constexpr std::array<Indicator, 7> kIndicators{{
    {246, "均線交叉狀態", "a10快速線   20慢速線", "均線交叉狀態( ", 2, 2, 240, k240, S3, true},
    {247, "KD交叉狀態", "a09KD", "KD交叉狀態( ", 1, 1, 180, kKd180, U, true},
    {248, "MACD交叉狀態", kMacdSpec, "MACD交叉狀態( ", 3, 3, 180, k180, S3, true},
    {249, "MTM交叉狀態", kMtmSpec, "MTM交叉狀態( ", 2, 2, 180, k180, S3, true},
    {251, "均線步差", "a10K線數", "均線步差( ", 1, 1, 240, k240, S3, true, "EMA步差( "},
    {252, "KD_J", "a09KD", "KD_J( ", 1, 1, 180, kKd180, U, true},
    {253, "MACD差柱", kMacdSpec, "MACD差柱( ", 3, 3, 180, k180, S3, true},
}};

// ---- 238..245 -------------------------------------------------------------

// 238 單K計數器 and 240 K線序號: date, time, (storage,) current K-line flag.
BuilderResult build_counter(int code, const char* title, const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_title = title;
    d.dlg_spec = list_scalar_names(cx.names);
    if (!answered(kCounterDialog)) return cancelled();
    const auto& p = d.dlg_params;
    if (!is_flag(p[3])) return cancelled();
    if (code == 238) return fields_token(238, {d.dlg_result, p[1], p[2], p[3]}, cx);
    return fields_token(240, {d.dlg_result, p[1], p[3]}, cx);
}

BuilderResult build_position(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_spec = list_scalar_names(cx.names);
    if (!answered(kPositionDialog)) return cancelled();
    return fields_token(242, {d.dlg_result, d.dlg_params[1]}, cx);
}

BuilderResult build_candle_colours(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kCandleColourDialog)) return cancelled();
    const auto& p = d.dlg_params;
    return fields_token(243, {d.dlg_result, p[1], p[2], p[3]}, cx);
}

BuilderResult build_background(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kBackgroundDialog)) return cancelled();
    return fields_token(244, {d.dlg_result}, cx);
}

// The data (a "&" literal, a variable or a custom name) and the file's name.
BuilderResult build_write_file(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_title = "輸出文字檔";
    d.dlg_spec = list_all_names(cx.names);
    if (!answered(kWriteFileDialog)) return cancelled();
    return fields_token(245, {d.dlg_result, d.dlg_result2}, cx);
}

// ---- 250..256 -------------------------------------------------------------

BuilderResult build_trade_signal(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result = list_custom_names(cx.program);
    d.dlg_spec = list_scalar_names(cx.names);
    d.dlg_result2 = list_all_names(cx.names);
    if (!answered(kTradeSignalDialog)) return cancelled();
    const auto& p = d.dlg_params;
    if (p[1].empty() || p[2].empty()) return cancelled();
    return fields_token(250, {d.dlg_result, p[1], p[2], p[3]}, cx);
}

BuilderResult build_system_param(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kSystemParamDialog)) return cancelled();
    const auto n = field_whole_number(d.dlg_result);
    if (d.dlg_result.size() != 1 || !n || *n < 1 || *n > 6) return cancelled();
    return fields_token(254, {d.dlg_result}, cx);
}

// The bar, the period, the bar's time (hhmm) and the quote item.
BuilderResult build_history_quote(const BuildContext& cx) {
    auto& d = dv();
    d.dlg_result.clear();
    if (!answered(kHistoryQuoteDialog)) return cancelled();
    const std::string letter = get_period_letter(d.dlg_result2);
    if (letter.empty() || d.dlg_extra[1].empty()) return cancelled();
    const std::string time = d.dlg_extra[0];
    if (!common::is_numeric(time)) return refused("K線時間必須是數字!!");
    return fields_token(256, {get_bar_pos_char(d.dlg_result), letter, time, d.dlg_extra[1]}, cx);
}

}  // namespace

BuilderResult palette::fields_token(int code, std::initializer_list<std::string> fields, const BuildContext& cx) {
    for (const std::string& f : fields)
        if (const auto m = check_entry_text(f, EntryKind::field)) return refused(*m);
    return rendered(script::TokenWriter(code)
                        .put_list(script::field::params, std::span<const std::string>(fields.begin(), fields.size()))
                        .take(),
                    cx);
}

BuilderResult build_bar_signal_token(int code, const BuildContext& cx) {
    dv().dlg_ema_opt = 0;
    if (const auto* item = find_code(kDataItems, code)) return build_data_item(*item, cx);
    if (const auto* ind = find_code(kIndicators, code)) return build_indicator(*ind, cx);
    switch (code) {
    case 238: return build_counter(238, "單K計數器", cx);
    case 239: return rendered("239", cx);
    case 240: return build_counter(240, "K線序號", cx);
    case 242: return build_position(cx);
    case 243: return build_candle_colours(cx);
    case 244: return build_background(cx);
    case 245: return build_write_file(cx);
    case 250: return build_trade_signal(cx);
    case 254: return build_system_param(cx);
    case 255: return rendered("255", cx);
    case 256: return build_history_quote(cx);
    default: return cancelled();
    }
}

}  // namespace strategy
