#pragma once
// F_inputA14: the cell of 陣列值 (191): an array and a position (default 陣列1,
// 250). Answer: dlg_result = the array in two digits followed by the
// position, unpadded ("01250", "10903"). Enter in the position field
// confirms too.

#include "strategy/editor/dialogs/array_fields.h"
#include "ui/controls.h"

namespace strategy::dialogs {

class F_inputA14 : public ArrayRowsDialog {
public:
    F_inputA14();
    ui::Label Label2{*this, "Label2", "陣列值"};
    ui::Label Label1{*this, "Label1", "陣列", caption_at(0)};
    ui::ComboBox Cb1{*this, "Cb1", field_at(0), ui::ComboStyle::dropdown_list};
    ui::Label Label3{*this, "Label3", "位置", caption_at(1)};
    ui::ComboBox Cb2{*this, "Cb2", field_at(1)};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
