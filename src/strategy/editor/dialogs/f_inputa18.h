#pragma once
// F_inputA18: 陣列平移 (195): an array, 向左 or 向右 (default), the distance
// (1) and the value for the vacated cells (0). Answers: dlg_result = the
// array, dlg_result2 = "L" or "R", dlg_extra = the distance and the value.

#include "strategy/editor/dialogs/array_fields.h"
#include "ui/controls.h"

namespace strategy::dialogs {

class F_inputA18 : public ArrayRowsDialog {
public:
    F_inputA18();
    ui::Label Label4{*this, "Label4", "針對平移"};
    ui::Label Label1{*this, "Label1", "針對陣列", caption_at(0)};
    ui::ComboBox Cb0{*this, "Cb0", field_at(0), ui::ComboStyle::dropdown_list};
    ui::OptionButton Opt1{*this, "Opt1", "向左", {1440, 540.0 + 420, 900, 315}};
    ui::OptionButton Opt2{*this, "Opt2", "向右", {2520, 540.0 + 420, 900, 315}};
    ui::Label Label2{*this, "Label2", "距離", caption_at(2)};
    ui::ComboBox Cb1{*this, "Cb1", field_at(2)};
    ui::Label Label3{*this, "Label3", "空位補", caption_at(3)};
    ui::ComboBox Cb2{*this, "Cb2", field_at(3)};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
