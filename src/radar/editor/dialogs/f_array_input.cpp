#include "radar/editor/dialogs/f_array_input.h"

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "radar/editor/dialogs/radar_dialog.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace radar::dialogs {

namespace {

constexpr const char* kNoOutput = "不輸出";
constexpr const char* kBadOptionMessage = "錯誤的選項，請重新設定!!";
constexpr const char* kBadParameterMessage = "錯誤的參數，請重新設定!!";

enum class Periods { all, day_week_month, day };

struct Parameter {
    const char* label;
    const char* preset;
};

struct Series {
    const char* caption;
    Periods periods;
    std::vector<Parameter> parameters;
    std::vector<const char*> outputs;  // the labels of the output lines before "輸出至"
};

const std::vector<Series>& series_table() {
    static const std::vector<Series> table{
        {"開盤價", Periods::all, {}, {"資料"}},
        {"最高價", Periods::all, {}, {"資料"}},
        {"最低價", Periods::all, {}, {"資料"}},
        {"收盤價", Periods::all, {}, {"資料"}},
        {"成交量", Periods::all, {}, {"資料"}},
        {"內盤量", Periods::day_week_month, {}, {"資料"}},
        {"外盤量", Periods::day_week_month, {}, {"資料"}},
        {"融資餘額", Periods::day, {}, {"資料"}},
        {"融券餘額", Periods::day, {}, {"資料"}},
        {"當沖量", Periods::day_week_month, {}, {"資料"}},
        {"外資買賣超", Periods::day_week_month, {}, {"資料"}},
        {"投信買賣超", Periods::day_week_month, {}, {"資料"}},
        {"自營商買賣超", Periods::day_week_month, {}, {"資料"}},
        {"三大法人買賣超", Periods::day_week_month, {}, {"資料"}},
        {"外資持股", Periods::day_week_month, {}, {"資料"}},
        {"外資持股比", Periods::day, {}, {"資料"}},
        {"外資買賣相抵", Periods::day_week_month, {}, {"資料"}},
        {"投信買賣相抵", Periods::day_week_month, {}, {"資料"}},
        {"自營商買賣相抵", Periods::day_week_month, {}, {"資料"}},
        {"三大法人買賣相抵", Periods::day_week_month, {}, {"資料"}},
        {"均量", Periods::all, {{"K線數", "10"}}, {"資料"}},
        {"均價", Periods::all, {{"K線數", "20"}}, {"資料"}},
        {"KD", Periods::all, {{"K線數", "9"}}, {"K值", "D值"}},
        {"MACD", Periods::all, {{"MACD", "10"}, {"快速線", "10"}, {"慢速線", "20"}}, {"DIF", "Macd"}},
        {"MTM", Periods::all, {{"mtm", "15"}, {"avg", "10"}}, {"MTM", "avg"}},
        {"RSI", Periods::all, {{"K線數", "10"}}, {"資料"}},
        {"wRSI", Periods::all, {{"K線數", "10"}}, {"資料"}},
        {"PSY", Periods::all, {{"K線數", "10"}}, {"資料"}},
        {"BIAS", Periods::all, {{"K線數", "10"}}, {"資料"}},
        {"DMI", Periods::all, {{"K線數", "10"}}, {"+DI", "-DI", "ADX"}},
        {"CCI", Periods::all, {{"K線數", "10"}}, {"資料"}},
        {"進出貨指標", Periods::day, {{"K線數", "10"}}, {"資料"}},
        {"威廉指標", Periods::all, {{"K線數", "10"}}, {"資料"}},
        {"保歷加通道", Periods::all, {{"K線數", "10"}}, {"上限", "下限"}},
        {"大單買賣超", Periods::day_week_month, {}, {"資料"}},
    };
    return table;
}

const std::vector<std::string> kPeriods{"日線",     "週線",     "月線",     "5分鐘線",  "10分鐘線", "15分鐘線",
                                        "20分鐘線", "30分鐘線", "60分鐘線", "90分鐘線", "120分鐘線"};
constexpr int kFirstMinutePeriod = 3;

// Layout (twips): the period and output lists along the top, the options in
// four columns under them, each parameter field on the row of its option or
// on the rows below it.
constexpr double kWidth = 9840;
constexpr double kTopRow = 150;
constexpr double kFirstOptionRow = 690;
constexpr double kOptionRowStep = 345;
constexpr double kLineHeight = 300;
constexpr int kColumnRows = 11;
constexpr double kButtonsTop = kFirstOptionRow + kOptionRowStep * kColumnRows + 180;
constexpr double kHeight = kButtonsTop + 420 + 180;

struct Column {
    double left, option_width, label_left, label_width, field_left;
};
constexpr Column kColumns[4] = {
    {120, 1740, 0, 0, 0},
    {1920, 2040, 0, 0, 0},
    {4080, 1020, 5100, 780, 5940},
    {6660, 1560, 8220, 720, 9000},
};
constexpr double kParamWidth = 600;

// Column and first row of each option.
std::pair<int, int> option_place(int index) {
    if (index <= 10) return {0, index};
    if (index <= 19) return {1, index - 11};
    if (index == 34) return {1, 9};
    if (index <= 23) return {2, index - 20};
    if (index == 24) return {2, 6};  // below MACD's three rows
    if (index <= 27) return {2, index - 17};
    return {3, index - 28};
}

double option_top(int row) { return kFirstOptionRow + kOptionRowStep * row; }

std::string two_digits(int n) { return pad_number(n, 2); }

std::string output_code(const ui::ComboBox& box) {
    const std::string text = box.text();
    return text == kNoOutput ? "00" : two_digits(std::stoi(array_answer(text)));
}

bool has_minute_data(int index) { return !(index >= 5 && index <= 19) && index != 31 && index != 34; }

bool has_week_month_data(int index) { return series_table()[static_cast<std::size_t>(index)].periods != Periods::day; }

}  // namespace

F_array_input::F_array_input() : ui::Form("F_array_input") {
    set_caption("載入資料陣列選項");
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(kWidth, kHeight);
    L_kind.move(120, kTopRow + 30, 840, kLineHeight);
    Cb_kind.move(960, kTopRow, 1440, kLineHeight);
    Cb_kind.on_click = [this] { Cb_kind_Click(); };
    for (std::size_t k = 0; k < L_out.size(); ++k) {
        const double left = 2580 + 2420.0 * static_cast<double>(k);
        const std::string n = "(" + std::to_string(k) + ")";
        L_out[k] =
            std::make_unique<ui::Label>(*this, "L_out" + n, "輸出至", ui::Rect{left, kTopRow + 30, 1080, kLineHeight});
        L_out[k]->set_alignment(ui::Align::right);
        Cb_out[k] = std::make_unique<ui::ComboBox>(
            *this, "Cb_out" + n, ui::Rect{left + 1140, kTopRow, 1140, kLineHeight}, ui::ComboStyle::dropdown_list);
    }
    const auto& table = series_table();
    for (int i = 0; i < kSeries; ++i) {
        const Series& s = table[static_cast<std::size_t>(i)];
        const auto [col, row] = option_place(i);
        const Column& c = kColumns[col];
        const std::string n = "(" + std::to_string(i) + ")";
        const auto u = static_cast<std::size_t>(i);
        Opt1[u] = std::make_unique<ui::OptionButton>(*this, "Opt1" + n, s.caption,
                                                     ui::Rect{c.left, option_top(row), c.option_width, kLineHeight});
        Opt1[u]->on_click = [this, i] { Opt1_Click(i); };
        std::array<std::unique_ptr<ui::TextBox>, kSeries>* fields[] = {&T_var1, &T_var2, &T_var3};
        std::array<std::unique_ptr<ui::Label>, kSeries>* labels[] = {&L_var1, &L_var2, &L_var3};
        for (std::size_t p = 0; p < s.parameters.size(); ++p) {
            const double top = option_top(row + static_cast<int>(p));
            const std::string k = std::to_string(p + 1);
            (*labels[p])[u] = std::make_unique<ui::Label>(*this, "L_var" + k + n, s.parameters[p].label,
                                                          ui::Rect{c.label_left, top + 30, c.label_width, kLineHeight});
            (*labels[p])[u]->set_alignment(ui::Align::right);
            (*fields[p])[u] = std::make_unique<ui::TextBox>(*this, "T_var" + k + n,
                                                            ui::Rect{c.field_left, top, kParamWidth, kLineHeight});
        }
    }
    const double button_width = 1200;
    C_ok.move(kWidth / 2 - button_width - 360, kButtonsTop, button_width, 420);
    C_cancle.move(kWidth / 2 + 360, kButtonsTop, button_width, 420);
    C_ok.set_back_color(ui::colors::light_green);
    C_cancle.set_back_color(ui::colors::light_pink);
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
}

void F_array_input::Form_Load() {
    auto& d = common::dialog_vars();
    d.dlg_result.clear();
    d.dlg_result2.clear();
    d.dlg_extra[0].clear();
    Cb_kind.clear();
    for (const std::string& p : kPeriods) Cb_kind.add_item(p);
    Cb_kind.set_text(kPeriods[0]);
    std::vector<std::string> outputs{kNoOutput};
    for (std::string& a : array_entries()) outputs.push_back(std::move(a));
    for (std::size_t k = 0; k < Cb_out.size(); ++k) {
        Cb_out[k]->clear();
        for (const std::string& o : outputs) Cb_out[k]->add_item(o);
        Cb_out[k]->set_list_index(static_cast<int>(k) + 1);
    }
    const auto& table = series_table();
    for (int i = 0; i < kSeries; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const auto& params = table[u].parameters;
        std::array<std::unique_ptr<ui::TextBox>, kSeries>* fields[] = {&T_var1, &T_var2, &T_var3};
        for (std::size_t p = 0; p < params.size(); ++p) (*fields[p])[u]->set_text(params[p].preset);
    }
    Opt1[0]->set_value(true);
    Opt1_Click(0);
    center_on_screen();
}

void F_array_input::Opt1_Click(int index) {
    const auto& outputs = series_table()[static_cast<std::size_t>(index)].outputs;
    for (std::size_t k = 0; k < L_out.size(); ++k) {
        const bool shown = k < outputs.size();
        if (shown) L_out[k]->set_caption(std::string(outputs[k]) + "輸出至");
        if (k > 0) {
            L_out[k]->set_visible(shown);
            Cb_out[k]->set_visible(shown);
        }
    }
}

void F_array_input::Cb_kind_Click() {
    const int period = Cb_kind.list_index();
    const bool minute = period >= kFirstMinutePeriod;
    const bool week_or_month = period == 1 || period == 2;
    for (int i = 0; i < kSeries; ++i) {
        const bool enabled = (!minute || has_minute_data(i)) && (!week_or_month || has_week_month_data(i));
        const auto u = static_cast<std::size_t>(i);
        Opt1[u]->set_enabled(enabled);
        if (L_var1[u]) L_var1[u]->set_enabled(enabled);
        if (T_var1[u]) T_var1[u]->set_enabled(enabled);
    }
}

int F_array_input::chosen_option() const {
    for (int i = 0; i < kSeries; ++i) {
        const auto& o = *Opt1[static_cast<std::size_t>(i)];
        if (o.enabled() && o.value()) return i;
    }
    return -1;
}

void F_array_input::C_ok_Click() {
    const int index = chosen_option();
    if (index < 0) {
        ui::message_box(kBadOptionMessage);
        return;
    }
    const auto u = static_cast<std::size_t>(index);
    const Series& s = series_table()[u];
    std::string item = two_digits(index);
    const ui::TextBox* fields[] = {T_var1[u].get(), T_var2[u].get(), T_var3[u].get()};
    for (std::size_t p = 0; p < s.parameters.size(); ++p) {
        const std::string text = fields[p]->text();
        if (!common::is_numeric(text)) {
            ui::message_box(kBadParameterMessage);
            return;
        }
        const FieldRead read = read_cell_field(text);
        if (!read.ok()) {
            ui::message_box(read.message);
            return;
        }
        item += pad_number(std::stoi(read.answer), 3);
    }
    item += s.caption;
    std::string outputs;
    for (std::size_t k = 0; k < s.outputs.size(); ++k) outputs += output_code(*Cb_out[k]);
    auto& d = common::dialog_vars();
    d.dlg_result2 = item;
    d.dlg_extra[0] = outputs;
    d.dlg_result = std::to_string(Cb_kind.list_index() + 1);
    unload();
}

void F_array_input::C_cancle_Click() { unload(); }

}  // namespace radar::dialogs
