#include "radar/editor/dialogs/radar_dialog.h"

#include "radar/editor/token_display.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

namespace radar::dialogs {

namespace {

constexpr double kButtonWidth = 975;
constexpr double kButtonHeight = 420;
constexpr int kMaxNames = 12;
constexpr int kMaxValue = 900;
constexpr char kLastVariableLetter = 'a' + kScalarNames - 1;

}  // namespace

std::vector<std::string> variable_entries() {
    std::vector<std::string> entries;
    for (int i = 0; i < kScalarNames; ++i) entries.push_back(ScalarNames::default_name(i));
    return entries;
}

std::vector<std::string> bars_ago_entries() {
    std::vector<std::string> entries{" "};
    for (int n = 1; n <= 9; ++n) entries.push_back("前" + std::to_string(n));
    for (std::string& v : variable_entries()) entries.push_back(std::move(v));
    return entries;
}

std::vector<std::string> period_entries(std::string_view period_class) {
    if (period_class == "d") return {"日"};
    if (period_class == "m") return {"日", "週", "月"};
    std::vector<std::string> entries;
    for (char letter = 'A'; letter <= 'K'; ++letter) entries.push_back(get_period_name(std::string(1, letter)));
    return entries;
}

std::vector<std::string> name_entries(std::string_view spec) {
    std::vector<std::string> pieces(1);
    for (char c : spec) {
        if (c != '|') pieces.back() += c;
        else if (pieces.size() == kMaxNames) break;
        else pieces.emplace_back();
    }
    return pieces;
}

FieldValue read_position_field(const std::string& text) {
    const FieldRead read = read_cell_field(text);
    return {read.ok() ? std::stoi(read.answer) : 0, read.message};
}

FieldRead read_cell_field(std::string_view text) {
    return script::editor::read_whole_field(text, {.last_letter = kLastVariableLetter});
}

FieldRead read_signed_cell_field(std::string_view text, int lowest) {
    return script::editor::read_whole_field(text,
                                            {.absolute = false, .lowest = lowest, .last_letter = kLastVariableLetter});
}

FieldRead read_value_field(std::string_view text, int lowest) {
    return script::editor::read_whole_field(text,
                                            {false, kMaxValue, kValueOverLimitMessage, lowest, kLastVariableLetter});
}

FieldRead read_operand_field(std::string_view text) {
    return script::editor::read_value_field(text, kLastVariableLetter);
}

std::vector<std::string> array_entries() {
    std::vector<std::string> entries;
    for (int n = 1; n <= script::editor::kArrayCount; ++n) entries.push_back("陣列" + std::to_string(n));
    return entries;
}

std::string pad_number(int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

void set_dialog_look(ui::Form& form, double client_width, double client_height) {
    form.set_caption("輸入");
    form.set_border_style(ui::BorderStyle::none);
    form.set_client_size(client_width, client_height);
    form.set_back_color(ui::colors::deep_blue);
}

void style_label(ui::Control& label) {
    label.set_font({"新細明體", 9, true});
    label.set_fore_color(ui::colors::white);
    label.set_back_color(ui::colors::deep_blue);
}

void place_row(ui::Control& label, ui::Control& field, int row) {
    style_label(label);
    label.move(kLabelLeft, row_top(row) + 30, kFieldLeft - kLabelLeft, kRowHeight);
    field.move(kFieldLeft, row_top(row), kFieldWidth, kRowHeight);
}

RadarDialog::RadarDialog(const std::string& name, double client_width, double client_height) : ui::Form(name) {
    set_dialog_look(*this, client_width, client_height);
    L_title.move(kLabelLeft, 120, client_width - 2 * kLabelLeft, 300);
    style_label(L_title);
    const double button_top = client_height - kButtonHeight - 150;
    C_ok.move(kLabelLeft, button_top, kButtonWidth, kButtonHeight);
    C_cancle.move(client_width - kLabelLeft - kButtonWidth, button_top, kButtonWidth, kButtonHeight);
    C_ok.set_back_color(ui::colors::light_green);
    C_cancle.set_back_color(ui::colors::light_pink);
    // A button that has the focus is pressed by Enter as well.
    C_ok.set_default(true);
    C_cancle.set_default(true);
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
}

void RadarDialog::set_yellow_title(const std::string& caption) {
    L_title.set_caption(caption);
    L_title.set_alignment(ui::Align::center);
    L_title.set_fore_color(ui::colors::yellow);
}

void RadarDialog::fill(ui::ComboBox& box, const std::vector<std::string>& entries, const std::string& shown) {
    box.clear();
    for (const std::string& e : entries) box.add_item(e);
    box.set_text(shown);
}

void RadarDialog::enter_confirms(ui::Control& field) {
    field.on_key_press = [this](int& key_ascii) {
        if (key_ascii != 13) return;
        key_ascii = 0;
        C_ok_Click();
    };
}

void RadarDialog::refuse(const std::string& message) { ui::message_box(message); }

void RadarDialog::Form_Load() {
    dlg_form_load();
    center_on_screen();
    (first_field_ ? *first_field_ : static_cast<ui::Control&>(C_ok)).set_focus();
}

}  // namespace radar::dialogs
