#pragma once
// F_inputA26: 月營收: the month (Cb1: "前1".."前9", "Va".."Vz"; "前1") and
// the figure (Cb2: 月營收, 月營收_年累計, 月營收_上月比較%,
// 月營收_去年同月比較%, 月營收_年累計比較%; "月營收"). Enter and Esc act in Cb1.
//
// 確定: dlg_result = the month, dlg_result2 = the figure. Loading empties both.

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_inputA26 : public ParamDialog {
public:
    F_inputA26();

    ui::Label Label1{*this, "Label1", "月營收", {240, 120, 2400, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {240, 540, 1080, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb2{*this, "Cb2", {1440, 540, 2520, 300}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
