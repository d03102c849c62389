#pragma once
// F_inputA6: an institution's buying and selling over some days (法人區間
// 買賣). Cb1 (choose only) offers "外資" and "投信", 外資 chosen; Cb2 (typed
// or chosen) the number of days, "Va".."Vz" listed, "10" to start. The
// heading L_title is the fixed "天數" beside Cb2.
//
// 確定: dlg_result = Cb1's text, dlg_result2 = Cb2's text as typed (the
// opener judges it). Loading empties both; 取消 answers nothing. Enter and
// Esc act in Cb1.

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_inputA6 : public ParamDialog {
public:
    F_inputA6();

    ui::Label Label1{*this, "Label1", "法人", {120, 180, 900, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1080, 120, 1500, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb2{*this, "Cb2", {1080, 540, 1500, 300}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
