#pragma once
// F_inputA42 "柱狀線設定" (219): a bar between two Y values, solid or
// hollow, its colour, its pane and the value display. The builder hands in
// dlg_spec and dlg_result as for the line dialogs; the Y boxes take a name of
// that list or a number and answer it as typed. The load empties dlg_result
// only.
//
// Answers: dlg_result and dlg_params 1 the first Y, 2 the second Y, 3 "1"
// solid or "0" hollow, 4 the colour, 10 the pane digit, 11 show the value,
// 12 its order, 13 its name (12 and 13 also when the value is not shown).

#include "strategy/editor/dialogs/drawing_dialog.h"

namespace strategy::dialogs {

class F_inputA42 : public DrawingDialog {
public:
    F_inputA42();
    ui::Label Label1{*this, "Label1", "Y軸值1", caption_place(0)};
    ui::ComboBox Cb1{*this, "Cb1", field_place(0)};
    ui::Label Label2{*this, "Label2", "Y軸值2", caption_place(1)};
    ui::ComboBox Cb2{*this, "Cb2", field_place(1)};
    ui::OptionButton Opt1{*this, "Opt1", "實心", field_place(2)};
    ui::OptionButton Opt2{*this, "Opt2", "空心", note_place(2)};
    ui::Label Label3{*this, "Label3", "顏色", caption_place(3)};
    ui::CommandButton C_color{*this, "C_color", "", field_place(3)};
    ui::Label Label4{*this, "Label4", "顯示視窗", caption_place(4)};
    ui::ComboBox Cb7{*this, "Cb7", field_place(4), ui::ComboStyle::dropdown_list};
    ui::CheckBox Chk3{*this, "Chk3", "顯示數值", wide_place(5)};
    ui::Label Label5{*this, "Label5", "順位", caption_place(6)};
    ui::ComboBox Cb8{*this, "Cb8", field_place(6), ui::ComboStyle::dropdown_list};
    ui::Label Label6{*this, "Label6", "名稱", caption_place(7)};
    ui::TextBox T_par_name{*this, "T_par_name", field_place(7)};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
