#pragma once
// F_input14, 陣列值 (191): an array and a cell. dlg_result is the array as
// two digits followed by the cell ("01250", "10901"). Enter in the cell field
// confirms.

#include "radar/editor/dialogs/array_dialog.h"

namespace radar::dialogs {

class F_input14 : public ArrayDialog {
public:
    F_input14();
    ui::ComboBox Cb1{*this, "Cb1", {}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "位置"};
    ui::ComboBox Cb2{*this, "Cb2"};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

}  // namespace radar::dialogs
