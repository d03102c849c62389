#include "strategy/program/render.h"

#include <array>

#include "common/numbers.h"
#include "common/strings.h"
#include "strategy/program/render_fields.h"
#include "strategy/program/token.h"

namespace strategy {

namespace {

namespace F = script::field;

using namespace render_fields;

constexpr int kFirstArrayCode = 140;

// Range functions with one length and the name list: 150-154, 157, 169,
// 175, 176, 185, 188.
std::string range_function(std::string_view token, std::string_view title) {
    return prefixed_function(token, std::string(title) + "( ", {F::length});
}

// 158, 182, 183: a length that knows no custom variable.
std::string plain_range_function(std::string_view token, std::string_view title) {
    return plain_prefix(token) + std::string(title) + "( " +
           length_text(script::read_field(token, F::length), nullptr) + " )";
}

std::string concentration(std::string_view token)  // 156
{
    const std::string text = common::trim(script::read_field(token, F::concentration_depth));
    if (!common::is_numeric(text)) throw BadTokenField("not a number");
    const long n = static_cast<long>(common::fix(common::val(text)));
    if (n == 0) return "平盤_成交集中指數";
    if (n < 0) return "上" + std::to_string(-n) + "檔_成交集中指數";
    return "下" + std::to_string(n) + "檔_成交集中指數";
}

std::string comparison(std::string_view code) {
    if (code == "1") return ">= ";
    if (code == "2") return "> ";
    if (code == "3") return "= ";
    if (code == "4") return "<= ";
    if (code == "5") return "< ";
    if (code == "6") return "<> ";
    return {};
}

std::string range_condition_sort(std::string_view token)  // 187
{
    const script::Token t(token);
    auto trimmed = [&](const script::FieldSpec& f) { return common::trim(t[f]); };
    std::string text = plain_prefix(token) + "區間條件排序( " + trimmed(F::rank_first) + " , " + trimmed(F::rank_last) +
                       " , " + comparison(t[F::rank_compare]) + trimmed(F::rank_bound) + " ";
    const std::string second = trimmed(F::second_rank_bound);
    if (!second.empty())
        text += (t[F::rank_join] == "0" ? "And " : "Or ") + comparison(t[F::second_rank_compare]) + second + " ";
    // "0" is what the dialog writes for a descending order.
    text += ", ";
    text += t[F::rank_order] == "0" ? "遞減 , " : "遞增 , ";
    return text + trimmed(F::rank_count) + " )";
}

// A whole number of the trimmed series field of code 190 (three digits at pos).
long series_number(std::string_view series, std::size_t pos, std::size_t width) {
    return whole_number(common::mid_chars(series, pos, width));
}

std::string load_array(std::string_view token)  // 190
{
    const std::string series = common::trim(script::read_field(token, F::load_source));
    const long kind = series_number(series, 1, 2);
    std::size_t param_count = 1;
    if (kind == 23) param_count = 3;
    else if (kind == 24) param_count = 2;
    else if (kind < 20 || kind == 34 || kind == 35) param_count = 0;
    std::vector<long> params;
    for (std::size_t i = 0; i < param_count; ++i) params.push_back(series_number(series, 3 + 3 * i, 3));
    const std::string name = common::mid_chars(series, 3 + 3 * param_count, 10);

    std::string text = "載入陣列[ ";
    if (kind != 35) text += get_period_name(script::read_field(token, F::period)) + "_";
    text += name;
    if (!params.empty() && params[0] >= 1) {
        text += "( " + std::to_string(params[0]);
        for (std::size_t i = 1; i < params.size(); ++i)
            if (params[i] >= 1) text += " , " + std::to_string(params[i]);
        text += " )";
    }

    std::vector<std::string> labels{name};
    switch (kind) {
    case 22: labels = {"K值", "D值", "J值"}; break;
    case 23: labels = {"DIF", "Macd"}; break;
    case 24: labels = {"MTM", "avg"}; break;
    case 29: labels = {"+DI", "-DI", "ADX"}; break;
    case 33: labels = {"上限", "下限"}; break;
    default: break;
    }
    constexpr std::array<script::FieldSpec, 3> kOutputs{F::first_output, F::second_output, F::third_output};
    for (std::size_t i = 0; i < labels.size() && i < kOutputs.size(); ++i) {
        const std::string out = script::read_field(token, kOutputs[i]);
        const long number = out.empty() ? 0 : whole_number(out);
        text += " , " + labels[i] + " -> " + (number >= 1 ? "陣列" + std::to_string(number) : std::string("不輸出"));
    }
    return text + " ]";
}

std::string sort_array(std::string_view token)  // 192
{
    std::string text = "陣列排序( " + array_name(token, F::sort_array) + " , " +
                       coded_count(script::read_field(token, F::sort_first)) + " ~ " +
                       coded_count(script::read_field(token, F::sort_last));
    text += script::read_field(token, F::sort_order) == "D" ? " , 遞減" : " , 遞增";
    const std::string receiver = script::read_field(token, F::sort_places);
    if (!receiver.empty()) text += " , 相對位置 -> 陣列" + whole_text(receiver);
    return text + " )";
}

std::string array_arithmetic(std::string_view token)  // 193
{
    std::string operand;
    if (script::read_field(token, F::operand_kind) == "N") {
        double literal = 0;
        operand = coded_value_var(script::read_field(token, F::operand_number), literal);
        if (operand.empty()) operand = std::to_string(common::clng(literal));
    } else {
        operand = array_name(token, F::operand_array);
    }
    return array_range(token, "陣列運算") + " , " + script::read_field(token, F::arith_op) + " , " + operand + " )";
}

std::string shift_array(std::string_view token)  // 195
{
    double literal = 0;
    const std::string stored = script::read_field(token, F::shift_fill);
    std::string fill = coded_value_var(stored, literal);
    if (fill.empty()) fill = stored;
    return "陣列平移( " + array_name(token, F::array) + " , " +
           (script::read_field(token, F::shift_direction) == "R" ? "向右位移 " : "向左位移 ") +
           coded_count(script::read_field(token, F::shift_distance)) + " , 空位補 " + fill + " )";
}

std::string cross_arrays(std::string_view token)  // 198
{
    auto n = [&](const script::FieldSpec& f) { return coded_count(script::read_field(token, f)); };
    return "陣列交叉( " + array_name(token, F::array) + " , " + array_name(token, F::second_array) +
           " , 黃金=" + n(F::cross_up) + " , 死亡=" + n(F::cross_down) + " , A>B=" + n(F::cross_above) +
           " , A<B=" + n(F::cross_below) + " )";
}

std::string diverging_arrays(std::string_view token)  // 199
{
    auto n = [&](const script::FieldSpec& f) { return coded_count(script::read_field(token, f)); };
    return "陣列背離( " + array_name(token, F::array) + " , " + array_name(token, F::second_array) +
           " , 計算區間=" + n(F::divergence_first) + " ~ " + n(F::divergence_last) + " , 級距=" + n(F::swing_width) +
           " , 高檔=" + n(F::top_code) + " , 低檔=" + n(F::bottom_code) + " , 未背離=" + n(F::neither_code) + " )";
}

std::string render_mid_hi_case(std::string_view token, int code) {
    if (code >= kFirstArrayCode && code <= 149) return "A" + std::to_string(code - kFirstArrayCode + 1) + "{}";
    switch (code) {
    case 150: return range_function(token, "區間最低價");
    case 151: return range_function(token, "區間最高價");
    case 152: return range_function(token, "保歷加上限");
    case 153: return range_function(token, "保歷加下限");
    case 154: return range_function(token, "保歷加寬度");
    case 155: return inline_prefix(token) + "實體K線%";
    case 156: return concentration(token);
    case 157: return range_function(token, "區間最大量");
    case 158: return plain_range_function(token, "區間最大當沖");
    case 159: return plain_prefix(token) + "加權漲跌點";
    case 160: return plain_prefix(token) + "前波高點";
    case 161: return plain_prefix(token) + "前波低點";
    case 162: return "篩選日";
    case 163: return "符合條件K";
    case 164:
        return plain_prefix(token) + "K線距離(V" + script::read_field(token, F::first_bar_variable) + " , V" +
               script::read_field(token, F::second_bar_variable) + ")";
    case 165: return "區間第二";
    case 166: return "區間第二日";
    case 167: return "位階最大日";
    case 168: return "位階最小日";
    case 169: return range_function(token, "區間震幅");
    case 170: return inline_prefix(token) + "高檔量價背離";
    case 171: return inline_prefix(token) + "低檔量價背離";
    case 172: return prefixed_function(token, "高檔指標背離( ", {F::length, F::second_length, F::third_length});
    case 173: return prefixed_function(token, "低檔指標背離( ", {F::length, F::second_length, F::third_length});
    case 174: return plain_prefix(token) + "作價警示";
    case 175: return range_function(token, "高檔均價背離");
    case 176: return range_function(token, "低檔均價背離");
    case 177: return "交叉類型";
    case 178: return inline_prefix(token) + "跳空類型";
    case 179: return plain_prefix(token) + "當沖比";
    case 180: return inline_prefix(token) + "上影線%";
    case 181: return inline_prefix(token) + "下影線%";
    case 182: return plain_range_function(token, "區間最大進貨");
    case 183: return plain_range_function(token, "區間最大出貨");
    case 184: return plain_prefix(token) + "天地訊";
    case 185: return range_function(token, "W%R");
    case 186: return plain_prefix(token) + "進出貨量";
    case 187: return range_condition_sort(token);
    case 188: return range_function(token, "區間最小量");
    case 189: return "Rnd";
    case 190: return load_array(token);
    case 191: return array_name(token, F::array) + "值( " + coded_count(script::read_field(token, F::cell)) + " )";
    case 192: return sort_array(token);
    case 193: return array_arithmetic(token);
    case 194: return array_range(token, "陣列區間加總") + " )";
    case 195: return shift_array(token);
    case 196: return array_range(token, "陣列位階") + " )";
    case 197:
        return array_range(token, "陣列填值") + " , 填入 " + coded_value(script::read_field(token, F::array_value)) +
               " )";
    case 198: return cross_arrays(token);
    case 199: return diverging_arrays(token);
    default: return {};
    }
}

}  // namespace

std::string render_tok_mid_hi(std::string& token, const VarNames&) {
    const int code = token_code(token);
    return guarded(token, [&] { return render_mid_hi_case(token, code); });
}

}  // namespace strategy
