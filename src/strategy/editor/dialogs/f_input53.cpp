#include "strategy/editor/dialogs/f_input53.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

namespace {

enum class Types { all, day_week_month, day_only };

struct Param {
    const char* label;
    const char* preset;
};

struct Series {
    const char* caption;
    Types types;
    std::vector<Param> params;
    std::vector<const char*> outputs;  // the captions of L_out(0..)
};

const std::vector<Series>& series_table() {
    using enum Types;
    static const std::vector<Series> table = {
        {"開盤價", all, {}, {}},
        {"最高價", all, {}, {}},
        {"最低價", all, {}, {}},
        {"收盤價", all, {}, {}},
        {"成交量", all, {}, {}},
        {"內盤量", day_week_month, {}, {}},
        {"外盤量", day_week_month, {}, {}},
        {"融資餘額", day_only, {}, {}},
        {"融券餘額", day_only, {}, {}},
        {"當沖量", day_week_month, {}, {}},
        {"外資買賣超", day_week_month, {}, {}},
        {"投信買賣超", day_week_month, {}, {}},
        {"自營商買賣超", day_week_month, {}, {}},
        {"三大法人買賣超", day_week_month, {}, {}},
        {"外資持股", day_week_month, {}, {}},
        {"外資持股比", day_only, {}, {}},
        {"外資買賣相抵", day_week_month, {}, {}},
        {"投信買賣相抵", day_week_month, {}, {}},
        {"自營商買賣相抵", day_week_month, {}, {}},
        {"三大法人買賣相抵", day_week_month, {}, {}},
        {"均量", all, {{"K線數", "10"}}, {}},
        {"均價", all, {{"K線數", "20"}}, {}},
        {"KD", all, {{"參數", "9"}}, {"K值輸出至", "D值輸出至", "J值輸出至"}},
        {"MACD", all, {{"MACD", "10"}, {"快速線", "10"}, {"慢速線", "20"}}, {"DIF輸出至", "Macd輸出至"}},
        {"MTM", all, {{"mtm", "15"}, {"avg", "10"}}, {"MTM輸出至", "avg輸出至"}},
        {"RSI", all, {{"參數", "10"}}, {}},
        {"wRSI", all, {{"參數", "10"}}, {}},
        {"PSY", all, {{"參數", "10"}}, {}},
        {"BIAS", all, {{"參數", "10"}}, {}},
        {"DMI", all, {{"參數", "10"}}, {"+DI輸出至", "-DI輸出至", "ADX輸出至"}},
        {"CCI", all, {{"參數", "10"}}, {}},
        {"進出貨指標", day_only, {{"參數", "10"}}, {}},
        {"威廉指標", all, {{"參數", "10"}}, {}},
        {"保歷加通道", all, {{"參數", "10"}}, {"上限輸出至", "下限輸出至"}},
        {"大單買賣超", day_week_month, {}, {}},
        {"變數", all, {}, {}},
    };
    return table;
}

const char* const kTypes[] = {"5分鐘線",  "10分鐘線",  "15分鐘線", "20分鐘線", "30分鐘線", "60分鐘線",
                              "90分鐘線", "135分鐘線", "日線",     "週線",     "月線"};
constexpr int kFirstTypeCode = 4;
constexpr int kSplitCode = 20;  // the series from here on stand in the right column
constexpr double kRowHeight = 330;
constexpr double kOptionsTop = 600;

std::size_t output_count(int code) {
    const auto& outs = series_table()[static_cast<std::size_t>(code)].outputs;
    return outs.empty() ? 1 : outs.size();
}

std::string two_digits(int n) {
    char text[12];  // room for any int
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// "陣列7" gives "07", 不輸出 "00".
std::string array_digits(const std::string& choice) {
    const std::string prefix = "陣列";
    return choice.starts_with(prefix) ? two_digits(std::stoi(choice.substr(prefix.size()))) : "00";
}

}  // namespace

std::string kline_type_code(const std::string& type_text) {
    for (int i = 0; i < static_cast<int>(std::size(kTypes)); ++i)
        if (type_text == kTypes[i]) return std::to_string(kFirstTypeCode + i);
    return "";
}

F_input53::F_input53() : ParamDialog("F_input53", 9720, 6600) {
    set_caption("載入資料陣列選項");
    L_title.set_visible(false);
    const auto& table = series_table();
    for (int code = 0; code < kSeries; ++code) {
        const Series& s = table[static_cast<std::size_t>(code)];
        double left, top, width;
        if (code < kSplitCode) {
            left = code < 10 ? 120 : 2040;
            top = kOptionsTop + kRowHeight * (code % 10);
            width = code < 10 ? 1860 : 2100;
        } else {
            left = 4260;
            top = kOptionsTop + kRowHeight * (code - kSplitCode);
            width = 1560;
        }
        Opt1.add(*this, s.caption, ui::Rect{left, top, width, 300}).on_click = [this, code] { Opt1_Click(code); };
        for (std::size_t k = 0; k < s.params.size(); ++k) {
            const double x = 5880 + 1260.0 * static_cast<double>(k);
            const std::string index = "(" + std::to_string(code) + ")";
            box_labels_[k][code] = std::make_unique<ui::Label>(*this, "L_var" + std::to_string(k + 1) + index,
                                                               s.params[k].label, ui::Rect{x, top + 30, 660, 255});
            boxes_[k][code] = std::make_unique<ui::TextBox>(*this, "T_var" + std::to_string(k + 1) + index,
                                                            ui::Rect{x + 660, top, 540, 285});
        }
    }
    Cb3.move(5880, kOptionsTop + kRowHeight * (kVariableSeries - kSplitCode) - 15);

    const double outs_top = kOptionsTop + kRowHeight * 10 + 240;
    for (int k = 0; k < 3; ++k) {
        const double top = outs_top + 420.0 * k;
        L_out.add(*this, k == 0 ? "資料輸出至" : "輸出至", ui::Rect{120, top + 60, 1200, 255});
        Cb_out.add(*this, ui::Rect{1380, top, 1500, 300}, ui::ComboStyle::dropdown_list);
    }
    C_ok.move(2760, 6060, 1035, 375);
    C_cancle.move(4260, 6060, 1035, 375);
    Cb_kind.on_click = [this] { Cb_kind_Click(); };
    dlg_enter_esc(Cb_kind);
}

void F_input53::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    d.dlg_result2.clear();
    d.dlg_extra[0].clear();

    for (const char* t : kTypes) Cb_kind.add_item(t);
    Cb_kind.set_text(kTypes[0]);
    for (int k = 0; k < 3; ++k) {
        Cb_out(k).add_item("不輸出");
        for (int a = 1; a <= 10; ++a) Cb_out(k).add_item("陣列" + std::to_string(a));
        Cb_out(k).set_list_index(k + 1);
        L_out(k).set_visible(k == 0);
        Cb_out(k).set_visible(k == 0);
    }
    const auto& table = series_table();
    for (int code = 0; code < kSeries; ++code) {
        const Series& s = table[static_cast<std::size_t>(code)];
        for (std::size_t k = 0; k < s.params.size(); ++k)
            T_var(static_cast<int>(k) + 1, code).set_text(s.params[k].preset);
        enable_series(code, s.types == Types::all);
    }
    for (const std::string& v : variable_choices(d.dlg_title, d.dlg_spec, kVariableCapacity)) Cb3.add_item(v);
    Cb3.set_list_index(0);
    Opt1(0).set_value(true);
}

void F_input53::enable_series(int code, bool on) {
    Opt1(code).set_enabled(on);
    for (int k = 1; k <= 3; ++k) {
        if (!boxes_[k - 1].contains(code)) continue;
        // Only the day-only series' parameter follows the type.
        if (series_table()[static_cast<std::size_t>(code)].types == Types::all) continue;
        T_var(k, code).set_enabled(on);
        L_var(k, code).set_enabled(on);
    }
}

void F_input53::Cb_kind_Click() {
    const std::string type = Cb_kind.text();
    const auto& table = series_table();
    for (int code = 0; code < kSeries; ++code)
        if (table[static_cast<std::size_t>(code)].types != Types::all) enable_series(code, true);
    const bool minutes = common::char_count(type) > 2;
    const bool week_or_month = type == "週線" || type == "月線";
    for (int code = 0; code < kSeries; ++code) {
        const Types t = table[static_cast<std::size_t>(code)].types;
        if (t == Types::all) continue;
        if (minutes || (week_or_month && t == Types::day_only)) enable_series(code, false);
    }
}

void F_input53::Opt1_Click(int code) {
    const std::size_t outs = output_count(code);
    L_out(1).set_visible(outs >= 2);
    Cb_out(1).set_visible(outs >= 2);
    L_out(2).set_visible(outs >= 3);
    Cb_out(2).set_visible(outs >= 3);
    if (code == kVariableSeries) Cb_kind.set_enabled(false);
    const auto& captions = series_table()[static_cast<std::size_t>(code)].outputs;
    if (captions.empty()) L_out(0).set_caption("資料輸出至");
    for (std::size_t k = 0; k < captions.size(); ++k) L_out(static_cast<int>(k)).set_caption(captions[k]);
}

int F_input53::chosen_series() const {
    for (int code = 0; code < kSeries; ++code)
        if (Opt1(code).value()) return code;
    return -1;
}

void F_input53::dlg_ok() {
    const int code = chosen_series();
    if (code < 0 || !Opt1(code).enabled()) {
        ui::message_box("錯誤的選項，請重新設定!!");
        return;
    }
    const Series& s = series_table()[static_cast<std::size_t>(code)];
    std::string series = two_digits(code);
    for (std::size_t k = 0; k < s.params.size(); ++k) {
        const std::string text = T_var(static_cast<int>(k) + 1, code).text();
        const auto value =
            common::is_numeric(text) ? common::to_int16(common::round_even(common::val(text))) : std::nullopt;
        if (!value || *value == INT16_MIN) {
            ui::message_box("錯誤的參數，請重新設定!!");
            return;
        }
        char digits[8];
        std::snprintf(digits, sizeof digits, "%03d", std::abs(static_cast<int>(*value)));
        series += digits;
    }
    series += code == kVariableSeries ? Cb3.text() : s.caption;

    std::string outputs;
    for (std::size_t k = 0; k < output_count(code); ++k) outputs += array_digits(Cb_out(static_cast<int>(k)).text());

    common::DialogVars& d = common::dialog_vars();
    d.dlg_result2 = series;
    d.dlg_extra[0] = outputs;
    d.dlg_result = kline_type_code(Cb_kind.text());
    unload();
}

}  // namespace strategy::dialogs
