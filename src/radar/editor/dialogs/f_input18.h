#pragma once
// F_input18, 陣列平移 (195): an array, 向左 or 向右, a distance (cell field)
// and the value that fills the vacated cells (operand field). Answers:
// dlg_result the array, dlg_result2 "R" or "L", dlg_extra 0 the distance,
// dlg_extra 1 the fill value.

#include "radar/editor/dialogs/array_dialog.h"

namespace radar::dialogs {

class F_input18 : public ArrayDialog {
public:
    F_input18();
    ui::Label Label1{*this, "Label1", "針對陣列"};
    ui::ComboBox Cb0{*this, "Cb0", {}, ui::ComboStyle::dropdown_list};
    ui::OptionButton Opt1{*this, "Opt1", "向左"};
    ui::OptionButton Opt2{*this, "Opt2", "向右"};
    ui::Label Label2{*this, "Label2", "距離"};
    ui::ComboBox Cb1{*this, "Cb1"};
    ui::Label Label3{*this, "Label3", "空位補"};
    ui::ComboBox Cb2{*this, "Cb2"};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

}  // namespace radar::dialogs
