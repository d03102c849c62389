#pragma once
// F_input65: 發送簡訊. T_mobil (手機號碼, "0") has the focus, Enter and Esc
// act there; leaving it with a text that is not a number shows
// "手機號碼必須是數字!!" and the focus goes back. Cb2 (單根K線次數, choose
// only): 單次, 不限. Cb1 (簡訊內容, editable, wide): "S1$".."S10$", "Hello".
// Loading empties dlg_result and dlg_result2.
//
// 確定: an empty message gives "簡訊內容不可空白!!" (focus to Cb1); else a
// number shorter than kMinPhoneChars gives "手機號碼不正確!!" (focus to
// T_mobil); else dlg_result = the number, dlg_result2 = Cb1, dlg_extra(0) =
// Cb2.

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input65 : public ParamDialog {
public:
    F_input65();

    ui::Label Label1{*this, "Label1", "手機號碼", {240, 660, 1300, 255}};
    ui::TextBox T_mobil{*this, "T_mobil", {1620, 600, 2100, 300}};
    ui::Label Label3{*this, "Label3", "單根K線次數", {240, 1080, 1300, 255}};
    ui::ComboBox Cb2{*this, "Cb2", {1620, 1020, 1200, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "發送簡訊", {240, 120, 3480, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {240, 1860, 5400, 300}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
