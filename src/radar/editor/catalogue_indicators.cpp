// The average, position-level, KD, MACD and MTM codes 059-079: the
// indicator dialog's answers become one free field (single-parameter codes,
// 均價 with its EMA marks) or fixed fields of three characters
// (multi-parameter codes, 均線交叉 with its EMA flag).

#include <algorithm>
#include <array>
#include <vector>

#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "radar/editor/catalogue_parts.h"
#include "radar/series.h"
#include "script/code_table.h"
#include "script/code_writer.h"

namespace radar::catalogue {

namespace {

namespace F = script::field;

constexpr int kAverage = 60;
constexpr const char* kBars180 = "K線數不可大於180!!";
constexpr const char* kBars60 = "K線數不可大於60!!";

constexpr const char* kMtmSpec = "a15mtm   10avg";

// An average of n bars, `ago` bars back, reads n + ago bars of a series, an
// EMA 20 more (calc_avg_price, calc_ema_price): a longer term reads 0 on
// every stock. A series holds kMaxBars bars, the five-minute one (D) one
// less. The cross (061), the trend (207) and the slope (208) compare the
// average with the one a bar earlier, which reads one bar more.
constexpr int kEmaWarmUpBars = 20;

}  // namespace

int longest_term(int code, const std::string& bar_char, const std::string& letter, bool ema, int limit) {
    if (code != 59 && code != 60 && code != 61 && code != 207 && code != 208 && code != 327) return limit;
    const int held = letter == "D" ? kMaxBars - 1 : kMaxBars;
    const int earlier = code == 61 || code == 207 || code == 208 ? 1 : 0;
    const int ago = bar_char.size() == 1 && bar_char[0] >= '0' && bar_char[0] <= '9' ? bar_char[0] - '0' : 0;
    return std::min(limit, held - (ema ? kEmaWarmUpBars : 0) - earlier - ago);
}

namespace {

constexpr Indicator kIndicators[] = {
    {59, "均量", "a10K線數", "均量( ", Build::single, {180}, kBars180},
    {60, "均價", "a10K線數", "均價( ", Build::average, {240}, kBars240, "EMA( "},
    {61, "均線交叉", "a10快速線   20慢速線", "均線交叉( ", Build::cross, {240, 240}, kBars240, "EMA交叉( "},
    {62, "成交量位階", "a80K線數", "成交量位階( ", Build::single, {240}, kBars240},
    {63, "當沖量位階", "d80K線數", "當沖量位階( ", Build::single, {240}, kBars240},
    {64, "短線漲跌幅", "d20K線數", "短線漲跌幅( ", Build::single, {60}, kBars60},
    {65, "股價位階", "a80K線數", "股價位階( ", Build::single, {240}, kBars240},
    {66, "融資位階", "d80K線數", "融資位階( ", Build::single, {240}, kBars240},
    {67, "融券位階", "d80K線數", "融券位階( ", Build::single, {240}, kBars240},
    {68, "外資持股位階", "d80K線數", "外資持股位階( ", Build::single, {240}, kBars240},
    {69, "KD_k", "a09KD", "KD_k( ", Build::single, {180}, kKd180},
    {70, "KD_d", "a09KD", "KD_d( ", Build::single, {180}, kKd180},
    {71, "KD交叉", "a09KD", "KD交叉( ", Build::single, {180}, kKd180},
    {72, "MACD快速線", kMacdSpec, "MACD快速線( ", Build::multi, {180, 60, 60}, kParam180},
    {73, "MACD慢速線", kMacdSpec, "MACD慢速線( ", Build::multi, {180, 60, 60}, kParam180},
    {74, "MACD交叉", kMacdSpec, "MACD交叉( ", Build::multi, {180, 60, 60}, kParam180},
    {75,
     "快速線位階",
     "a06MACD  06快速線   09慢速線   80K線數",
     "快速線位階( ",
     Build::multi,
     {180, 60, 60, 0},
     kParam180},
    {76, "MTM_mtm", kMtmSpec, "MTM_mtm( ", Build::multi, {180, 60}, kParam180},
    {77, "MTM_avg", kMtmSpec, "MTM_avg( ", Build::multi, {180, 60}, kParam180},
    {78, "MTM交叉", kMtmSpec, "MTM交叉( ", Build::multi, {180, 60}, kParam180},
    {79, "mtm位階", "a15mtm   10avg   80K線數", "mtm位階( ", Build::multi, {180, 60, 0}, kParam180},
};

// The number of parameter groups of a dialog's dlg_spec text (eight characters each
// after the period class; the last may be shorter).
int parameter_count(const Indicator& ind) {
    const std::size_t groups = common::char_count(ind.spec) - 1;
    return static_cast<int>((groups + 7) / 8);
}

std::string whole_text(int v) { return std::to_string(v); }

// The field of a free count: the radar's averages (060, 207, 208) keep four
// characters, the other indicators three.
const script::FieldSpec& free_count_field(int code) {
    for (const script::FieldSpec& f : script::fields_of(code, script::Language::radar))
        if (std::string_view(f.name) == F::average_length.name) return F::average_length;
    return F::length;
}

// One free field: a count (checked against the limit, 1 to 999) or a
// variable. 均價 with EMA stores minus the count, or the variable and "E".
std::optional<TokenBuild> build_free(const Indicator& ind, const BarPeriod& bp, bool ema) {
    const std::string& answer = common::dialog_vars().dlg_params[0];
    const Param p = read_param(answer);
    script::TokenWriter token(ind.code);
    token.put(F::bars_ago, bp.bar_char).put(F::period, bp.letter);
    const script::FieldSpec& count = free_count_field(ind.code);
    const std::string name = ema ? ind.ema_name : ind.name;
    switch (p.kind) {
    case Param::empty: return std::nullopt;
    case Param::other: return refuse(answer + kNotNumberSuffix);
    case Param::variable:
        return TokenBuild{token.put(count, p.text).append(ema ? "E" : "").take(), bp.prefix + name + p.text + " )"};
    case Param::number: break;
    }
    if (const auto why = count_refusal(p, ind.limits[0], ind.limit_message)) return refuse(*why);
    if (const int longest = longest_term(ind.code, bp.bar_char, bp.letter, ema, ind.limits[0]); p.value > longest)
        return refuse(bars_limit_message(longest));
    return TokenBuild{token.put(count, (ema ? "-" : "") + whole_text(p.value)).take(),
                      bp.prefix + name + whole_text(p.value) + " )"};
}

// Fixed fields of three characters, one per parameter. With every answer a
// number the code's limits are checked first; a variable is stored with one
// blank after it.
std::optional<TokenBuild> build_fixed(const Indicator& ind, const BarPeriod& bp, bool ema) {
    const common::DialogVars& d = common::dialog_vars();
    const int k = parameter_count(ind);
    std::vector<Param> ps;
    bool all_numbers = true, any_empty = false;
    for (int i = 0; i < k; ++i) {
        ps.push_back(read_param(d.dlg_params[i]));
        all_numbers = all_numbers && ps.back().kind == Param::number;
        any_empty = any_empty || ps.back().kind == Param::empty;
    }
    if (all_numbers) {
        for (const Param& p : ps)
            if (!p.in_range) return refuse(kWholeRangeMessage);
        for (int i = 0; i < k; ++i)
            if (ind.limits[i] > 0 && ps[i].value > ind.limits[i]) return refuse(ind.limit_message);
        for (int i = 0; i < k; ++i)
            if (const int longest = longest_term(ind.code, bp.bar_char, bp.letter, ema, ind.limits[i]);
                ind.limits[i] > 0 && ps[i].value > longest)
                return refuse(bars_limit_message(longest));
    } else if (any_empty) {
        return std::nullopt;
    }
    script::TokenWriter token(ind.code);
    token.put(F::bars_ago, bp.bar_char).put(F::period, bp.letter);
    std::string shown;
    for (int i = 0; i < k; ++i) {
        const Param& p = ps[i];
        if (p.kind == Param::other) return refuse(kMixedNotNumberMessage);
        if (p.kind == Param::number) {
            if (const auto why = count_refusal(p, 0, nullptr)) return refuse(*why);
            token.put(F::term_lengths[i], common::format_number(p.value, "000"));
        } else {
            token.fill(F::term_lengths[i], p.text);
        }
        shown += (shown.empty() ? "" : " , ") + (p.kind == Param::number ? whole_text(p.value) : p.text);
    }
    const std::string name = ema ? ind.ema_name : ind.name;
    return TokenBuild{token.append(ema ? "E" : "").take(), bp.prefix + name + shown + " )"};
}

std::string render_indicator(const Indicator& ind, const std::string& t) {
    const std::string prefix = data_token_prefix(t);
    switch (ind.build) {
    case Build::single: return prefix + ind.name + shown_field(script::read_field(t, F::length)) + " )";
    case Build::average: {
        const std::string v = script::read_field(t, F::average_length);
        if (common::is_numeric(v)) {
            const double n = common::round_even(common::val(v));
            // 均價 shows a stored 0 as an EMA, the trend codes as the average.
            const double least_plain = ind.code == kAverage ? 1 : 0;
            return n >= least_plain ? prefix + ind.name + common::number_text(n) + " )"
                                    : prefix + ind.ema_name + common::number_text(-n) + " )";
        }
        const std::string s = shown_field(v);
        if (s.ends_with('E')) return prefix + ind.ema_name + common::left_chars(s, 2) + " )";
        return prefix + ind.name + s + " )";
    }
    case Build::cross:
    case Build::multi: break;
    }
    const int k = parameter_count(ind);
    std::string shown;
    for (int i = 0; i < k; ++i)
        shown += (i ? " , " : "") + shown_field(script::read_field(t, F::term_lengths[static_cast<std::size_t>(i)]));
    const bool ema = ind.build == Build::cross && t.ends_with('E');
    return prefix + (ema ? ind.ema_name : ind.name) + shown + " )";
}

}  // namespace

std::optional<TokenBuild> refuse(const std::string& message) {
    tell_error(message);
    return std::nullopt;
}

std::string shown_field(const std::string& field) {
    if (common::is_numeric(field)) return common::number_text(common::round_even(common::val(field)));
    std::string s = field;
    std::erase(s, ' ');
    return s;
}

const Indicator* find_indicator(std::span<const Indicator> table, int code) {
    for (const Indicator& i : table)
        if (i.code == code) return &i;
    return nullptr;
}

std::optional<TokenBuild> build_indicator(const Indicator& ind) {
    common::DialogVars& d = common::dialog_vars();
    const bool ema_box = ind.build == Build::average || ind.build == Build::cross;
    d.dlg_ema_opt = ema_box ? -1 : 0;
    if (!ask(kIndicatorDialog, ind.title, ind.spec)) return std::nullopt;
    const auto bp = read_bar_period(d.dlg_result, d.dlg_result2, ind.spec[0]);
    if (!bp) return std::nullopt;
    const bool ema = ema_box && d.dlg_params[9] == "1";
    if (ind.build == Build::single || ind.build == Build::average) return build_free(ind, *bp, ema);
    return build_fixed(ind, *bp, ema);
}

void install_indicators(std::span<const Indicator> table, TokenCatalogue& c) {
    for (const Indicator& ind : table)
        c.set_renderer(ind.code, ind.code,
                       [&ind](const std::string& t, const ScalarNames&) { return render_indicator(ind, t); });
}

bool builds_indicator(int code) { return find_indicator(kIndicators, code) != nullptr; }

std::optional<TokenBuild> build_indicator_token(int code) {
    const Indicator* ind = find_indicator(kIndicators, code);
    return ind ? build_indicator(*ind) : std::nullopt;
}

void install_indicator_renderers(TokenCatalogue& c) { install_indicators(kIndicators, c); }

}  // namespace radar::catalogue
