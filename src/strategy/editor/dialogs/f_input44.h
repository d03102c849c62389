#pragma once
// F_input44: 自訂技術指標: the indicator row (Cb1: "1".."3", "1") and the
// indicator's name (Text1; "(中文4個字內)" is advice only). Enter and Esc act
// in Cb1; nothing is checked.
//
// 確定: dlg_result = dlg_params(1) = the row, dlg_params(2) = the name.
// Loading empties dlg_result.

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input44 : public ParamDialog {
public:
    F_input44();

    ui::Label Label1{*this, "Label1", "技術指標列號", {240, 600, 1320, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1620, 540, 840, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "技術指標名稱", {240, 1020, 1320, 255}};
    ui::TextBox Text1{*this, "Text1", {1620, 960, 1560, 315}};
    ui::Label Label3{*this, "Label3", "(中文4個字內)", {3240, 1020, 1440, 255}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
