#include "script/editor/param_dialog.h"

#include <QWidget>

#include "common/numbers.h"

namespace script::editor {

namespace {

std::vector<std::string> split_at(std::string_view text, char sep) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == sep) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

}  // namespace

std::vector<std::string> choice_entries(std::string_view spec) { return split_at(spec, '|'); }

std::vector<std::string> custom_name_entries(std::string_view names) {
    if (names.empty()) return {};
    return split_at(names, '/');
}

std::vector<std::string> declared_names(std::string_view spec) {
    std::vector<std::string> names = custom_name_entries(spec);
    if (!names.empty()) names.erase(names.begin());
    return names;
}

std::vector<std::string> variable_choices(std::string_view spec, std::string_view names, std::size_t capacity) {
    std::vector<std::string> entries = choice_entries(spec);
    for (const std::string& name : custom_name_entries(names)) entries.push_back(name + "#");
    if (entries.size() > capacity) entries.resize(capacity);
    return entries;
}

std::string variable_answer(const std::vector<std::string>& entries, const std::string& chosen) {
    constexpr int kCodedEntries = 26;
    constexpr int kFirstCode = 99;  // entry 1 answers "100"
    const int found = find_entry(entries, chosen);
    if (found < 0) return std::to_string(kFirstCode + 1);
    if (found < kCodedEntries) return std::to_string(kFirstCode + found + 1);
    return chosen;
}

std::vector<std::string> bar_position_entries(bool with_current_bar) {
    std::vector<std::string> entries;
    if (with_current_bar) entries.emplace_back(" ");
    for (int n = 1; n <= 9; ++n) entries.push_back("前" + std::to_string(n));
    for (std::string& name : scalar_name_entries()) entries.push_back(std::move(name));
    return entries;
}

std::vector<std::string> period_entries(std::string_view kind) {
    if (kind == "d") return {"日"};
    if (kind == "m") return {"日", "週", "月"};
    return {"5分", "10分", "15分", "20分", "30分", "60分", "90分", "135分", "日", "週", "月"};
}

std::vector<std::string> scalar_name_entries() {
    std::vector<std::string> names;
    for (char letter = 'a'; letter <= 'z'; ++letter) names.push_back(std::string("V") + letter);
    return names;
}

bool is_scalar_name(std::string_view text) {
    return text.size() == 2 && text[0] == 'V' && text[1] >= 'a' && text[1] <= 'z';
}

int find_entry(const std::vector<std::string>& entries, const std::string& text) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == text) return static_cast<int>(i);
    return -1;
}

bool is_entry_or_number(const std::vector<std::string>& entries, const std::string& text) {
    return find_entry(entries, text) >= 0 || common::is_numeric(text);
}

std::optional<std::string> entry_or_whole_number(const std::vector<std::string>& entries, const std::string& text) {
    if (find_entry(entries, text) >= 0) return text;
    if (!common::is_numeric(text)) return std::nullopt;
    const auto n = common::to_int32(common::val(text));
    if (!n) return std::nullopt;
    return std::to_string(*n);
}

ParamDialog::ParamDialog(const std::string& name, double client_width, double client_height) : ui::Form(name) {
    set_caption(kDialogCaption);
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(client_width, client_height);
    C_ok.on_click = [this] { dlg_ok(); };
    C_cancle.on_click = [this] { dlg_cancel(); };
}

void ParamDialog::Form_Load() {
    dlg_form_load();
    center_on_screen();
    if (key_field_) key_field_->set_focus();
}

void ParamDialog::dlg_enter_esc(ui::Control& field) {
    if (!key_field_) key_field_ = &field;
    field.on_key_press = [this](int& key_ascii) {
        if (key_ascii == 13) {
            key_ascii = 0;
            dlg_ok();
        } else if (key_ascii == 27) {
            key_ascii = 0;
            dlg_cancel();
        }
    };
}

void ParamDialog::set_tab_order(std::initializer_list<ui::Control*> order) {
    const ui::Control* prev = nullptr;
    for (ui::Control* c : order) {
        if (prev) QWidget::setTabOrder(prev->widget(), c->widget());
        prev = c;
    }
}

}  // namespace script::editor
