#include "radar/editor/dialogs/value_dialogs.h"

namespace radar::dialogs {

namespace {}  // namespace

F_input1::F_input1() : RadarDialog("F_input1", kDialogWidth, rows_height(1)) {
    Text1.move(kLabelLeft, row_top(0), kDialogWidth - 2 * kLabelLeft, kRowHeight);
    enter_confirms(Text1);
    set_first_field(Text1);
}

void F_input1::dlg_form_load() {
    L_title.set_caption(dv().dlg_title);
    Text1.set_text(dv().dlg_spec);
    Text1.set_sel(static_cast<int>(Text1.text().size()), 0);
    dv().dlg_result.clear();
}

void F_input1::C_ok_Click() {
    dv().dlg_result = Text1.text();
    unload();
}

VariableChooser::VariableChooser(const std::string& name, double client_height)
    : RadarDialog(name, kDialogWidth, client_height) {}

void VariableChooser::load_items(const std::string& position0, int shown) {
    items_.fill("");
    items_[0] = position0;
    Cb1.clear();
    if (!position0.empty()) Cb1.add_item(position0);
    const std::vector<std::string> names = name_entries(dv().dlg_spec);
    for (std::size_t p = 0; p < names.size(); ++p) {
        items_[p + 1] = names[p];
        Cb1.add_item(names[p]);
    }
    Cb1.set_text(items_[shown]);
}

std::string VariableChooser::chosen_code() const {
    const std::string shown = Cb1.text();
    for (std::size_t p = 0; p < items_.size(); ++p)
        if (!items_[p].empty() && items_[p] == shown) return std::to_string(99 + p);
    return {};
}

F_input2::F_input2() : VariableChooser("F_input2", rows_height(1)) {
    Cb1.move(kLabelLeft, row_top(0), kDialogWidth - 2 * kLabelLeft, kRowHeight);
}

void F_input2::dlg_form_load() {
    load_items("", 1);
    L_title.set_caption(dv().dlg_title);
    dv().dlg_result.clear();
}

void F_input2::C_ok_Click() {
    dv().dlg_result = chosen_code();
    unload();
}

F_input3::F_input3() : VariableChooser("F_input3", rows_height(2)) {
    place_row(Label1, Text1, 0);
    place_row(L_title, Cb1, 1);
    L_title.set_caption("變數名稱");
    set_first_field(Text1);
}

void F_input3::dlg_form_load() {
    load_items("股票代號", 0);
    Text1.set_text("");
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
}

void F_input3::C_ok_Click() {
    dv().dlg_result = chosen_code();
    dv().dlg_result2 = Text1.text();
    unload();
}

F_input9::F_input9() : VariableChooser("F_input9", rows_height(2)) {
    place_row(Label1, Cb1, 0);
    place_row(L_title, Cb2, 1);
    L_title.set_caption("小數");
}

void F_input9::dlg_form_load() {
    load_items("", 1);
    fill(Cb2, {"0", "1", "2", "3", "4"}, "0");
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
}

void F_input9::C_ok_Click() {
    dv().dlg_result = chosen_code();
    dv().dlg_result2 = Cb2.text();
    unload();
}

F_input5::F_input5() : RadarDialog("F_input5", kDialogWidth, rows_height(0) + 12 * kRowHeight) {
    for (std::size_t i = 0; i < Chk_var.size(); ++i) {
        Chk_var[i] = std::make_unique<ui::CheckBox>(*this, "Chk_var(" + std::to_string(i) + ")", "",
                                                    ui::Rect{kLabelLeft, 480 + kRowHeight * i, 3000, 270});
        style_label(*Chk_var[i]);
    }
}

void F_input5::dlg_form_load() {
    L_title.set_caption(dv().dlg_title);
    const std::vector<std::string> names = name_entries(dv().dlg_spec);
    for (std::size_t k = 0; k < names.size(); ++k) Chk_var[k]->set_caption(names[k]);
    dv().dlg_result.clear();
}

void F_input5::C_ok_Click() {
    std::string answer;
    for (std::size_t i = 0; i < Chk_var.size(); ++i)
        if (Chk_var[i]->checked()) answer += pad_number(static_cast<int>(i), 2);
    dv().dlg_result = answer;
    unload();
}

F_input6::F_input6() : RadarDialog("F_input6", kDialogWidth, rows_height(2)) {
    place_row(Label1, Cb1, 0);
    place_row(L_title, Cb2, 1);
    L_title.set_caption("天數");
}

void F_input6::dlg_form_load() {
    fill(Cb1, {"外資", "投信"}, "外資");
    fill(Cb2, variable_entries(), "10");
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
}

void F_input6::C_ok_Click() {
    dv().dlg_result = Cb1.text();
    dv().dlg_result2 = Cb2.text();
    unload();
}

}  // namespace radar::dialogs
