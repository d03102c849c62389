#pragma once
// F_input67: 日行情: the target day (Cb1 目標日: " ", "前1".."前9"; " ") and
// the quote item (Cb3 行情種類; "4.收盤價"), both drop-down lists. Enter and
// Esc act in Cb1. 確定 answers dlg_result = Cb1, dlg_result2 = Cb3; loading
// empties both.

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input67 : public ParamDialog {
public:
    F_input67();

    ui::Label Label1{*this, "Label1", "目標日", {240, 600, 1000, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1320, 540, 1500, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label4{*this, "Label4", "行情種類", {240, 1020, 1000, 255}};
    ui::ComboBox Cb3{*this, "Cb3", {1320, 960, 1500, 300}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
