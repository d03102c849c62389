#include "radar/editor/catalogue.h"

#include <algorithm>
#include <array>
#include <map>

#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "radar/editor/catalogue_parts.h"
#include "script/code_table.h"
#include "script/code_writer.h"
#include "ui/form.h"

namespace radar {

namespace catalogue {

bool ask(const char* dialog, const std::string& title, const std::string& spec) {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_title = title;
    d.dlg_spec = spec;
    return script::editor::show_builder_dialog(dialog);
}

Param read_param(const std::string& answer) {
    const script::editor::ParamAnswer a = script::editor::read_param(answer, false);
    Param p;
    p.text = answer;
    p.value = a.value;
    p.in_range = a.in_range;
    switch (a.kind) {
    case script::editor::ParamAnswer::number: p.kind = Param::number; break;
    case script::editor::ParamAnswer::scalar: p.kind = answer[1] <= 'l' ? Param::variable : Param::other; break;
    case script::editor::ParamAnswer::empty: p.kind = Param::empty; break;
    default: p.kind = Param::other; break;
    }
    return p;
}

std::optional<std::string> count_refusal(const Param& p, int limit, const char* limit_message) {
    if (!p.in_range) return std::string(kWholeRangeMessage);
    if (limit > 0 && p.value > limit) return std::string(limit_message);
    if (p.value < 1 || p.value > 999) return std::string(kCountRangeMessage);
    return std::nullopt;
}

std::optional<BarPeriod> read_bar_period(const std::string& bar_text, const std::string& period_name,
                                         char period_class) {
    static const std::array<std::string, 22> kBarTexts{" ",   "前1", "前2", "前3", "前4", "前5", "前6", "前7",
                                                       "前8", "前9", "Va",  "Vb",  "Vc",  "Vd",  "Ve",  "Vf",
                                                       "Vg",  "Vh",  "Vi",  "Vj",  "Vk",  "Vl"};
    if (std::find(kBarTexts.begin(), kBarTexts.end(), bar_text) == kBarTexts.end()) return std::nullopt;
    const std::string letter = get_period_letter(period_name);
    if (letter.empty()) return std::nullopt;
    if (period_class == 'd' && letter != "A") return std::nullopt;
    if (period_class == 'm' && letter > "C") return std::nullopt;
    return BarPeriod{get_bar_pos_char(bar_text), letter, make_period_suffix(bar_text, period_name)};
}

bool fits_token(const std::string& text) {
    return text.find('|') == std::string::npos && text.find('"') == std::string::npos;
}

std::string name_of(const ScalarNames& names, const std::string& code_digits) {
    const int code = common::is_numeric(code_digits) ? static_cast<int>(common::val(code_digits)) : -1;
    if (const auto caption = names.caption_of_code(code)) return *caption;
    return code_digits;  // a damaged token shows its digits
}

std::optional<std::string> chosen_code(const std::string& answer, bool stock_code_ok) {
    if (!common::is_numeric(answer)) return std::nullopt;
    const double v = common::val(answer);
    if (v != static_cast<int>(v) || v < (stock_code_ok ? 99 : 100) || v > 111) return std::nullopt;
    return script::code_text(static_cast<int>(v));
}

const DataItem* find_data_item(std::span<const DataItem> table, int code) {
    for (const DataItem& d : table)
        if (d.code == code) return &d;
    return nullptr;
}

std::optional<TokenBuild> build_data_item(const DataItem& item) {
    const common::DialogVars& d = common::dialog_vars();
    if (!ask(kDataItemDialog, item.name, std::string(1, item.period_class))) return std::nullopt;
    const auto bp = read_bar_period(d.dlg_result, d.dlg_result2, item.period_class);
    if (!bp) return std::nullopt;
    script::TokenWriter token(item.code);
    token.put(script::field::bars_ago, bp->bar_char).put(script::field::period, bp->letter);
    return TokenBuild{token.take(), bp->prefix + item.name};
}

void install_data_items(std::span<const DataItem> table, TokenCatalogue& c) {
    for (const DataItem& item : table)
        c.set_renderer(item.code, item.code, [name = std::string(item.name)](const std::string& t, const ScalarNames&) {
            return data_token_prefix(t) + name;
        });
}

const FixedItem* find_fixed(std::span<const FixedItem> table, int code) {
    for (const FixedItem& f : table)
        if (f.code == code) return &f;
    return nullptr;
}

void install_fixed(std::span<const FixedItem> table, TokenCatalogue& c) {
    for (const FixedItem& f : table)
        c.set_renderer(f.code, f.code,
                       [name = std::string(f.name)](const std::string&, const ScalarNames&) { return name; });
}

}  // namespace catalogue

namespace {

namespace F = script::field;

using namespace catalogue;

// Codes without parameters: their token is the bare code.
const std::map<int, const char*>& fixed_displays() {
    static const std::map<int, const char*> m{
        {0, "+"},     {1, "-"},     {2, "*"},    {3, "/"},   {4, "\\"},      {5, "Mod"},   {6, "("},
        {7, ")"},     {8, "="},     {9, ">"},    {10, ">="}, {11, "<"},      {12, "<="},   {13, "<>"},
        {14, "And"},  {15, "Or"},   {16, "Not"}, {17, "If"}, {18, "ElseIf"}, {19, "Else"}, {20, "End If"},
        {21, "Then"}, {23, "Exit"}, {26, "是"},  {27, "否"}, {120, "^"},     {121, "Xor"}};
    return m;
}

constexpr DataItem kDataItems[] = {
    {31, "開盤價", 'a'},       {32, "最高價", 'a'},       {33, "最低價", 'a'},         {34, "收盤價", 'a'},
    {35, "漲跌", 'a'},         {36, "漲跌幅", 'a'},       {37, "成交量", 'a'},         {38, "成交金額", 'm'},
    {39, "內盤量", 'd'},       {40, "外盤量", 'd'},       {41, "融資", 'd'},           {42, "融券", 'd'},
    {43, "當沖量", 'd'},       {44, "本益比", 'd'},       {45, "週轉率", 'd'},         {46, "外資買賣超", 'm'},
    {47, "投信買賣超", 'm'},   {48, "自營商買賣超", 'm'}, {49, "外資持股", 'd'},       {50, "外資持股比", 'd'},
    {51, "外資買賣相抵", 'm'}, {52, "投信買賣相抵", 'm'}, {53, "自營商買賣相抵", 'm'}, {55, "漲停板", 'd'},
    {56, "跌停板", 'd'},       {57, "漲停未鎖", 'd'},     {58, "跌停未鎖", 'd'},
};

constexpr int kGoto = 22, kShow = 24, kNumber = 25, kInt = 28, kRound = 29, kPrint = 30, kSpan = 54, kAbs = 98;
constexpr int kSqr = 130, kSgn = 131, kFirstArray = 140, kLastArray = 149;
constexpr int kSpanDaysLimit = 180;

// The functions of one variable.
std::string function_word(int code) {
    switch (code) {
    case kInt: return "Int( ";
    case kAbs: return "Abs( ";
    case kSqr: return "Sqr( ";
    default: return "Sgn( ";
    }
}

std::optional<TokenBuild> build_line_number(int code, const char* title) {
    const common::DialogVars& d = common::dialog_vars();
    if (!ask(kTextDialog, title, "")) return std::nullopt;
    const std::string text = d.dlg_result;
    if (text.empty()) return std::nullopt;
    if (!common::is_numeric(text)) {
        tell_error(text + kNotNumberSuffix);
        return std::nullopt;
    }
    const auto v = common::to_int16(common::val(text));
    if (!v) {
        tell_error(kWholeRangeMessage);
        return std::nullopt;
    }
    if (code == kGoto) {
        if (*v % 10 != 0) {
            tell_error("行號必須是10的倍數!!");
            return std::nullopt;
        }
        return TokenBuild{script::write_token(22, {{script::field::goto_target, text}}), "Goto( " + text + " )"};
    }
    return TokenBuild{script::write_token(25, {{script::field::number, text}}), text};
}

std::optional<TokenBuild> build_show() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = "X";  // the Show dialog answers "X" when cancelled
    if (!ask(kShowDialog, "", "")) return std::nullopt;
    if (d.dlg_result != "U" && d.dlg_result != "D") return std::nullopt;
    const auto chars = common::split_chars(d.dlg_extra[0]);
    const std::string marker = chars.empty() ? "◎" : chars.front();
    if (!fits_token(marker)) {
        tell_error(kEntryCharMessage);
        return std::nullopt;
    }
    const std::string colour = common::is_numeric(d.dlg_result2) ? d.dlg_result2 : "0";
    const std::string side = d.dlg_result == "D" ? "K線下方" : "K線上方";
    return TokenBuild{script::write_token(24, {{script::field::show_side, d.dlg_result},
                                               {script::field::show_marker, marker},
                                               {script::field::radar_show_colour, common::trim(colour)}}),
                      "Show [ " + side + " , " + marker + " ]"};
}

std::optional<TokenBuild> build_variable_function(int code, const ScalarNames& names) {
    const common::DialogVars& d = common::dialog_vars();
    const std::string list = names.list();
    switch (code) {
    case kInt:
    case kAbs:
    case kSqr:
    case kSgn: {
        if (!ask(kVarDialog, "請選擇變數名稱", list)) return std::nullopt;
        const auto v = chosen_code(d.dlg_result, false);
        if (!v) return std::nullopt;
        return TokenBuild{script::write_token(code, {{script::field::variable, *v}}),
                          function_word(code) + name_of(names, *v) + " )"};
    }
    case kRound: {
        if (!ask(kRoundDialog, "", list)) return std::nullopt;
        const auto v = chosen_code(d.dlg_result, false);
        if (!v || d.dlg_result2.empty()) return std::nullopt;
        return TokenBuild{
            script::write_token(29, {{script::field::variable, *v}, {script::field::decimals, d.dlg_result2}}),
            "Round( " + name_of(names, *v) + " , " + d.dlg_result2 + " )"};
    }
    default: {  // Print
        if (!ask(kPrintDialog, "", list)) return std::nullopt;
        const auto v = chosen_code(d.dlg_result, true);
        if (!v) return std::nullopt;
        if (!fits_token(d.dlg_result2)) {
            tell_error(kEntryCharMessage);
            return std::nullopt;
        }
        return TokenBuild{
            script::write_token(30, {{script::field::variable, *v}, {script::field::slash_params, d.dlg_result2}}),
            "Print( " + d.dlg_result2 + " , " + name_of(names, *v) + " )"};
    }
    }
}

std::optional<TokenBuild> build_institution_span() {
    const common::DialogVars& d = common::dialog_vars();
    if (!script::editor::show_builder_dialog(kInstitutionDialog)) return std::nullopt;
    const std::string who = d.dlg_result, days = d.dlg_result2;
    if (who != "外資" && who != "投信") return std::nullopt;
    const Param p = read_param(days);
    switch (p.kind) {
    case Param::empty: return std::nullopt;
    case Param::other: tell_error(days + kNotNumberSuffix); return std::nullopt;
    case Param::number:
        if (!p.in_range) {
            tell_error(kWholeRangeMessage);
            return std::nullopt;
        }
        if (p.value > kSpanDaysLimit) {
            tell_error("天數不可大於180天!!");
            return std::nullopt;
        }
        break;
    case Param::variable: break;
    }
    return TokenBuild{script::write_token(54, {{script::field::investor, who}, {script::field::investor_days, days}}),
                      "法人區間買賣( " + who + " , " + days + " )"};
}

}  // namespace

bool catalogue_builds(int code) {
    return (code >= 0 && code <= 79) || (code >= 100 && code <= 111) || code == 120 || code == 121 || code == kSqr ||
           code == kSgn || code == kAbs || (code >= kFirstArray && code <= kLastArray) || builds_oscillator(code) ||
           builds_range(code) || builds_array(code) || builds_trend(code);
}

std::optional<TokenBuild> build_palette_token(int code, const ScalarNames& names) {
    common::dialog_vars().dlg_ema_opt = 0;
    if (!catalogue_builds(code)) return std::nullopt;
    if (const auto it = fixed_displays().find(code); it != fixed_displays().end())
        return TokenBuild{script::code_text(code), it->second};
    if (code >= 100 && code <= 111) return TokenBuild{script::code_text(code), *names.caption_of_code(code)};
    if (code >= kFirstArray && code <= kLastArray)
        return TokenBuild{script::code_text(code), "A" + std::to_string(code - kFirstArray + 1) + "{}"};
    if (builds_indicator(code)) return build_indicator_token(code);
    if (builds_oscillator(code)) return build_oscillator_token(code, names);
    if (builds_range(code)) return build_range_token(code);
    if (builds_array(code)) return build_array_token(code);
    if (builds_trend(code)) return build_trend_token(code);
    if (const DataItem* item = find_data_item(kDataItems, code)) return build_data_item(*item);
    switch (code) {
    case kGoto: return build_line_number(code, "請輸入行號");
    case kNumber: return build_line_number(code, "請輸入數值");
    case kShow: return build_show();
    case kSpan: return build_institution_span();
    default: return build_variable_function(code, names);
    }
}

void install_catalogue(TokenCatalogue& c) {
    for (const auto& [code, text] : fixed_displays())
        c.set_renderer(code, code, [text = text](const std::string&, const ScalarNames&) { return std::string(text); });
    c.set_renderer(kGoto, kGoto, [](const std::string& t, const ScalarNames&) {
        const std::string v = common::trim(script::read_field(t, F::goto_shown));
        const double n = common::is_numeric(v) ? common::round_even(common::val(v)) : 0;
        return "Goto( " + common::number_text(n) + " )";
    });
    c.set_renderer(kShow, kShow, [](const std::string& t, const ScalarNames&) {
        const std::string marker = script::read_field(t, F::show_marker);
        return "Show [ " + std::string(script::read_field(t, F::show_side) == "D" ? "K線下方" : "K線上方") + " , " +
               (marker.empty() ? "◎" : marker) + " ]";
    });
    c.set_renderer(kNumber, kNumber,
                   [](const std::string& t, const ScalarNames&) { return script::read_field(t, F::number); });
    c.set_renderer(kRound, kRound, [](const std::string& t, const ScalarNames& n) {
        return "Round( " + name_of(n, script::read_field(t, F::variable)) + " , " + script::read_field(t, F::decimals) +
               " )";
    });
    c.set_renderer(kPrint, kPrint, [](const std::string& t, const ScalarNames& n) {
        return "Print( " + script::read_field(t, F::slash_params) + " , " +
               name_of(n, script::read_field(t, F::variable)) + " )";
    });
    install_data_items(kDataItems, c);
    c.set_renderer(kSpan, kSpan, [](const std::string& t, const ScalarNames&) {
        return "法人區間買賣( " + script::read_field(t, F::investor) + " , " +
               script::read_field(t, F::investor_days_shown) + " )";
    });
    c.set_renderer(100, 111, [](const std::string& t, const ScalarNames& n) {
        return name_of(n, script::read_field(t, F::code_digits));
    });
    for (const int code : {kInt, kAbs, kSqr, kSgn})
        c.set_renderer(code, code, [](const std::string& t, const ScalarNames& n) {
            return function_word(script::token_code(t)) + name_of(n, script::read_field(t, F::variable)) + " )";
        });
    c.set_renderer(kFirstArray, kLastArray, [](const std::string& t, const ScalarNames&) {
        return "A" + std::to_string(script::token_code(t) - kFirstArray + 1) + "{}";
    });
    install_indicator_renderers(c);
    install_oscillator_renderers(c);
    install_range_renderers(c);
    install_array_renderers(c);
    install_trend_renderers(c);
}

}  // namespace radar
