#pragma once
// The dialogs of the straight line (210, F_inputA34 "直線設定"), the
// rectangle (211, F_inputA35 "矩形設定") and the step line (212, F_inputA36
// "階梯線設定"). The builder hands in dlg_spec (the numeric variables'
// names joined by "|") and dlg_result (the custom names joined by "/");
// the coordinate boxes take a name of that list or a number and answer it as
// typed. The load empties dlg_result only.
//
// Answers (dlg_result is the first coordinate; dlg_params by element):
//   F_inputA34  1 X1, 2 Y1, 3 extend at point 1, 4 X2, 5 Y2, 6 extend at
//               point 2, 7 width, 8 style, 9 colour, 10 pane, 11 show the
//               value, 12 its order, 13 its name
//   F_inputA35  1 X1, 2 Y1, 3 X2, 4 Y2, 5 fill, 6 width, 7 style,
//               8 colour, 10 pane
//   F_inputA36  1 Y at this bar, 2 Y at the previous bar, 3 width, 4 style,
//               5 colour, 10 pane, 11..13 the value display

#include "strategy/editor/dialogs/drawing_dialog.h"

namespace strategy::dialogs {

class F_inputA34 : public DrawingDialog {
public:
    F_inputA34();
    ui::Label Label1{*this, "Label1", "點1 X軸", caption_place(0)};
    ui::ComboBox Cb1{*this, "Cb1", field_place(0)};
    ui::Label Label9{*this, "Label9", kRelativeBarNote, note_place(0)};
    ui::Label Label2{*this, "Label2", "點1 Y軸", caption_place(1)};
    ui::ComboBox Cb2{*this, "Cb2", field_place(1)};
    ui::CheckBox Chk1{*this, "Chk1", "點1方向延展", wide_place(2)};
    ui::Label Label3{*this, "Label3", "點2 X軸", caption_place(3)};
    ui::ComboBox Cb3{*this, "Cb3", field_place(3)};
    ui::Label Label10{*this, "Label10", kRelativeBarNote, note_place(3)};
    ui::Label Label4{*this, "Label4", "點2 Y軸", caption_place(4)};
    ui::ComboBox Cb4{*this, "Cb4", field_place(4)};
    ui::CheckBox Chk2{*this, "Chk2", "點2方向延展", wide_place(5)};
    ui::Label Label5{*this, "Label5", "線條寬度", caption_place(6)};
    ui::ComboBox Cb5{*this, "Cb5", field_place(6), ui::ComboStyle::dropdown_list};
    ui::Label Label6{*this, "Label6", "線條樣式", caption_place(7)};
    ui::ComboBox Cb6{*this, "Cb6", field_place(7), ui::ComboStyle::dropdown_list};
    ui::Label Label7{*this, "Label7", "線條顏色", caption_place(8)};
    ui::CommandButton C_color{*this, "C_color", "", field_place(8)};
    ui::Label Label8{*this, "Label8", "顯示視窗", caption_place(9)};
    ui::ComboBox Cb7{*this, "Cb7", field_place(9), ui::ComboStyle::dropdown_list};
    ui::CheckBox Chk3{*this, "Chk3", "顯示數值", wide_place(10)};
    ui::Label Label11{*this, "Label11", "順位", caption_place(11)};
    ui::ComboBox Cb8{*this, "Cb8", field_place(11), ui::ComboStyle::dropdown_list};
    ui::Label Label12{*this, "Label12", "名稱", caption_place(12)};
    ui::TextBox T_par_name{*this, "T_par_name", field_place(12)};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

class F_inputA35 : public DrawingDialog {
public:
    F_inputA35();
    ui::Label Label1{*this, "Label1", "點1 X軸", caption_place(0)};
    ui::ComboBox Cb1{*this, "Cb1", field_place(0)};
    ui::Label Label9{*this, "Label9", kRelativeBarNote, note_place(0)};
    ui::Label Label2{*this, "Label2", "點1 Y軸", caption_place(1)};
    ui::ComboBox Cb2{*this, "Cb2", field_place(1)};
    ui::Label Label3{*this, "Label3", "點2 X軸", caption_place(2)};
    ui::ComboBox Cb3{*this, "Cb3", field_place(2)};
    ui::Label Label10{*this, "Label10", kRelativeBarNote, note_place(2)};
    ui::Label Label4{*this, "Label4", "點2 Y軸", caption_place(3)};
    ui::ComboBox Cb4{*this, "Cb4", field_place(3)};
    ui::CheckBox Chk1{*this, "Chk1", "填滿顏色", wide_place(4)};
    ui::Label Label5{*this, "Label5", "線條寬度", caption_place(5)};
    ui::ComboBox Cb5{*this, "Cb5", field_place(5), ui::ComboStyle::dropdown_list};
    ui::Label Label6{*this, "Label6", "線條樣式", caption_place(6)};
    ui::ComboBox Cb6{*this, "Cb6", field_place(6), ui::ComboStyle::dropdown_list};
    ui::Label Label7{*this, "Label7", "顏色", caption_place(7)};
    ui::CommandButton C_color{*this, "C_color", "", field_place(7)};
    ui::Label Label8{*this, "Label8", "顯示視窗", caption_place(8)};
    ui::ComboBox Cb7{*this, "Cb7", field_place(8), ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

class F_inputA36 : public DrawingDialog {
public:
    F_inputA36();
    ui::Label Label1{*this, "Label1", "本K線Y軸", caption_place(0)};
    ui::ComboBox Cb1{*this, "Cb1", field_place(0)};
    ui::Label Label2{*this, "Label2", "上一根K線Y軸", caption_place(1)};
    ui::ComboBox Cb2{*this, "Cb2", field_place(1)};
    ui::Label Label5{*this, "Label5", "線條寬度", caption_place(2)};
    ui::ComboBox Cb5{*this, "Cb5", field_place(2), ui::ComboStyle::dropdown_list};
    ui::Label Label6{*this, "Label6", "線條樣式", caption_place(3)};
    ui::ComboBox Cb6{*this, "Cb6", field_place(3), ui::ComboStyle::dropdown_list};
    ui::Label Label7{*this, "Label7", "顏色", caption_place(4)};
    ui::CommandButton C_color{*this, "C_color", "", field_place(4)};
    ui::Label Label8{*this, "Label8", "顯示視窗", caption_place(5)};
    ui::ComboBox Cb7{*this, "Cb7", field_place(5), ui::ComboStyle::dropdown_list};
    ui::CheckBox Chk3{*this, "Chk3", "顯示數值", wide_place(6)};
    ui::Label Label11{*this, "Label11", "順位", caption_place(7)};
    ui::ComboBox Cb8{*this, "Cb8", field_place(7), ui::ComboStyle::dropdown_list};
    ui::Label Label12{*this, "Label12", "名稱", caption_place(8)};
    ui::TextBox T_par_name{*this, "T_par_name", field_place(8)};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
