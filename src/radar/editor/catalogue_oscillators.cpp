// The oscillator codes 080-097 and 210: RSI, wRSI, BIAS, PSY, the DMI lines
// and DX, CCI and the position levels of +DI, -DI, CCI and BIAS (indicator
// dialog); the in/out-flow readings (data-item dialog); the two SAR prices;
// Max and Min of chosen variables. (Abs, 098, is built with the other
// functions of one variable.)
//
// SAR fields: the days in three characters ("003", "Va "), the factor and
// the maximum in four ("0.02", "Vb  "). Besides the limits of the all-number
// road (days 10, factor 0.5, maximum 1), every road refuses what would not
// fit its field: days outside 1..999, a factor or maximum not above 0 or
// not below 9.995.

#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "radar/editor/catalogue_parts.h"
#include "script/code_table.h"
#include "script/code_writer.h"

namespace radar::catalogue {

namespace {

constexpr const char* kDmiSpec = "a14DMI";
constexpr const char* kDmi180 = "DMI不可大於180!!";
constexpr const char* kCci180 = "CCI不可大於180!!";

constexpr Indicator kOscillators[] = {
    {80, "RSI", "a09RSI", "RSI( ", Build::single, {180}, "RSI不可大於180!!"},
    {81, "wRSI", "a09RSI", "wRSI( ", Build::single, {180}, "wRSI不可大於180!!"},
    {82, "BIAS", "a09BIAS", "BIAS( ", Build::single, {180}, "BIAS不可大於180!!"},
    {83, "PSY", "a09PSY", "PSY( ", Build::single, {180}, "PSY不可大於180!!"},
    {84, "DMI_+DI", kDmiSpec, "DMI_+DI( ", Build::single, {180}, kDmi180},
    {85, "DMI_-DI", kDmiSpec, "DMI_-DI( ", Build::single, {180}, kDmi180},
    {86, "DMI_ADX", kDmiSpec, "DMI_ADX( ", Build::single, {180}, kDmi180},
    {87, "+DI位階", "a14DMI   80K線數", "+DI位階( ", Build::multi, {180, 0}, kParam180},
    {88, "-DI位階", "a14DMI   80K線數", "-DI位階( ", Build::multi, {180, 0}, kParam180},
    {89, "CCI", "a09CCI", "CCI( ", Build::single, {180}, kCci180},
    {90, "CCI位階", "a09CCI   80K線數", "CCI位階( ", Build::multi, {180, 0}, kCci180},
    {95, "BIAS位階", "a09BIAS  80K線數", "BIAS位階( ", Build::multi, {180, 0}, "BIAS不可大於180!!"},
    {210, "DMI_DX", kDmiSpec, "DMI_DX( ", Build::single, {180}, kDmi180},
};

constexpr DataItem kFlowItems[] = {
    {91, "進出貨增減幅", 'd'},
    {92, "進出貨位階", 'd'},
};

constexpr int kSarCover = 93, kSarSell = 94, kMax = 96, kMin = 97;
constexpr const char* kSarMessage = "參數錯誤!!";
// The SAR dialog offers every period; its list follows the class handed in.
constexpr const char* kSarDialog = "F_input8";
constexpr const char* kSarPeriods = "a";
constexpr const char* kVariableChecksDialog = "F_input5";

const char* sar_name(int code) { return code == kSarCover ? "SAR回補價( " : "SAR賣出價( "; }

// A SAR factor or maximum that fits its four characters with two decimals.
bool fits_rate(double v) { return v > 0 && v < 9.995; }

std::optional<TokenBuild> build_sar(int code) {
    const common::DialogVars& d = common::dialog_vars();
    if (!ask(kSarDialog, code == kSarCover ? "SAR回補價" : "SAR賣出價", kSarPeriods)) return std::nullopt;
    const auto bp = read_bar_period(d.dlg_result, d.dlg_result2, kSarPeriods[0]);
    if (!bp) return std::nullopt;
    const std::string days = d.dlg_params[0], rates[2] = {d.dlg_params[1], d.dlg_params[2]};
    const Param p = read_param(days);
    const bool all_numbers = p.kind == Param::number && common::is_numeric(rates[0]) && common::is_numeric(rates[1]);
    if (all_numbers) {
        if (!p.in_range || p.value > 10 || common::val(rates[0]) > 0.5 || common::val(rates[1]) > 1)
            return refuse(kSarMessage);
    } else if (days.empty() || rates[0].empty() || rates[1].empty()) {
        return std::nullopt;
    }
    script::TokenWriter token(code);
    token.put(script::field::bars_ago, bp->bar_char).put(script::field::period, bp->letter);
    std::string shown;
    switch (p.kind) {
    case Param::number:
        if (const auto why = count_refusal(p, 0, nullptr)) return refuse(*why);
        token.fill(script::field::length, common::format_number(p.value, "000"));
        shown = std::to_string(p.value);
        break;
    case Param::variable:
        token.fill(script::field::length, days);
        shown = days;
        break;
    default: return refuse(kMixedNotNumberMessage);
    }
    const script::FieldSpec* rate_fields[] = {&script::field::sar_step, &script::field::sar_max};
    for (int i = 0; i < 2; ++i) {
        const std::string& r = rates[i];
        if (read_param(r).kind == Param::variable) {
            token.fill(*rate_fields[i], r);
            shown += " , " + r;
        } else if (common::is_numeric(r)) {
            const double v = common::val(r);
            if (!fits_rate(v)) return refuse(kSarMessage);
            token.fill(*rate_fields[i], common::format_number(v, "0.00"));
            shown += " , " + common::single_text(v);
        } else {
            return refuse(kMixedNotNumberMessage);
        }
    }
    return TokenBuild{token.take(), bp->prefix + sar_name(code) + shown + " )"};
}

// A SAR rate field as the listing shows it: a number in its shortest form,
// anything else without its blanks.
std::string shown_rate(const std::string& field) {
    if (common::is_numeric(field)) return common::single_text(common::val(field));
    return shown_field(field);
}

std::string render_sar(const std::string& t) {
    const script::Token tok(t);
    return data_token_prefix(t) + sar_name(tok.code()) + shown_field(tok[script::field::length]) + " , " +
           shown_rate(tok[script::field::sar_step]) + " , " + shown_rate(tok[script::field::sar_max]) + " )";
}

// The variables of a Max or Min: two-digit indexes 00..11, one to twelve.
bool valid_variable_list(const std::string& indexes) {
    if (indexes.empty() || indexes.size() % 2 != 0 || indexes.size() > 2 * kScalarNames) return false;
    for (std::size_t i = 0; i < indexes.size(); i += 2) {
        const std::string pair = indexes.substr(i, 2);
        if (pair.find_first_not_of("0123456789") != std::string::npos || std::stoi(pair) >= kScalarNames) return false;
    }
    return true;
}

std::string variable_list_text(int code, const std::string& indexes, const ScalarNames& names) {
    std::string shown;
    for (std::size_t i = 0; i < indexes.size(); i += 2) {
        const std::string pair = indexes.substr(i, 2);
        const std::string code_digits =
            common::is_numeric(pair) ? script::code_text(100 + static_cast<int>(common::val(pair))) : pair;
        shown += (shown.empty() ? "" : " , ") + name_of(names, code_digits);
    }
    return (code == kMax ? "Max( " : "Min( ") + shown + " )";
}

std::optional<TokenBuild> build_extreme(int code, const ScalarNames& names) {
    const common::DialogVars& d = common::dialog_vars();
    if (!ask(kVariableChecksDialog, code == kMax ? "Max變數名稱" : "Min變數名稱", names.list())) return std::nullopt;
    if (!valid_variable_list(d.dlg_result)) return std::nullopt;
    return TokenBuild{script::write_token(code, {{script::field::variable_list, d.dlg_result}}),
                      variable_list_text(code, d.dlg_result, names)};
}

}  // namespace

bool builds_oscillator(int code) {
    return find_indicator(kOscillators, code) || find_data_item(kFlowItems, code) || code == kSarCover ||
           code == kSarSell || code == kMax || code == kMin;
}

std::optional<TokenBuild> build_oscillator_token(int code, const ScalarNames& names) {
    if (const Indicator* ind = find_indicator(kOscillators, code)) return build_indicator(*ind);
    if (const DataItem* item = find_data_item(kFlowItems, code)) return build_data_item(*item);
    if (code == kSarCover || code == kSarSell) return build_sar(code);
    return build_extreme(code, names);
}

void install_oscillator_renderers(TokenCatalogue& c) {
    install_indicators(kOscillators, c);
    install_data_items(kFlowItems, c);
    c.set_renderer(kSarCover, kSarSell, [](const std::string& t, const ScalarNames&) { return render_sar(t); });
    c.set_renderer(kMax, kMin, [](const std::string& t, const ScalarNames& n) {
        return variable_list_text(script::token_code(t), script::read_field(t, script::field::variable_list), n);
    });
}

}  // namespace radar::catalogue
