#pragma once
// F_input52: 陣列單格填值 (241): an array, a position (1) and a value (0).
// Answers: dlg_result = the array, dlg_result2 = the position, dlg_extra =
// "0" and the value.

#include "strategy/editor/dialogs/array_fields.h"
#include "ui/controls.h"

namespace strategy::dialogs {

class F_input52 : public ArrayRowsDialog {
public:
    F_input52();
    ui::Label Label5{*this, "Label5", "陣列單格填值"};
    ui::Label Label1{*this, "Label1", "針對陣列", caption_at(0)};
    ui::ComboBox Cb0{*this, "Cb0", field_at(0), ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "填入位置", caption_at(1)};
    ui::ComboBox Cb1{*this, "Cb1", field_at(1)};
    ui::Label Label3{*this, "Label3", "填入數值", caption_at(2)};
    ui::ComboBox Cb3{*this, "Cb3", field_at(2)};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
