// The codes 201-209, 252 and 327: support and resistance lines, the
// consolidation block, share capital, monthly revenue (no button; its tokens
// come from program files), trade count, margin usage, the trend and slope
// of an average, MFI, KD's J line and the tangle of up to four averages.

#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "radar/editor/catalogue_parts.h"
#include "script/code_table.h"
#include "script/code_writer.h"

namespace radar::catalogue {

namespace {

namespace F = script::field;

constexpr Indicator kTrendIndicators[] = {
    {207, "均線趨勢", "a10K線數", "均線趨勢( ", Build::average, {240}, kBars240, "EMA趨勢( "},
    {208, "均線斜度", "a10K線數", "均線斜度( ", Build::average, {240}, kBars240, "EMA斜度( "},
    {252, "KD_J", "a09KD", "KD_J( ", Build::single, {180}, kKd180},
};

constexpr DataItem kTrendItems[] = {
    {205, "成交筆數", 'm'},
    {206, "融資使用率%", 'd'},
};

constexpr FixedItem kCapital[] = {{203, "股本"}};

constexpr int kSupport = 201, kConsolidation = 202, kRevenue = 204, kMfi = 209, kTangle = 327;
constexpr const char* kSupportDialog = "F_input24";
constexpr const char* kConsolidationDialog = "F_input25";
constexpr const char* kMfiDialog = "F_input28";
constexpr const char* kTangleDialog = "F_input73";
// The tangle's dialog offers every period; its list follows the class handed in.
constexpr const char* kTanglePeriods = "a";

// Shows a dialog that reads no protocol variable, its main answer emptied first.
bool show_answering(const char* dialog) {
    common::dialog_vars().dlg_result.clear();
    return script::editor::show_builder_dialog(dialog) && !common::dialog_vars().dlg_result.empty();
}

std::string support_text(const std::string& letter, const std::string& flags) {
    static const char* const kLines[] = {"短", "中", "長"};
    std::string text = std::string("支撐壓力線( ") + (letter == "A" ? "日線 , " : "週線 , ");
    for (std::size_t i = 0; i < 3; ++i)
        if (common::mid_chars(flags, i + 1, 1) == "1") text += kLines[i];
    return text + " )";
}

std::optional<TokenBuild> build_support() {
    const common::DialogVars& d = common::dialog_vars();
    if (!show_answering(kSupportDialog)) return std::nullopt;
    if (d.dlg_result != "1" && d.dlg_result != "2") return std::nullopt;
    const std::string letter = d.dlg_result == "1" ? "A" : "B";
    std::string flags;
    for (int i = 0; i < 3; ++i) flags += d.dlg_params[i] == "1" ? "1" : "0";
    return TokenBuild{script::write_token(kSupport, {{F::bars_ago, "0"},
                                                     {F::period, letter},
                                                     {F::short_lines, flags.substr(0, 1)},
                                                     {F::mid_lines, flags.substr(1, 1)},
                                                     {F::long_lines, flags.substr(2, 1)}}),
                      support_text(letter, flags)};
}

std::string consolidation_text(const std::string& distance, const std::string& width) {
    return "盤整區塊( 距離 <= " + distance + " , 寬度 >= " + width + " )";
}

std::optional<TokenBuild> build_consolidation() {
    const common::DialogVars& d = common::dialog_vars();
    if (!show_answering(kConsolidationDialog)) return std::nullopt;
    const auto distance = cell_ref(d.dlg_result), width = cell_ref(d.dlg_result2);
    if (!distance || !width) return refuse("欄位資料超出範圍，請檢查確認!!");
    return TokenBuild{script::write_token(kConsolidation, {{F::bars_ago, "0"},
                                                           {F::period, "A"},
                                                           {F::block_distance, common::format_number(*distance, "000")},
                                                           {F::block_width, common::format_number(*width, "000")}}),
                      consolidation_text(ref_text(*distance), ref_text(*width))};
}

std::string stored_ref(const std::string& field) {
    const auto v = cell_ref(field);
    return v ? ref_text(*v) : shown_field(field);
}

const char* mfi_name(const std::string& kind) { return kind == "1" ? "MFI( " : "穹嵐MFI( "; }

std::optional<TokenBuild> build_mfi() {
    const common::DialogVars& d = common::dialog_vars();
    if (!show_answering(kMfiDialog)) return std::nullopt;
    const auto bp = read_bar_period(d.dlg_result, d.dlg_result2, 'a');
    const std::string kind = d.dlg_params[0];
    if (!bp || (kind != "1" && kind != "2")) return std::nullopt;
    const Param p = read_param(d.dlg_params[1]);
    std::string bars;
    switch (p.kind) {
    case Param::empty: return std::nullopt;
    case Param::other: return refuse(p.text + kNotNumberSuffix);
    case Param::variable: bars = p.text; break;
    case Param::number:
        if (const auto why = count_refusal(p, 240, kBars240)) return refuse(*why);
        bars = std::to_string(p.value);
        break;
    }
    const std::string token = script::write_token(
        209, {{F::bars_ago, bp->bar_char}, {F::period, bp->letter}, {F::mfi_kind, kind}, {F::mfi_length, bars}});
    return TokenBuild{token, bp->prefix + mfi_name(kind) + bars + " )"};
}

// The tangle's four fields: each a count 0..240 in three digits (0: not
// used) or a variable and a blank. The display shows the first count always
// and the others when above 0 (the first two always on the all-number road).
std::optional<TokenBuild> build_tangle() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    if (!ask(kTangleDialog, "均線糾結%", kTanglePeriods)) return std::nullopt;
    Param ps[4];
    bool all_numbers = true;
    for (int i = 0; i < 4; ++i) {
        ps[i] = read_param(d.dlg_params[i]);
        all_numbers = all_numbers && ps[i].kind == Param::number;
    }
    if (ps[0].kind == Param::empty && ps[1].kind == Param::empty) return std::nullopt;
    const auto bp = read_bar_period(d.dlg_result, d.dlg_result2, kTanglePeriods[0]);
    if (!bp) return std::nullopt;
    const std::string ema = d.dlg_params[5] == "1" ? "1" : "0";
    // The length slot in front of the EMA flag is not used: "000".
    script::TokenWriter token(327);
    token.put(F::bars_ago, bp->bar_char).put(F::period, bp->letter).put(F::length, "000").put(F::ema_flag, ema);
    std::string shown;
    for (int i = 0; i < 4; ++i) {
        const Param& p = ps[i];
        if (p.kind == Param::variable) {
            token.fill(F::tangle_lengths[i], p.text);
            shown += (shown.empty() ? "" : " , ") + p.text;
            continue;
        }
        if (p.kind != Param::number) return refuse(kMixedNotNumberMessage);
        if (!p.in_range) return refuse(kWholeRangeMessage);
        if (p.value > 240) return refuse(kBars240);
        if (p.value < 0) return refuse(script::editor::kSlotRangeMessage);
        if (const int longest = longest_term(kTangle, bp->bar_char, bp->letter, ema == "1", 240); p.value > longest)
            return refuse(bars_limit_message(longest));
        token.put(F::tangle_lengths[i], common::format_number(p.value, "000"));
        if (i == 0 || p.value > 0 || (all_numbers && i == 1))
            shown += (shown.empty() ? "" : " , ") + std::to_string(p.value);
    }
    return TokenBuild{token.take(), bp->prefix + "均線糾結%( " + shown + (ema == "1" ? " , EMA )" : " , MA )")};
}

std::string render_tangle(const std::string& t) {
    std::string shown;
    for (const script::FieldSpec& length : F::tangle_lengths) {
        const std::string field = script::read_field(t, length);
        if (common::is_numeric(field) && common::val(field) < 1) continue;
        shown += shown_field(field) + " , ";
    }
    return data_token_prefix(t) + "均線糾結%( " + shown +
           (script::read_field(t, F::ema_flag) == "0" ? "MA )" : "EMA )");
}

}  // namespace

bool builds_trend(int code) {
    return find_indicator(kTrendIndicators, code) || find_data_item(kTrendItems, code) || find_fixed(kCapital, code) ||
           code == kSupport || code == kConsolidation || code == kMfi || code == kTangle;
}

std::optional<TokenBuild> build_trend_token(int code) {
    if (const Indicator* ind = find_indicator(kTrendIndicators, code)) return build_indicator(*ind);
    if (const DataItem* item = find_data_item(kTrendItems, code)) return build_data_item(*item);
    if (const FixedItem* fixed = find_fixed(kCapital, code)) return TokenBuild{script::code_text(code), fixed->name};
    switch (code) {
    case kSupport: return build_support();
    case kConsolidation: return build_consolidation();
    case kMfi: return build_mfi();
    default: return build_tangle();
    }
}

void install_trend_renderers(TokenCatalogue& c) {
    install_indicators(kTrendIndicators, c);
    install_data_items(kTrendItems, c);
    install_fixed(kCapital, c);
    c.set_renderer(kSupport, kSupport, [](const std::string& t, const ScalarNames&) {
        const script::Token tok(t);
        return support_text(tok[F::period], tok[F::short_lines] + tok[F::mid_lines] + tok[F::long_lines]);
    });
    c.set_renderer(kConsolidation, kConsolidation, [](const std::string& t, const ScalarNames&) {
        return consolidation_text(stored_ref(script::read_field(t, F::block_distance)),
                                  stored_ref(script::read_field(t, F::block_width)));
    });
    c.set_renderer(kRevenue, kRevenue, [](const std::string& t, const ScalarNames&) {
        return make_period_suffix(get_bars_ago_text(script::read_field(t, F::bars_ago)), "月") +
               script::read_field(t, F::fundamental_name);
    });
    c.set_renderer(kMfi, kMfi, [](const std::string& t, const ScalarNames&) {
        return data_token_prefix(t) + mfi_name(script::read_field(t, F::mfi_kind)) +
               shown_field(script::read_field(t, F::mfi_length)) + " )";
    });
    c.set_renderer(kTangle, kTangle, [](const std::string& t, const ScalarNames&) { return render_tangle(t); });
}

}  // namespace radar::catalogue
