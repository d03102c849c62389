#pragma once
// F_inputA19: 陣列位階 (196): an array and the compared cells (1 ~ 250).
// Answers: dlg_result = the array, dlg_result2 = the first cell,
// dlg_extra[0] = the last.

#include "strategy/editor/dialogs/array_fields.h"
#include "ui/controls.h"

namespace strategy::dialogs {

class F_inputA19 : public ArrayRowsDialog {
public:
    F_inputA19();
    ui::Label Label4{*this, "Label4", "陣列位階"};
    ui::Label Label1{*this, "Label1", "針對陣列", caption_at(0)};
    ui::ComboBox Cb0{*this, "Cb0", field_at(0), ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "比對區間", caption_at(1)};
    ui::ComboBox Cb1{*this, "Cb1", from_at(1)};
    ui::Label Label6{*this, "Label6", "~", tilde_at(1)};
    ui::ComboBox Cb2{*this, "Cb2", to_at(1)};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
