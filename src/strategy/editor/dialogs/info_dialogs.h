#pragma once
// The dialogs of the row information (265, F_input63 "顯示橫排資訊") and
// message (277, F_input72) statements. The builder hands in dlg_spec (the
// 26 numeric and the 10 string variables' names joined by "|") and
// dlg_result (the custom names joined by "/", listed with their "#"); the
// load empties dlg_result only. F_input63 marks a literal text with "U@U"
// and leaves names bare; F_input72 marks a variable's name with "&" and
// leaves anything else bare.
//
// F_input63 answers dlg_result and dlg_params 1 the pane digit, dlg_result2
// "1" to show the last bar's value only, 2 the order, 3 the name, 4 the X
// position (a name or a number, else refused), 5 the information, 6 the
// colour. F_input72 (title from dlg_title) answers dlg_result only; an
// empty field answers nothing.

#include <vector>

#include "strategy/editor/dialogs/drawing_dialog.h"

namespace strategy::dialogs {

class InfoDialog : public DrawingDialog {
protected:
    using DrawingDialog::DrawingDialog;
    // Builds the name list; `spec_count` is the number of dlg_spec's names in it.
    void load_info_names();
    // One of dlg_spec's names.
    bool is_variable_name(const std::string& text) const;
    std::size_t spec_count() const { return spec_count_; }

private:
    std::size_t spec_count_ = 0;
};

class F_input63 : public InfoDialog {
public:
    F_input63();
    ui::Label Label1{*this, "Label1", "顯示視窗", caption_place(0)};
    ui::ComboBox Cb7{*this, "Cb7", field_place(0), ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "序號", caption_place(1)};
    ui::ComboBox Cb8{*this, "Cb8", field_place(1), ui::ComboStyle::dropdown_list};
    ui::Label Label3{*this, "Label3", "名稱", caption_place(2)};
    ui::TextBox T_par_name{*this, "T_par_name", field_place(2)};
    ui::Label Label4{*this, "Label4", "X軸座標", caption_place(3)};
    ui::ComboBox Cb1{*this, "Cb1", field_place(3)};
    ui::Label Label5{*this, "Label5", "(與左側之相對位置)", note_place(3)};
    ui::Label Label6{*this, "Label6", "顯示資訊", caption_place(4)};
    ui::ComboBox Cb2{*this, "Cb2", field_place(4)};
    ui::Label Label7{*this, "Label7", "文字顏色", caption_place(5)};
    ui::CommandButton C_color{*this, "C_color", "", field_place(5)};
    ui::CheckBox Chk_last{*this, "Chk_last", "只顯示最後一根K線的數值", wide_place(6)};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

class F_input72 : public InfoDialog {
public:
    F_input72();
    ui::Label Label1{*this, "Label1", "顯示資訊", caption_place(0)};
    ui::ComboBox Cb1{*this, "Cb1", field_place(0)};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
