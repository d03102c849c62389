#pragma once
// F_input57: 系統參數: the parameter number, Cb1 "1".."6" (a drop-down list,
// "1" shown). Enter and Esc act in Cb1; loading empties dlg_result.
// 確定 answers Cb1's text in dlg_result; nothing is checked.

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input57 : public ParamDialog {
public:
    F_input57();

    ui::ComboBox Cb1{*this, "Cb1", {840, 600, 1200, 300}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
