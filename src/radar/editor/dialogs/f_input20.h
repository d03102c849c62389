#pragma once
// F_input20, 陣列填值 (197): an array, the value to write (operand field) and
// the range of cells it goes into. Answers: dlg_result the array,
// dlg_result2 the first cell, dlg_extra 0 the last, dlg_extra 1 the value.

#include "radar/editor/dialogs/array_dialog.h"

namespace radar::dialogs {

class F_input20 : public ArrayDialog {
public:
    F_input20();
    ui::Label Label1{*this, "Label1", "針對陣列"};
    ui::ComboBox Cb0{*this, "Cb0", {}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "填入區間"};
    ui::ComboBox Cb1{*this, "Cb1"};
    ui::Label Label4{*this, "Label4", "~"};
    ui::ComboBox Cb2{*this, "Cb2"};
    ui::Label Label3{*this, "Label3", "填入數值"};
    ui::ComboBox Cb3{*this, "Cb3"};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

}  // namespace radar::dialogs
