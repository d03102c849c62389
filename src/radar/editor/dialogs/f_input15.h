#pragma once
// F_input15, 陣列排序 (192): an array, a range of cells, 遞減 or 遞增 and,
// when 輸出相對位置至 is ticked, the array that receives the positions.
// Answers: dlg_result and dlg_result2 the range, dlg_extra 1 the array,
// dlg_extra 0 "D" or "A" followed by the positions array when ticked ("D2").

#include "radar/editor/dialogs/array_dialog.h"

namespace radar::dialogs {

class F_input15 : public ArrayDialog {
public:
    F_input15();
    ui::Label Label1{*this, "Label1", "針對陣列"};
    ui::ComboBox Cb0{*this, "Cb0", {}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "排序區間"};
    ui::ComboBox Cb2{*this, "Cb2"};
    ui::Label Label3{*this, "Label3", "~"};
    ui::ComboBox Cb3{*this, "Cb3"};
    ui::OptionButton Opt1{*this, "Opt1", "遞減"};
    ui::OptionButton Opt2{*this, "Opt2", "遞增"};
    ui::CheckBox Chk1{*this, "Chk1", "輸出相對位置至"};
    ui::ComboBox Cb1{*this, "Cb1", {}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

}  // namespace radar::dialogs
