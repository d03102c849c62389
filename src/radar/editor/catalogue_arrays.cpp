// The array codes 190-200. Each asks its own dialog (which carries its own
// title and choices) and lays its answers out in fixed fields: array numbers
// in two digits, cell references in three (0..250, or 901..912 for the
// variables Va..Vl), signal values right-aligned in four (a whole number up
// to 900, or 901..912), value references as the dialog's number text
// (9999901..9999912 for the variables). An answer that would not fit its
// field, or that names no cell, array or variable, is refused, so every
// token reads back as built.

#include <array>
#include <limits>

#include "common/dialog_protocol.h"
#include "common/format.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "radar/editor/catalogue_parts.h"
#include "script/code_table.h"
#include "script/code_writer.h"

namespace radar::catalogue {

namespace {

constexpr int kLoad = 190, kCell = 191, kSort = 192, kArith = 193, kSum = 194, kShift = 195, kRank = 196, kFill = 197,
              kCross = 198, kDivergence = 199, kTurns = 200;

constexpr const char* kFieldMessage = "欄位資料超出範圍，請檢查確認!!";
constexpr const char* kItemMessage = "錯誤的參數，請重新設定!!";

const char* dialog_of(int code) {
    switch (code) {
    case kLoad: return "F_array_input";
    case kCell: return "F_input14";
    case kSort: return "F_input15";
    case kArith: return "F_input16";
    case kSum: return "F_input17";
    case kShift: return "F_input18";
    case kRank: return "F_input19";
    case kFill: return "F_input20";
    case kCross: return "F_input21";
    case kDivergence: return "F_input22";
    default: return "F_input23";
    }
}

// --- Fields -----------------------------------------------------------------

std::optional<int> whole(const std::string& text) {
    const std::string s = common::trim(text);
    if (!common::is_numeric(s)) return std::nullopt;
    const double v = common::val(s);
    if (v != static_cast<int>(v)) return std::nullopt;
    return static_cast<int>(v);
}

bool is_variable_ref(int v, int base) { return v >= base + 1 && v <= base + kScalarNames; }

std::optional<int> array_number(const std::string& text) {
    const auto v = whole(text);
    if (!v || *v < 1 || *v > 10) return std::nullopt;
    return v;
}

}  // namespace

std::optional<int> cell_ref(const std::string& text) {
    const auto v = whole(text);
    if (!v || !((*v >= 0 && *v <= 250) || is_variable_ref(*v, 900))) return std::nullopt;
    return v;
}

std::optional<int> signal_value(const std::string& text) {
    const auto v = whole(text);
    if (!v || *v < -999 || *v > 912 || (*v > 900 && !is_variable_ref(*v, 900))) return std::nullopt;
    return v;
}

bool value_ref(const std::string& text) {
    if (!common::is_numeric(text) || text.find(' ') != std::string::npos) return false;
    const double v = common::val(text);
    return v < 9999900 || (v == static_cast<int>(v) && is_variable_ref(static_cast<int>(v), 9999900));
}

// What the display shows of a cell reference or a signal value.
std::string ref_text(int v) {
    if (v >= 900) return std::string("V") + static_cast<char>(v - 804);
    return std::to_string(v);
}

namespace {

std::string two(int v) { return common::format_number(v, "00"); }
std::string three(int v) { return common::format_number(v, "000"); }
std::string four(int v) { return pad_left(std::to_string(v), 4); }

// The same of a stored field: a number as above, anything else without blanks.
std::string stored_ref_text(const std::string& field) {
    if (const auto v = whole(field)) return ref_text(*v);
    return shown_field(field);
}

// What the display shows of a value reference. A damaged field whose number
// is beyond every whole number shows as stored.
std::string value_text(const std::string& field) {
    const std::string s = common::trim(field);
    if (!common::is_numeric(s)) return s;
    const double v = common::val(s);
    if (v >= 9999900 && v <= std::numeric_limits<int>::max())
        return std::string("V") + static_cast<char>(static_cast<int>(v) - 9999804);
    return s;
}

// Reads the answers of a dialog and collects the refusal: the first field
// that does not fit makes the whole build refused.
struct Reader {
    bool bad = false;

    int array(const std::string& text) { return take(array_number(text)); }
    int cell(const std::string& text) { return take(cell_ref(text)); }
    int signal(const std::string& text) { return take(signal_value(text)); }
    std::string value(const std::string& text) {
        if (!value_ref(text)) bad = true;
        return text;
    }

private:
    int take(std::optional<int> v) {
        if (!v) bad = true;
        return v.value_or(0);
    }
};

// --- 載入陣列 (190) -----------------------------------------------------------

struct LoadItem {
    const char* name;
    int params;
    std::array<const char*, 3> outputs;  // labels; a single output shows the item's name
};

constexpr LoadItem kLoadItems[] = {
    {"開盤價", 0, {}},
    {"最高價", 0, {}},
    {"最低價", 0, {}},
    {"收盤價", 0, {}},
    {"成交量", 0, {}},
    {"內盤量", 0, {}},
    {"外盤量", 0, {}},
    {"融資餘額", 0, {}},
    {"融券餘額", 0, {}},
    {"當沖量", 0, {}},
    {"外資買賣超", 0, {}},
    {"投信買賣超", 0, {}},
    {"自營商買賣超", 0, {}},
    {"三大法人買賣超", 0, {}},
    {"外資持股", 0, {}},
    {"外資持股比", 0, {}},
    {"外資買賣相抵", 0, {}},
    {"投信買賣相抵", 0, {}},
    {"自營商買賣相抵", 0, {}},
    {"三大法人買賣相抵", 0, {}},
    {"均量", 1, {}},
    {"均價", 1, {}},
    {"KD", 1, {"K值", "D值"}},
    {"MACD", 3, {"DIF", "Macd"}},
    {"MTM", 2, {"MTM", "avg"}},
    {"RSI", 1, {}},
    {"wRSI", 1, {}},
    {"PSY", 1, {}},
    {"BIAS", 1, {}},
    {"DMI", 1, {"+DI", "-DI", "ADX"}},
    {"CCI", 1, {}},
    {"進出貨指標", 1, {}},
    {"威廉指標", 1, {}},
    {"保歷加通道", 1, {"上限", "下限"}},
    {"大單買賣超", 0, {}},
};

constexpr std::size_t kItemFieldWidth = script::field::load_source.width;

struct LoadField {
    const LoadItem* item = nullptr;
    std::array<int, 3> params{};
};

// The item field: the item's two digits, its parameters in three digits
// each, then its name.
std::optional<LoadField> read_load_field(const std::string& field) {
    const auto digits = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    const std::string number = common::left_chars(field, 2);
    if (!digits(number) || number.size() != 2 || std::stoi(number) >= static_cast<int>(std::size(kLoadItems)))
        return std::nullopt;
    LoadField f;
    f.item = &kLoadItems[std::stoi(number)];
    for (int i = 0; i < f.item->params; ++i) {
        const std::string p = common::mid_chars(field, 3 + 3 * i, 3);
        if (!digits(p) || p.size() != 3) return std::nullopt;
        f.params[i] = std::stoi(p);
    }
    if (common::mid_chars(field, 3 + 3 * f.item->params) != f.item->name) return std::nullopt;
    return f;
}

std::string load_text(const std::string& period_name, const LoadField& f, const std::string& outputs) {
    std::string text = "載入陣列[ " + period_name + "_" + f.item->name;
    if (f.params[0] > 0) {
        text += "( " + std::to_string(f.params[0]);
        for (int i = 1; i < 3; ++i)
            if (f.params[i] > 0) text += " , " + std::to_string(f.params[i]);
        text += " )";
    }
    for (std::size_t k = 0; k < f.item->outputs.size(); ++k) {
        const char* label = f.item->outputs[k] ? f.item->outputs[k] : (k == 0 ? f.item->name : nullptr);
        if (!label) break;
        const auto target = whole(common::mid_chars(outputs, 1 + 2 * k, 2));
        text += std::string(" , ") + label + " -> " +
                (target && *target >= 1 ? "陣列" + std::to_string(*target) : std::string("不輸出"));
    }
    return text + " ]";
}

std::optional<TokenBuild> build_load() {
    const common::DialogVars& d = common::dialog_vars();
    const auto period = whole(d.dlg_result);
    // Period 12 (180 minutes) has no letter and no series.
    const std::string letter = period && *period >= 1 ? std::string(1, static_cast<char>('@' + *period)) : "";
    const std::string period_name = get_period_name(letter);
    if (period_name.empty()) return std::nullopt;
    const auto field = read_load_field(d.dlg_result2);
    if (!field || common::char_count(d.dlg_result2) > kItemFieldWidth) return refuse(kItemMessage);
    for (int i = 0; i < field->item->params; ++i)
        if (field->params[i] < 1) return refuse(kItemMessage);
    // One output field per label, each "00" (none) or an array 01..10.
    const std::string& outputs = d.dlg_extra[0];
    const std::size_t wanted = field->item->outputs[1] ? (field->item->outputs[2] ? 3 : 2) : 1;
    if (outputs.size() != 2 * wanted || outputs.find_first_not_of("0123456789") != std::string::npos)
        return refuse(kItemMessage);
    for (std::size_t k = 0; k < wanted; ++k)
        if (std::stoi(outputs.substr(2 * k, 2)) > 10) return refuse(kItemMessage);
    namespace F = script::field;
    return TokenBuild{script::TokenWriter(script::code::load_array)
                          .put(F::bars_ago, '0')
                          .put(F::period, letter)
                          .fill(F::load_source, d.dlg_result2)
                          .put(F::outputs, outputs)
                          .take(),
                      load_text(period_name, *field, outputs)};
}

std::string render_load(const std::string& t) {
    const auto field = read_load_field(common::trim(script::read_field(t, script::field::load_source)));
    const std::string period = get_period_name(script::read_field(t, script::field::period));
    if (!field) return "載入陣列[ " + period + "_ ]";
    return load_text(period, *field, script::read_field(t, script::field::outputs));
}

// --- 191-200 ------------------------------------------------------------------

std::string range_text(const std::string& first, const std::string& last) {
    return stored_ref_text(first) + " ~ " + stored_ref_text(last);
}

// The display of a stored token of 191-200 (the builds render what they store).
std::string render_array(const std::string& t) {
    namespace F = script::field;
    const script::Token tok(t);
    const auto ref = [&tok](const script::FieldSpec& f) { return stored_ref_text(tok[f]); };
    const auto array = [&tok](const script::FieldSpec& f) { return "陣列" + shown_field(tok[f]); };
    const auto range = [&tok] { return range_text(tok[F::range_first], tok[F::range_last]); };
    // A value field as shown: the field and whatever follows it.
    const auto value = [&t](script::FieldSpec f) {
        f.width = script::kRest;
        return value_text(script::read_field(t, f));
    };
    switch (tok.code()) {
    case kCell: return array(F::array) + "值( " + ref(F::cell) + " )";
    case kSort: {
        const std::string order = tok[F::sort_order] == "D" ? " , 遞減" : " , 遞增";
        const std::string positions = tok[F::sort_places];
        return "陣列排序( " + array(F::sort_array) + " , " + range_text(tok[F::sort_first], tok[F::sort_last]) + order +
               (positions.empty() ? "" : " , 相對位置 -> 陣列" + shown_field(positions)) + " )";
    }
    case kArith: {
        const std::string operand = tok[F::operand_kind] == "N" ? value(F::operand_number) : array(F::operand_array);
        return "陣列運算( " + array(F::array) + " , " + range() + " , " + tok[F::arith_op] + " , " + operand + " )";
    }
    case kSum: return "陣列區間加總( " + array(F::array) + " , " + range() + " )";
    case kShift:
        return "陣列平移( " + array(F::array) + " , " + (tok[F::shift_direction] == "R" ? "向右位移 " : "向左位移 ") +
               ref(F::shift_distance) + " , 空位補 " + value(F::shift_fill) + " )";
    case kRank: return "陣列位階( " + array(F::array) + " , " + range() + " )";
    case kFill: return "陣列填值( " + array(F::array) + " , " + range() + " , 填入 " + value(F::array_value) + " )";
    case kCross:
        return "陣列交叉( " + array(F::array) + " , " + array(F::second_array) + " , 黃金=" + ref(F::cross_up) +
               " , 死亡=" + ref(F::cross_down) + " , A>B=" + ref(F::cross_above) + " , A<B=" + ref(F::cross_below) +
               " )";
    case kDivergence:
        return "陣列背離( " + array(F::array) + " , " + array(F::second_array) + " , 限制間距=" + ref(F::gap_near) +
               " ~ " + ref(F::gap_far) + " , 高檔=" + ref(F::top_code) + " , 低檔=" + ref(F::bottom_code) +
               " , 未背離=" + ref(F::neither_code) + " )";
    default: {
        const std::string positions = tok[F::second_array];
        return "陣列高低點( " + array(F::array) + " , " + range_text(tok[F::turn_first], tok[F::turn_last]) +
               " , 級數=" + ref(F::turn_width) +
               (positions == "00" ? "" : " , 相對位置 -> 陣列" + shown_field(positions)) + " )";
    }
    }
}

// The fields of 191-200 from their dialog's answers; nothing when one does
// not fit (refused by the caller).
std::optional<std::string> array_fields(int code) {
    const common::DialogVars& d = common::dialog_vars();
    Reader r;
    std::string f;
    switch (code) {
    case kCell: {
        const std::string& answer = d.dlg_result;
        f = two(r.array(common::left_chars(answer, 2))) + std::to_string(r.cell(common::mid_chars(answer, 3)));
        break;
    }
    case kSort: {
        const std::string& order = d.dlg_extra[0];
        f = three(r.cell(d.dlg_result)) + three(r.cell(d.dlg_result2)) + two(r.array(d.dlg_extra[1]));
        if (order.empty() || (order[0] != 'D' && order[0] != 'A')) r.bad = true;
        f += order.substr(0, 1);
        if (order.size() > 1) f += std::to_string(r.array(order.substr(1)));
        break;
    }
    case kArith: {
        const std::string& op = d.dlg_result2;
        const std::string& kind = d.dlg_extra[0];
        if (op != "+" && op != "-" && op != "*" && op != "/") r.bad = true;
        f = two(r.array(d.dlg_result)) + three(r.cell(d.dlg_params[1])) + three(r.cell(d.dlg_params[2])) + op + kind;
        if (kind == "N") f += r.value(d.dlg_params[3]);
        else if (kind == "A") f += std::to_string(r.array(d.dlg_params[3]));
        else r.bad = true;
        break;
    }
    case kSum:
    case kRank: f = two(r.array(d.dlg_result)) + three(r.cell(d.dlg_result2)) + three(r.cell(d.dlg_extra[0])); break;
    case kShift:
        if (d.dlg_result2 != "R" && d.dlg_result2 != "L") r.bad = true;
        f = two(r.array(d.dlg_result)) + d.dlg_result2 + three(r.cell(d.dlg_extra[0])) + r.value(d.dlg_extra[1]);
        break;
    case kFill:
        f = two(r.array(d.dlg_result)) + three(r.cell(d.dlg_result2)) + three(r.cell(d.dlg_extra[0])) +
            r.value(d.dlg_extra[1]);
        break;
    case kCross:
        f = two(r.array(d.dlg_result)) + two(r.array(d.dlg_result2));
        for (int i = 0; i < 4; ++i) f += four(r.signal(d.dlg_params[i]));
        break;
    case kDivergence:
        f = two(r.array(d.dlg_result)) + two(r.array(d.dlg_result2)) + four(r.cell(d.dlg_params[0])) +
            four(r.cell(d.dlg_params[1])) + four(r.signal(d.dlg_params[2])) + four(r.signal(d.dlg_params[3])) +
            four(r.signal(d.dlg_extra[0]));
        break;
    default:  // kTurns
        f = two(r.array(d.dlg_result)) + (d.dlg_result2.empty() ? "00" : two(r.array(d.dlg_result2))) +
            three(r.cell(d.dlg_params[0])) + three(r.cell(d.dlg_params[1])) + three(r.cell(d.dlg_params[2]));
        break;
    }
    if (r.bad) return std::nullopt;
    return f;
}

}  // namespace

bool builds_array(int code) { return code >= kLoad && code <= kTurns; }

std::optional<TokenBuild> build_array_token(int code) {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    if (!script::editor::show_builder_dialog(dialog_of(code)) || d.dlg_result.empty()) return std::nullopt;
    if (code == kLoad) return build_load();
    const auto fields = array_fields(code);
    if (!fields) return refuse(kFieldMessage);
    const std::string token = script::write_token(code, {{script::field::params, *fields}});
    return TokenBuild{token, render_array(token)};
}

void install_array_renderers(TokenCatalogue& c) {
    c.set_renderer(kLoad, kLoad, [](const std::string& t, const ScalarNames&) { return render_load(t); });
    c.set_renderer(kCell, kTurns, [](const std::string& t, const ScalarNames&) { return render_array(t); });
}

}  // namespace radar::catalogue
