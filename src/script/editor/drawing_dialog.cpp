#include "script/editor/drawing_dialog.h"

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "script/token_text.h"
#include "ui/dialogs.h"

namespace script::editor {

namespace {

constexpr double kCaptionLeft = 120;
constexpr double kCaptionWidth = 1500;
constexpr double kFieldLeft = 1680;
constexpr double kFieldWidth = 1500;
constexpr double kNoteLeft = 3240;
constexpr double kNoteWidth = 3000;
constexpr double kDialogWidth = 6360;
constexpr double kFirstRow = 600;
constexpr double kRowStep = 420;
constexpr double kButtonWidth = 1200;
constexpr double kButtonHeight = 375;

constexpr const char* kLineStyles[] = {"0.實線",         "1.破折線", "2.點線",  "3.破折-點線",
                                       "4.破折-點-點線", "5.透明線", "6.內實線"};
constexpr const char* kPanes[] = {"0.主畫面", "1.技術指標#1", "2.技術指標#2", "3.技術指標#3"};

double rows_height(int rows) { return kFirstRow + kRowStep * rows + 600; }

}  // namespace

std::vector<std::string> drawing_names(std::string_view spec, std::string_view custom_names) {
    return variable_choices(spec, custom_names, kMaxNameEntries);
}

std::string first_char(std::string_view text) {
    const auto chars = common::split_chars(text);
    return chars.empty() ? std::string() : chars.front();
}

std::string flag_of(const ui::CheckBox& c) { return c.checked() ? "1" : "0"; }

FieldCheck free_text_check(std::string_view text) {
    const auto m = check_entry_text(text, EntryKind::field);
    return {!m, m.value_or("")};
}

bool all_pass(const std::vector<FieldCheck>& checks) {
    for (const FieldCheck& c : checks)
        if (!c.ok) {
            ui::message_box(c.message);
            return false;
        }
    return true;
}

std::string& dlg_param(int i) { return common::dialog_vars().dlg_params.at(static_cast<std::size_t>(i)); }

DrawingDialog::DrawingDialog(const std::string& name, int rows) : ArrayDialog(name, kDialogWidth, rows_height(rows)) {
    const double top = kFirstRow + kRowStep * rows + 120;
    C_ok.move(kDialogWidth / 2 - kButtonWidth - 120, top, kButtonWidth, kButtonHeight);
    C_cancle.move(kDialogWidth / 2 + 120, top, kButtonWidth, kButtonHeight);
    style_title(L_title);
}

ui::Rect DrawingDialog::caption_place(int row) {
    return {kCaptionLeft, kFirstRow + 60 + kRowStep * row, kCaptionWidth, 300};
}
ui::Rect DrawingDialog::field_place(int row) { return {kFieldLeft, kFirstRow + kRowStep * row, kFieldWidth, 315}; }
ui::Rect DrawingDialog::note_place(int row) { return {kNoteLeft, kFirstRow + 60 + kRowStep * row, kNoteWidth, 300}; }
ui::Rect DrawingDialog::wide_place(int row) {
    return {kCaptionLeft, kFirstRow + 30 + kRowStep * row, kNoteLeft - kCaptionLeft, 300};
}

void DrawingDialog::load_names() {
    const common::DialogVars& d = common::dialog_vars();
    names_ = drawing_names(d.dlg_spec, d.dlg_result);
}

void DrawingDialog::fill_names(ui::ComboBox& c, const std::string& shown) const {
    for (const std::string& n : names_) c.add_item(n);
    c.set_text(shown);
}

FieldCheck DrawingDialog::entry_check(const ui::ComboBox& c, const char* message) const {
    const std::string text = c.text();
    return {is_name(text) || common::is_numeric(text), message};
}

void DrawingDialog::fill_widths(ui::ComboBox& c) {
    for (int w = 1; w <= 9; ++w) c.add_item(std::to_string(w));
    c.set_list_index(0);
}

void DrawingDialog::fill_styles(ui::ComboBox& c) {
    for (const char* s : kLineStyles) c.add_item(s);
    c.set_list_index(0);
}

void DrawingDialog::fill_panes(ui::ComboBox& c) {
    for (const char* p : kPanes) c.add_item(p);
    c.set_list_index(0);
}

void DrawingDialog::fill_orders(ui::ComboBox& c) {
    for (int n = 1; n <= 3; ++n) c.add_item(std::to_string(n));
    c.set_list_index(0);
}

void DrawingDialog::wire_value_display(ui::CheckBox& show, ui::ComboBox& order, ui::TextBox& name) {
    show.on_click = [&show, &order, &name] {
        order.set_enabled(show.checked());
        name.set_enabled(show.checked());
    };
}

void DrawingDialog::reset_value_display(ui::CheckBox& show, ui::ComboBox& order, ui::TextBox& name) {
    fill_orders(order);
    name.set_text("數值");
    show.set_value(0);
    order.set_enabled(false);
    name.set_enabled(false);
}

void DrawingDialog::answer_value_display(const ui::CheckBox& show, const ui::ComboBox& order, const ui::TextBox& name) {
    dlg_param(11) = flag_of(show);
    dlg_param(12) = order.text();
    dlg_param(13) = name.text();
}

void DrawingDialog::reset_line(ui::ComboBox& width, ui::ComboBox& style, ui::CommandButton& colour,
                               ui::ComboBox& pane) {
    fill_widths(width);
    fill_styles(style);
    colour.set_back_color(ui::colors::white);
    fill_panes(pane);
}

void DrawingDialog::style_notes(std::initializer_list<ui::Label*> notes) {
    for (ui::Label* n : notes) {
        style_captions({n});
        n->set_font({"新細明體", 9, false});
    }
}

}  // namespace script::editor
