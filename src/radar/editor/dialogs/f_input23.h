#pragma once
// F_input23, 陣列高低點 (200): an array, the range of cells searched, the
// level (half-width of a turning point) and, when 輸出相對位置至 is ticked,
// the array that receives the positions. The three numbers are cell fields
// that keep their sign; they lie in three digits of the token, so a negative
// number is refused. Answers: dlg_result the array, dlg_result2 the positions
// array ("" when not ticked), dlg_params 0-2 first cell, last cell, level.

#include "radar/editor/dialogs/array_dialog.h"

namespace radar::dialogs {

class F_input23 : public ArrayDialog {
public:
    F_input23();
    // Declared in the order the Tab key visits them.
    ui::ComboBox Cb1{*this, "Cb1", {}, ui::ComboStyle::dropdown_list};
    ui::CheckBox Chk1{*this, "Chk1", "輸出相對位置至"};
    ui::Label Label1{*this, "Label1", "針對陣列"};
    ui::ComboBox Cb0{*this, "Cb0", {}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "偵測區間"};
    ui::ComboBox Cb2{*this, "Cb2"};
    ui::Label Label4{*this, "Label4", "~"};
    ui::ComboBox Cb3{*this, "Cb3"};
    ui::Label Label3{*this, "Label3", "高低點級數"};
    ui::ComboBox Cb4{*this, "Cb4"};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

}  // namespace radar::dialogs
