#include "strategy/program/render.h"

#include "common/numbers.h"
#include "common/strings.h"
#include "strategy/program/render_fields.h"
#include "strategy/program/token.h"

namespace strategy {

namespace {

namespace F = script::field;

using namespace render_fields;

std::string caption_of(const VarNames& names, long code) {
    const auto caption = names.caption(static_cast<int>(code));
    if (!caption) throw BadTokenField("no variable button");
    return *caption;
}

std::string array_highs_lows(std::string_view token)  // 200
{
    const std::string receiver = script::read_field(token, F::second_array);
    std::string text = "陣列高低點( " + array_name(token, F::array) + " , " +
                       coded_count(script::read_field(token, F::turn_first)) + " ~ " +
                       coded_count(script::read_field(token, F::turn_last)) +
                       " , 級數=" + coded_count(script::read_field(token, F::turn_width));
    if (receiver == "00") return text + " )";
    return text + " , 相對位置 -> 陣列" + whole_text(receiver) + " )";
}

std::string support_lines(std::string_view token)  // 201
{
    std::string text = "支撐壓力線( ";
    const script::Token t(token);
    text += t[F::period] == "A" ? "日線 , " : "週線 , ";
    if (t[F::short_lines] == "1") text += "短";
    if (t[F::mid_lines] == "1") text += "中";
    if (t[F::long_lines] == "1") text += "長";
    return text + " )";
}

std::string money_flow(std::string_view token)  // 209
{
    NameList names(token);
    std::string text =
        listed_prefix(token, names) + (script::read_field(token, F::mfi_kind) == "1" ? "MFI( " : "穹嵐MFI( ");
    const std::string length = script::read_field(token, F::mfi_length);
    if (common::is_numeric(length)) {
        if (whole_number(length) > 240) throw BadTokenField("K線數不可大於240!!");
        return text + whole_text(length) + " )";
    }
    if (length.starts_with('#')) return text + names.next() + "# )";
    if (length.starts_with('V')) return text + common::trim(length) + " )";
    if (common::trim(length).empty()) return {};
    throw BadTokenField(length + "不是數字!!");
}

std::string straight_line(std::string_view token)  // 210
{
    const SlashParts p = slash_parts(token, F::text_params);
    return "直線[ ( " + p(1) + " , " + p(2) + " )" + (p(3) == "1" ? "延展" : "") + " - (" + p(4) + " , " + p(5) + " )" +
           (p(6) == "1" ? "延展" : "") + " , " + chart_area(p(10)) + shown_value(p(11), p(12), p(13)) +
           " , 寬度: " + p(7) + " , 樣式: " + p(8) + " , 顏色: " + p(9) + " ]";
}

std::string rectangle(std::string_view token)  // 211
{
    const SlashParts p = slash_parts(token, F::text_params);
    return "矩形[ ( " + p(1) + " , " + p(2) + " )" + " - (" + p(3) + " , " + p(4) + " )" +
           (p(5) == "1" ? " , 填滿" : "") + " , " + chart_area(p(9)) + " , 寬度: " + p(6) + " , 樣式: " + p(7) +
           " , 顏色: " + p(8) + " ]";
}

std::string step_line(std::string_view token)  // 212
{
    const SlashParts p = slash_parts(token, F::text_params);
    return "階梯線[ " + p(1) + " , " + p(2) + " , " + chart_area(p(6)) + shown_value(p(7), p(8), p(9)) +
           " , 寬度: " + p(3) + " , 樣式: " + p(4) + " , 顏色: " + p(5) + " ]";
}

std::string circle(std::string_view token)  // 213
{
    const SlashParts p = slash_parts(token, F::text_params);
    const std::string shape = p(4) == "0" ? "圓" : p(4) == "1" ? "圓弧" : "扇形";
    std::string text = shape + "[ ( " + p(1) + " , " + p(2) + " ) , 半徑: " + p(3);
    if (p(4) == "1" || p(4) == "2") text += " , 角度: " + p(5) + " ~ " + p(6);
    return text + " , " + chart_area(p(10)) + " , 寬度: " + p(7) + " , 樣式: " + p(8) + " , 顏色: " + p(9) + " ]";
}

std::string ellipse(std::string_view token)  // 214
{
    const SlashParts p = slash_parts(token, F::text_params);
    const std::string shape = p(4) == "0" ? "橢圓" : p(4) == "1" ? "橢圓弧" : "";
    std::string text = shape + "[ ( " + p(1) + " , " + p(2) + " ) , 半徑: " + p(3);
    if (p(4) == "1") text += " , 角度: " + p(5) + " ~ " + p(6);
    return text + " , 軸向比: " + p(7) + " , " + chart_area(p(11)) + " , 寬度: " + p(8) + " , 樣式: " + p(9) +
           " , 顏色: " + p(10) + " ]";
}

std::string show_text(std::string_view token)  // 215
{
    const SlashParts p = slash_parts(token, F::long_params);
    return "顯示文字[ " + var_ref(p(6), 100) + " , " + chart_area(p(9)) + " , ( " + p(1) + " , " + p(2) +
           " ) , 字型: " + p(7) + " , 大小: " + p(3) + font_style(p(4), p(5)) + " , 顏色: " + p(8) + " ]";
}

std::string column_line(std::string_view token)  // 219
{
    const SlashParts p = slash_parts(token, F::text_params);
    return "柱狀線[ " + p(1) + " , " + p(2) + (numeric_flag(p(3)) ? " , 實心" : " , 空心") + " , " + chart_area(p(5)) +
           shown_value(p(6), p(7), p(8)) + " , 顏色: " + p(4) + " ]";
}

std::string show_info(std::string_view token)  // 220
{
    const SlashParts p = slash_parts(token, F::long_params);
    const std::string align = p(10) == "2" ? " , 靠右" : p(10) == "1" ? " , 置中" : " , 靠左";
    return "顯示資訊[ " + var_ref(p(6), 100) + " , 序號: " + p(1) + " , 大小: " + p(3) + font_style(p(4), p(5)) +
           " , 文字色: " + p(8) + " , 背景色: " + p(9) + align + " , 字型: " + p(7) + (p(11) == "1" ? " , 最後" : "") +
           " ]";
}

std::string system_indicator(std::string_view token)  // 222
{
    const SlashParts p = slash_parts(token, F::long_params);
    const bool one_digit = common::mid_chars(p(2), 2, 1) == ".";
    const long number = whole_number(common::left_chars(p(2), one_digit ? 1 : 2));
    const std::string name = common::mid_chars(p(2), one_digit ? 3 : 4, 10);
    std::string settings;
    switch (number) {
    case 2: settings = " , 參數1: " + p(3) + " , 參數2: " + p(4) + " , 參數3: " + p(5); break;
    case 3:
    case 4: settings = " , 指標1: " + p(3) + " , 指標2: " + p(4); break;
    case 7: settings = " , 參數1: " + p(3) + " , 參數2: " + p(4); break;
    case 8: break;
    default: settings = " , 參數1: " + p(3); break;
    }
    return "設定系統指標[ #" + p(1) + " , " + name + settings + " ]";
}

// 225 to 228: the string variable of p1 (its palette code) and the rest.
std::string string_function(std::string_view token, int code, const VarNames& names) {
    const SlashParts p = slash_parts(token, F::long_params);
    const std::string var = caption_of(names, whole_number(p(1)));
    switch (code) {
    case 225: return "Left( " + var + " , " + p(2) + " )";
    case 226: return "Right( " + var + " , " + p(2) + " )";
    case 227: return "Mid( " + var + " , " + p(2) + " , " + p(3) + " )";
    default: return "Instr( " + var + " , " + p(2) + " , " + var_ref(p(3), 10) + " )";
    }
}

std::string hot_key(std::string_view token)  // 233
{
    const SlashParts p = slash_parts(token, F::long_params);
    return "輸出熱鍵( " + (p(1) == "無" ? std::string() : p(1) + " + ") + p(2) + " )";
}

std::string bar_counter(std::string_view token)  // 238
{
    const SlashParts p = slash_parts(token, F::long_params);
    if (p(4) == "1") return "單K計數器( 目前K線 , " + p(3) + " )";
    return "單K計數器( " + p(1) + " , " + p(2) + " , " + p(3) + " )";
}

std::string bar_number(std::string_view token)  // 240
{
    const SlashParts p = slash_parts(token, F::long_params);
    if (p(3) == "1") return "K線序號( 目前K線 )";
    return "K線序號( " + p(1) + " , " + p(2) + " )";
}

std::string position_report(std::string_view token)  // 242
{
    const SlashParts p = slash_parts(token, F::long_params);
    const std::string& item = p(1);
    const std::string first = common::left_chars(item, 1);
    const std::size_t len = common::char_count(item);
    if (first == "B") return "目前部位( 第 " + p(2) + common::mid_chars(item, len < 36 ? 22 : 33, 15) + " )";
    if (first == "A" || common::val(first) < 4) return "目前部位( " + common::mid_chars(item, 2, 8) + " )";
    return "目前部位( 第 " + p(2) + common::mid_chars(item, len > 35 ? 33 : 22, 10) + " )";
}

std::string candle_colour(std::string_view token)  // 243
{
    const SlashParts p = slash_parts(token, F::long_params);
    if (p(2) == "1") return "K線顏色( 棒身 " + p(1) + " , 加框 " + p(3) + " , 影線 " + p(4) + " )";
    return "K線顏色( 棒身 " + p(1) + " , 影線 " + p(4) + " )";
}

std::string trade_signal(std::string_view token)  // 250
{
    const SlashParts p = slash_parts(token, F::short_params);
    std::string text = "操作訊號( " + common::mid_chars(p(1), 3, 6);
    text += p(2) == "全數" ? " , 全數 , " : " , " + p(2) + "口 , ";
    text += p(3);
    if (!p(4).empty()) text += " , " + var_ref(p(4), 10);
    return text + " )";
}

std::string history_quote(std::string_view token)  // 256
{
    const SlashParts p = slash_parts(token, F::short_params);
    return make_period_suffix(get_bars_ago_text(p(1)), get_period_name(p(2))) + p(3) + "_" +
           common::mid_chars(p(4), 3, 5);
}

// Whether a trimmed variable name is a custom variable: not "Va".."Vz" and
// not a string variable.
bool is_custom_name(std::string_view name) {
    const bool scalar = name.size() == 2 && name[0] == 'V' && name[1] >= 'a' && name[1] <= 'z';
    return !scalar && !name.ends_with('$');
}

std::string debug_output(std::string_view token)  // 258
{
    const SlashParts p = slash_parts(token, F::text_params);
    std::string value = p(2);
    if (value.starts_with('&')) {
        value = common::mid_chars(value, 2, 10);
        if (is_custom_name(common::trim(value))) value += "#";
    }
    return "Debug( " + p(1) + " , " + value + " )";
}

std::string command_file(std::string_view token)  // 259
{
    const std::string text = script::read_field(token, F::text_params);
    const std::size_t z1 = text.find('z');
    const std::size_t z2 = z1 == std::string::npos ? z1 : text.find('z', z1 + 1);
    if (z2 == std::string::npos) throw BadTokenField("command file without its two z");
    const std::string format = text.substr(0, z1);
    std::string path = text.substr(z1 + 1, z2 - z1 - 1);
    const std::string with_code = common::left_chars(std::string_view(text).substr(z2 + 1), 1);
    const bool once = path.ends_with("單");
    if (once) path.resize(path.size() - std::string("單").size());
    if (common::val(with_code) == 1) {
        const std::size_t dot = path.find('.');
        if (dot == std::string::npos) throw BadTokenField("command file path without an extension");
        path = path.substr(0, dot) + "股票代號" + common::left_chars(std::string_view(path).substr(dot), 10);
    }
    return "輸出命令檔( " + path + " , " + format + " , " + (once ? "單次" : "不限") + " )";
}

std::string history_variable(std::string_view token)  // 260
{
    const std::string text = script::read_field(token, F::history_ref);
    std::string offset;
    std::string name;
    if (text.starts_with('_')) {
        const std::size_t hash = text.find('#');
        offset = hash == std::string::npos ? text : text.substr(0, hash + 1);
        if (hash != std::string::npos) name = common::left_chars(std::string_view(text).substr(hash + 1), 20);
    } else {
        offset = common::left_chars(text, 2);
        name = common::mid_chars(text, 3, 20);
    }
    if (!offset.starts_with("前")) offset = "前" + offset;
    return offset + "K線_" + name;
}

std::string row_info(std::string_view token)  // 265
{
    const SlashParts p = slash_parts(token, F::text_params);
    const std::string shown = p(5).starts_with("U@U") ? common::mid_chars(p(5), 4, 20) : p(5);
    return "顯示橫排資訊[ " + chart_area(p(1)) + " , #" + p(2) + " , 名稱: " + p(3) + " , X軸: " + p(4) + " , " +
           shown + " , 顏色: " + p(6) + (p(7) == "1" ? " , 最後" : "") + " ]";
}

std::string trigger(std::string_view token)  // 266
{
    const SlashParts p = slash_parts(token, F::text_params);
    std::string text = "條件觸發[ ";
    if (p(1) == "0") text += p(2) + p(3) + p(4) + "點 ]";
    else if (p(1) == "1") text += "成交價位一度" + p(2) + p(3) + "點 ]";
    else if (p(1) == "2") text += "自" + p(2) + "根K線" + p(3) + p(4) + "點 ]";
    else if (p(1) == "3") text += "成交價位一度" + p(2) + "均線" + p(3) + " ]";
    return text;
}

std::string order(std::string_view token)  // 268
{
    const SlashParts p = slash_parts(token, F::long_params);
    return "下單[ " + p(1) + " , 操作價位:" + (p(3) == "1" ? std::string("市價") : p(2)) + " , 最終部位:" + p(4) +
           (p(5) == "1" ? " , 當沖" : "") + " ]";
}

std::string linked_info(std::string_view token)  // 272
{
    const SlashParts p = slash_parts(token, F::text_params);
    const std::string& bar = p(1);
    std::string bar_text;
    if (common::is_numeric(bar)) bar_text = common::val(bar) == 0 ? "" : "前" + bar + "_";
    else if (bar.starts_with('#')) bar_text = "前" + common::mid_chars(bar, 2, 20) + "#_";
    else bar_text = "前V" + bar + "_";
    std::string topic = p(2);
    for (char& c : topic)
        if (c == '=') c = '|';
    return bar_text + "引入資訊( " + topic + " , " + p(3) + " , " + p(4) + " )";
}

std::string indicator_line(std::string_view token)  // 273
{
    const script::Token t(token);
    const std::string bars_ago = t[F::bars_ago];
    const std::string bar_text = bars_ago == "#" ? "前" + t[F::bars_ago_name] + "#" : get_bars_ago_text(bars_ago);
    const std::string line = t[F::indicator_line];
    const bool digit = line.size() == 1 && line[0] >= '0' && line[0] <= '9';
    return (bar_text == " " ? std::string() : bar_text + "_") + (digit ? "技術線( " : "技術線( V") + line + " )";
}

std::string wave(std::string_view token)  // 280
{
    const SlashParts p = slash_parts(token, F::short_params);
    return p(5) + "_" + "前" + p(2) + "波" + p(1) + "( " + p(3) + " , " + common::mid_chars(p(4), 3, 5) + " )";
}

std::string ma_tangle(std::string_view token)  // 327
{
    NameList names(token);
    std::string text = listed_prefix(token, names) + "均線糾結%( ";
    bool first = true;
    for (const script::FieldSpec& f : {F::length, F::second_length, F::third_length, F::fourth_length}) {
        const std::string length = script::read_field(token, f);
        const std::string sep = first ? "" : " , ";
        first = false;
        if (common::is_numeric(length)) {
            if (whole_number(length) > 0) text += sep + whole_text(length);
        } else if (length.starts_with('#')) {
            text += sep + names.next() + "#";
        } else {
            text += sep + common::trim(length);
        }
    }
    return text + (token.ends_with('E') ? " , EMA)" : " , MA)");
}

std::string render_hi_case(std::string_view token, int code, const VarNames& names) {
    switch (code) {
    case 200: return array_highs_lows(token);
    case 201: return support_lines(token);
    case 202:
        return make_period_suffix(" ", get_period_name(script::read_field(token, F::period))) +
               "盤整區塊( 距離 <= " + coded_count(script::read_field(token, F::block_distance)) +
               " , 寬度 >= " + coded_count(script::read_field(token, F::block_width)) + " )";
    case 203: return "股本";
    case 204: return plain_prefix(token) + script::read_field(token, F::fundamental_name);
    case 205: return plain_prefix(token) + "成交筆數";
    case 206: return plain_prefix(token) + "融資使用率%";
    case 207:
        return prefixed_function(token, script::read_field(token, F::ema_flag) == "1" ? "EMA趨勢( " : "均線趨勢( ",
                                 {F::length});
    case 208:
        return prefixed_function(token, script::read_field(token, F::ema_flag) == "1" ? "EMA斜度( " : "均線斜度( ",
                                 {F::length});
    case 209: return money_flow(token);
    case 210: return straight_line(token);
    case 211: return rectangle(token);
    case 212: return step_line(token);
    case 213: return circle(token);
    case 214: return ellipse(token);
    case 215: return show_text(token);
    case 216: return "資料數( " + script::read_field(token, F::file_params) + " )";
    case 217: return inline_prefix(token) + "K線日期";
    case 218: return inline_prefix(token) + "K線時間";
    case 219: return column_line(token);
    case 220: return show_info(token);
    case 221:
        return "自訂技術指標[ #" + script::read_field(token, F::indicator_slot) + " , " +
               script::read_field(token, F::indicator_title) + " ]";
    case 222: return system_indicator(token);
    case 223: return "'" + script::read_field(token, script::field::literal_text) + "'";
    case 224: return "Len( " + caption_of(names, whole_number(script::read_field(token, F::variable)) + 200) + " )";
    case 225:
    case 226:
    case 227:
    case 228: return string_function(token, code, names);
    case 229: return "Trim( " + caption_of(names, whole_number(script::read_field(token, F::variable)) + 200) + " )";
    case 230: return "Space( " + script::read_field(token, F::argument) + " )";
    case 231: return "Cstr( " + script::read_field(token, F::argument) + " )";
    case 232: return "Cnum( " + script::read_field(token, F::argument) + " )";
    case 233: return hot_key(token);
    case 234: return "時間延遲( " + script::read_field(token, F::argument) + " )";
    case 235: return inline_prefix(token) + "下影線";
    case 236: return inline_prefix(token) + "上影線";
    case 237: return inline_prefix(token) + "實體K線";
    case 238: return bar_counter(token);
    case 239: return "最後K線";
    case 240: return bar_number(token);
    case 241:
        return "陣列單格填值( " + array_name(token, F::array) + " , #" +
               coded_count(script::read_field(token, F::cell)) + " , 填入 " +
               coded_value(script::read_field(token, F::array_value)) + " )";
    case 242: return position_report(token);
    case 243: return candle_colour(token);
    case 244: return "背景顏色( " + script::read_field(token, F::colour) + " )";
    case 245: {
        const SlashParts p = slash_parts(token, F::text_params);
        return "輸出文字檔( " + p(2) + " , " + var_ref(p(1), 10) + " )";
    }
    case 246: return prefixed_function(token, "均線交叉狀態( ", {F::length, F::second_length});
    case 247: return prefixed_function(token, "KD交叉狀態( ", {F::length});
    case 248: return prefixed_function(token, "MACD交叉狀態( ", {F::length, F::second_length, F::third_length});
    case 249: return prefixed_function(token, "MTM交叉狀態( ", {F::length, F::second_length});
    case 250: return trade_signal(token);
    case 251:
        return prefixed_function(token, script::read_field(token, F::ema_flag) == "1" ? "EMA步差( " : "均線步差( ",
                                 {F::length});
    case 252: return prefixed_function(token, "KD_J( ", {F::length});
    case 253: return prefixed_function(token, "MACD差柱( ", {F::length, F::second_length, F::third_length});
    case 254: return "系統參數( " + script::read_field(token, F::system_parameter) + " )";
    case 255: return "初始K線";
    case 256: return history_quote(token);
    case 257: return inline_prefix(token) + "轉折精靈一號";
    case 258: return debug_output(token);
    case 259: return command_file(token);
    case 260: return history_variable(token);
    case 261:
        return array_range(token, "陣列均值") + " , 參數 " + coded_value(script::read_field(token, F::array_value)) +
               " )";
    case 262: return prefixed_function(token, "DMI_ADXR( ", {F::length});
    case 263:
        return array_range(token, "陣列EMA") + " , 參數 " + coded_value(script::read_field(token, F::array_value)) +
               " )";
    case 264:
        return array_range(token, "陣列標準差") + " , 參數 " + coded_value(script::read_field(token, F::array_value)) +
               " )";
    case 265: return row_info(token);
    case 266: return trigger(token);
    case 267: {
        const SlashParts p = slash_parts(token, F::long_params);
        return "發送簡訊[ " + p(1) + " , " + p(2) + " , " + p(3) + " ]";
    }
    case 268: return order(token);
    case 269: {
        const SlashParts p = slash_parts(token, F::short_params);
        return make_period_suffix(get_bars_ago_text(p(1)), "日") + "_" + common::mid_chars(p(2), 3, 5);
    }
    case 270: return script::read_field(token, script::field::custom_name) + "#";
    case 271: return "結算日";
    case 272: return linked_info(token);
    case 273: return indicator_line(token);
    case 274: return "股票代號";
    case 275: return "股票名稱";
    case 276: return "上市櫃";
    case 277: return "顯示訊息( " + var_ref(slash_parts(token, F::text_params)(1), 10) + " )";
    case 278: return "目前成交張數";
    case 279: return "前一成交張數";
    case 280: return wave(token);
    case 327: return ma_tangle(token);
    default: break;
    }
    if ((code >= 300 && code <= 309) || (code >= 312 && code <= 325)) return caption_of(names, code);
    return {};
}

}  // namespace

std::string render_tok_hi(std::string& token, const VarNames& names) {
    const int code = token_code(token);
    return guarded(token, [&] { return render_hi_case(token, code, names); });
}

}  // namespace strategy
