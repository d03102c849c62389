#include <array>
#include <string_view>

#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "script/code_table.h"
#include "strategy/program/render.h"
#include "strategy/program/render_fields_lo.h"
#include "strategy/program/token.h"

namespace strategy {

namespace {

constexpr std::array<CodeText, 25> kCodeTexts{{
    {0, "+"},     {1, "-"},     {2, "*"},    {3, "/"},   {4, "\\"},      {5, "Mod"},   {6, "("},
    {7, ")"},     {8, "="},     {9, ">"},    {10, ">="}, {11, "<"},      {12, "<="},   {13, "<>"},
    {14, "And"},  {15, "Or"},   {16, "Not"}, {17, "If"}, {18, "ElseIf"}, {19, "Else"}, {20, "End If"},
    {21, "Then"}, {23, "Exit"}, {26, "是"},  {27, "否"},
}};

// Data items: the name shown after the bar-and-period part.
struct DataItem {
    int code;
    const char* name;
};
constexpr std::array<DataItem, 29> kDataItems{{
    {31, "開盤價"},       {32, "最高價"},       {33, "最低價"},         {34, "收盤價"},     {35, "漲跌"},
    {36, "漲跌幅"},       {37, "成交量"},       {38, "成交金額"},       {39, "內盤量"},     {40, "外盤量"},
    {41, "融資"},         {42, "融券"},         {43, "當沖量"},         {44, "本益比"},     {45, "週轉率"},
    {46, "外資買賣超"},   {47, "投信買賣超"},   {48, "自營商買賣超"},   {49, "外資持股"},   {50, "外資持股比"},
    {51, "外資買賣相抵"}, {52, "投信買賣相抵"}, {53, "自營商買賣相抵"}, {55, "漲停板"},     {56, "跌停板"},
    {57, "漲停未鎖"},     {58, "漲停未鎖"},     {91, "進出貨增減幅"},   {92, "進出貨位階"},
}};

// Indicator functions. `custom`: the token names custom variables in its
// "[" list (bars-ago first, then the fields in order).
struct Indicator {
    int code;
    const char* name;
    std::array<script::FieldSpec, 4> fields;
    int field_count;
    bool custom;
};
constexpr script::FieldSpec f6 = script::field::length, f9 = script::field::second_length,
                            f12 = script::field::third_length, f15 = script::field::fourth_length;
constexpr std::array<Indicator, 35> kIndicators{{
    {59, "均量( ", {f6}, 1, true},
    {60, "均價( ", {f6}, 1, true},
    {61, "均線交叉( ", {f6, f9}, 2, true},
    {62, "成交量位階( ", {f6}, 1, true},
    {63, "當沖量位階( ", {f6}, 1, true},
    {64, "短線漲跌幅( ", {f6}, 1, false},
    {65, "股價位階( ", {f6}, 1, true},
    {66, "融資位階( ", {f6}, 1, false},
    {67, "融券位階( ", {f6}, 1, false},
    {68, "外資持股位階( ", {f6}, 1, false},
    {69, "KD_k( ", {f6}, 1, true},
    {70, "KD_d( ", {f6}, 1, true},
    {71, "KD交叉( ", {f6}, 1, true},
    {72, "MACD快速線( ", {f6, f9, f12}, 3, true},
    {73, "MACD慢速線( ", {f6, f9, f12}, 3, true},
    {74, "MACD交叉( ", {f6, f9, f12}, 3, true},
    {75, "快速線位階( ", {f6, f9, f12, f15}, 4, true},
    {76, "MTM_mtm( ", {f6, f9}, 2, true},
    {77, "MTM_avg( ", {f6, f9}, 2, true},
    {78, "MTM交叉( ", {f6, f9}, 2, true},
    {79, "mtm位階( ", {f6, f9, f12}, 3, true},
    {80, "RSI( ", {f6}, 1, true},
    {81, "wRSI( ", {f6}, 1, true},
    {82, "BIAS( ", {f6}, 1, true},
    {83, "PSY( ", {f6}, 1, true},
    {84, "DMI_+DI( ", {f6}, 1, true},
    {85, "DMI_-DI( ", {f6}, 1, true},
    {86, "DMI_ADX( ", {f6}, 1, true},
    {87, "+DI位階( ", {f6, f9}, 2, true},
    {88, "-DI位階( ", {f6, f9}, 2, true},
    {89, "CCI( ", {f6}, 1, true},
    {90, "CCI位階( ", {f6, f9}, 2, true},
    {93, "SAR回補價( ", {f6, script::field::sar_step, script::field::sar_max}, 3, true},
    {94, "SAR賣出價( ", {f6, script::field::sar_step, script::field::sar_max}, 3, true},
    {95, "BIAS位階( ", {f6, f9}, 2, true},
}};

// Goto: the target line read as a whole number.
std::string render_goto(std::string_view token) {
    const std::string target = script::read_field(token, script::field::goto_shown);
    const auto line = field_whole_number(target);
    return "Goto( " + (line ? std::to_string(*line) : common::trim(target)) + " )";
}

// Show: a bare "024" is completed with its defaults (above the K-line,
// marker "◎", colour 0) in the caller's token.
std::string render_show(std::string& token) {
    if (token == "024") token += "U◎0";
    const std::string position = script::read_field(token, script::field::show_side);
    std::string marker = script::read_field(token, script::field::show_marker);
    if (marker.empty()) marker = "◎";
    return std::string("Show [ 股票代號 名稱 ]") + (position == "D" ? "K線下方" : "K線上方") + " , " + marker;
}

// Int (028) and Abs (098): the custom_name field holds a custom name or a
// number; Int reads the variable's token code from all of it, Abs from the
// variable field.
std::string render_var_function(const VarNames& names, std::string_view token, const char* head,
                                const script::FieldSpec& code_field) {
    const std::string arg = script::read_field(token, script::field::custom_name);
    if (!common::is_numeric(arg)) return head + arg + " )";
    return head + var_code_caption(names, script::read_field(token, code_field)) + " )";
}

std::string render_round(const VarNames& names, std::string_view token) {
    const std::string var = script::read_field(token, script::field::variable);
    const std::string arg = common::is_numeric(var) ? var_code_caption(names, var)
                                                    : script::read_field(token, script::field::round_name_shown);
    return "Round( " + arg + " , " + script::read_field(token, script::field::decimals) + " )";
}

std::string render_print(const VarNames& names, std::string_view token) {
    return "Print( " + script::read_field(token, script::field::slash_params) + " , " +
           button_caption(names, script::read_field(token, script::field::variable)) + " )";
}

// Max (096) and Min (097): 2-character items, a variable index or "##" for
// the next custom name of the "#" list.
std::string render_max_min(const VarNames& names, std::string_view token, const char* head) {
    const std::string fixed = fixed_part(token);
    const std::string items = fixed.size() == token.size() ? script::read_field(token, script::field::variable_list)
                                                           : script::read_field(fixed, script::field::params);
    std::vector<std::string> custom;
    if (fixed.size() != token.size()) custom = split_hash_params(name_list(token));
    std::size_t k = 0;
    std::string text = head;
    const std::vector<std::string> chars = common::split_chars(items);
    for (std::size_t i = 0; i < chars.size(); i += 2) {
        const std::string item = chars[i] + (i + 1 < chars.size() ? chars[i + 1] : std::string());
        if (i > 0) text += " , ";
        if (common::is_numeric(item)) {
            const auto e = field_whole_number(item);
            const auto caption = e && *e >= 0 && *e <= 25 ? names.caption(scalar_palette_code(*e)) : std::nullopt;
            text += caption ? *caption : item;
        } else {
            const std::string name = name_at(custom, k++);
            text += name.empty() ? "#" : name;
        }
    }
    return text + " )";
}

std::string render_data_item(std::string_view token, const DataItem& item) {
    std::string bars = get_bars_ago_text(script::read_field(token, script::field::bars_ago));
    if (item.code <= 37 && bars == "前V#") bars = "前" + script::read_field(token, script::field::bars_ago_name) + "#";
    return make_period_suffix(bars, get_period_name(script::read_field(token, script::field::period))) + item.name;
}

std::string render_institution_net(std::string_view token) {
    return "法人區間買賣( " + script::read_field(token, script::field::investor) + " , " +
           script::read_field(token, script::field::investor_days_shown) + " )";
}

std::string indicator_name(std::string_view token, const Indicator& ind) {
    if (ind.code == 60 && script::read_field(token, script::field::ema_flag) == "1") return "EMA( ";
    if (ind.code == 61 && script::read_field(token, script::field::ema_cross_flag) == "1") return "EMA交叉( ";
    return ind.name;
}

// A numeric field shows its value: a whole number for 3-character fields,
// the shortest decimal form for the 4-character factors of SAR.
std::string indicator_field_text(std::string_view text, const script::FieldSpec& f) {
    if (!common::is_numeric(text)) return common::trim(text);
    if (f.width != 3) return common::number_text(common::val(text));
    const auto n = field_whole_number(text);
    return n ? std::to_string(*n) : common::trim(text);
}

std::string render_indicator(std::string_view token, const Indicator& ind) {
    std::vector<std::string> custom;
    if (ind.custom && token.find('[') != std::string_view::npos) custom = split_bracket_params(name_list(token));
    std::size_t k = 0;
    std::string bars = get_bars_ago_text(script::read_field(token, script::field::bars_ago));
    if (ind.custom && bars == "前V#") bars = "前" + name_at(custom, k++) + "#";
    std::string text = make_period_suffix(bars, get_period_name(script::read_field(token, script::field::period))) +
                       indicator_name(token, ind);
    // A field never reaches into the name list, even in a token cut short.
    const std::string fixed = fixed_part(token);
    for (int i = 0; i < ind.field_count; ++i) {
        const script::FieldSpec& f = ind.fields[static_cast<std::size_t>(i)];
        const std::string value = script::read_field(fixed, f);
        if (ind.custom && value.starts_with('#')) text += name_at(custom, k++) + "#";
        else text += indicator_field_text(value, f);
        text += i + 1 < ind.field_count ? " , " : " )";
    }
    return text;
}

}  // namespace

std::string render_tok_lo(std::string& token, const VarNames& names) {
    const int code = token_code(token);
    if (const auto* c = find_code(kCodeTexts, code)) return c->text;
    if (const auto* item = find_code(kDataItems, code)) return render_data_item(token, *item);
    if (const auto* ind = find_code(kIndicators, code)) return render_indicator(token, *ind);
    switch (code) {
    case 22: return render_goto(token);
    case 24: return render_show(token);
    case 25: return script::read_field(token, script::field::number);
    case 28: return render_var_function(names, token, "Int( ", script::field::custom_name);
    case 29: return render_round(names, token);
    case 30: return render_print(names, token);
    case 54: return render_institution_net(token);
    case 96: return render_max_min(names, token, "Max( ");
    case 97: return render_max_min(names, token, "Min( ");
    case 98: return render_var_function(names, token, "Abs( ", script::field::variable);
    default: return {};
    }
}

}  // namespace strategy
