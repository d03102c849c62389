// The codes 150-188: ranges, Bollinger band, waves, recorded values,
// divergences, candle shapes and flows. Most are counts (indicator dialog,
// one free field), fixed fields (indicator dialog, three characters each),
// items (data-item dialog) or bare codes; 成交集中指數 (156) asks a price
// level and K線距離 (164) two variables and a period. 天地訊 (184) and
// 區間條件排序 (187) have no button: their tokens come only from program
// files, so only their displays are registered.

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "radar/editor/catalogue_parts.h"
#include "script/code_table.h"
#include "script/code_writer.h"

namespace radar::catalogue {

namespace {

namespace F = script::field;

constexpr const char* kAverage180 = "均線不可大於180!!";

constexpr Indicator kRangeCounts[] = {
    {150, "區間最低價", "a22K線數", "區間最低價( ", Build::single, {240}, kBars240},
    {151, "區間最高價", "a22K線數", "區間最高價( ", Build::single, {240}, kBars240},
    {152, "保歷加上限", "a20均線", "保歷加上限( ", Build::single, {180}, kAverage180},
    {153, "保歷加下限", "a20均線", "保歷加下限( ", Build::single, {180}, kAverage180},
    {154, "保歷加寬度", "a20均線", "保歷加寬度( ", Build::single, {180}, kAverage180},
    {157, "區間最大量", "a22K線數", "區間最大量( ", Build::single, {240}, kBars240},
    {158, "區間最大當沖", "a22K線數", "區間最大當沖( ", Build::single, {240}, kBars240},
    {169, "區間震幅", "a10K線數", "區間震幅( ", Build::single, {240}, kBars240},
    {172, "高檔指標背離", kMacdSpec, "高檔指標背離( ", Build::multi, {180, 60, 60}, kParam180},
    {173, "低檔指標背離", kMacdSpec, "低檔指標背離( ", Build::multi, {180, 60, 60}, kParam180},
    {175, "高檔均價背離", "m09K線數", "高檔均價背離( ", Build::multi, {180}, kParam180},
    {176, "低檔均價背離", "m09K線數", "低檔均價背離( ", Build::multi, {180}, kParam180},
    {182, "區間最大進貨", "d80K線數", "區間最大進貨( ", Build::single, {240}, kBars240},
    {183, "區間最大出貨", "d80K線數", "區間最大出貨( ", Build::single, {240}, kBars240},
    {185, "W%R", "a20W%R", "W%R( ", Build::single, {180}, "W%R不可大於180!!"},
    {188, "區間最小量", "a22K線數", "區間最小量( ", Build::single, {240}, kBars240},
};

constexpr DataItem kRangeItems[] = {
    {155, "實體K線%", 'a'},     {159, "加權漲跌點", 'd'},   {160, "前波高點", 'm'}, {161, "前波低點", 'm'},
    {170, "高檔量價背離", 'd'}, {171, "低檔量價背離", 'd'}, {174, "作價警示", 'd'}, {178, "跳空類型", 'a'},
    {179, "當沖比", 'd'},       {180, "上影線%", 'a'},      {181, "下影線%", 'a'},  {186, "進出貨量", 'd'},
};

// 天地訊 has the item layout but no button.
constexpr DataItem kFileOnlyItems[] = {{184, "天地訊", 'a'}};

constexpr FixedItem kRecorded[] = {
    {162, "篩選日"},     {163, "符合條件日"}, {165, "區間第二"}, {166, "區間第二日"},
    {167, "位階最大日"}, {168, "位階最小日"}, {177, "交叉類型"},
};

constexpr int kConcentration = 156, kBarDistance = 164, kRangeRanking = 187;
constexpr const char* kPriceLevelDialog = "F_input11";
constexpr const char* kBarDistanceDialog = "F_input12";

std::string concentration_text(int level) {
    if (level == 0) return "平盤_成交集中指數";
    if (level < 0) return "上" + std::to_string(-level) + "檔_成交集中指數";
    return "下" + std::to_string(level) + "檔_成交集中指數";
}

// A price level -10..10 as the dialog answers it; nothing for any other text.
std::optional<int> price_level(const std::string& answer) {
    if (!common::is_numeric(answer)) return std::nullopt;
    const double v = common::val(answer);
    if (v != static_cast<int>(v) || v < -10 || v > 10) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<TokenBuild> build_concentration() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    if (!script::editor::show_builder_dialog(kPriceLevelDialog)) return std::nullopt;
    const auto level = price_level(common::trim(d.dlg_result));
    if (!level) return std::nullopt;
    return TokenBuild{
        script::write_token(kConcentration,
                            {{F::bars_ago, "0"}, {F::period, "A"}, {F::concentration_depth, std::to_string(*level)}}),
        concentration_text(*level)};
}

// The letter of a variable answer "Va".."Vl"; nothing for any other text.
std::optional<char> variable_letter(const std::string& answer) {
    if (answer.size() != 2 || answer[0] != 'V' || answer[1] < 'a' || answer[1] > 'l') return std::nullopt;
    return answer[1];
}

std::optional<TokenBuild> build_bar_distance() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    d.dlg_result2.clear();
    d.dlg_extra[0].clear();
    if (!script::editor::show_builder_dialog(kBarDistanceDialog)) return std::nullopt;
    const auto first = variable_letter(d.dlg_result), second = variable_letter(d.dlg_result2);
    const auto bp = read_bar_period(" ", d.dlg_extra[0], 'm');
    if (!first || !second || !bp) return std::nullopt;
    return TokenBuild{script::write_token(kBarDistance, {{F::bars_ago, "0"},
                                                         {F::period, bp->letter},
                                                         {F::first_bar_variable, std::string_view(&*first, 1)},
                                                         {F::second_bar_variable, std::string_view(&*second, 1)}}),
                      bp->prefix + "K線距離(" + d.dlg_result + " , " + d.dlg_result2 + ")"};
}

// 區間條件排序: the comparison of a condition's code.
std::string comparison_text(const std::string& digit) {
    static const char* const kTexts[] = {">= ", "> ", "= ", "<= ", "< ", "<> "};
    if (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '6') return kTexts[digit[0] - '1'];
    return "";
}

std::string render_range_ranking(const std::string& t) {
    const script::Token tok(t);
    const auto field = [&tok](const script::FieldSpec& f) {
        std::string s = tok[f];
        std::erase(s, ' ');
        return s;
    };
    std::string text = data_token_prefix(t) + "區間條件排序( " + field(F::rank_first) + " , " + field(F::rank_last) +
                       " , " + comparison_text(tok[F::rank_compare]) + field(F::rank_bound) + " ";
    if (!field(F::second_rank_bound).empty())
        text += std::string(tok[F::rank_join] == "0" ? "And " : "Or ") + comparison_text(tok[F::second_rank_compare]) +
                field(F::second_rank_bound) + " ";
    // "0" at the order's place is 遞減, as the dialogs answer it.
    text += std::string(", ") + (tok[F::rank_order] == "0" ? "遞減 , " : "遞增 , ") + field(F::rank_count) + " )";
    return text;
}

}  // namespace

bool builds_range(int code) {
    return find_indicator(kRangeCounts, code) || find_data_item(kRangeItems, code) || find_fixed(kRecorded, code) ||
           code == kConcentration || code == kBarDistance;
}

std::optional<TokenBuild> build_range_token(int code) {
    if (const Indicator* ind = find_indicator(kRangeCounts, code)) return build_indicator(*ind);
    if (const DataItem* item = find_data_item(kRangeItems, code)) return build_data_item(*item);
    if (const FixedItem* fixed = find_fixed(kRecorded, code)) return TokenBuild{script::code_text(code), fixed->name};
    if (code == kConcentration) return build_concentration();
    return build_bar_distance();
}

void install_range_renderers(TokenCatalogue& c) {
    install_indicators(kRangeCounts, c);
    install_data_items(kRangeItems, c);
    install_data_items(kFileOnlyItems, c);
    install_fixed(kRecorded, c);
    c.set_renderer(kConcentration, kConcentration, [](const std::string& t, const ScalarNames&) {
        std::string v = script::read_field(t, F::concentration_depth);
        std::erase(v, ' ');
        return concentration_text(common::is_numeric(v) ? static_cast<int>(common::int_floor(common::val(v))) : 0);
    });
    c.set_renderer(kBarDistance, kBarDistance, [](const std::string& t, const ScalarNames&) {
        return data_token_prefix(t) + "K線距離(V" + script::read_field(t, F::first_bar_variable) + " , V" +
               script::read_field(t, F::second_bar_variable) + ")";
    });
    c.set_renderer(kRangeRanking, kRangeRanking,
                   [](const std::string& t, const ScalarNames&) { return render_range_ranking(t); });
}

}  // namespace radar::catalogue
