#pragma once
// F_inputA40: the range of program lines the editor's copy command copies
// (or cuts). The editor hands the number of the edited line in dlg_spec (the
// editor's numbers: line k is 10 × k); Text1 and Text2 both start with it.
//
// 確定 (also Enter in Text1): both texts must read as numbers, else
// "行號必須是數字!!" and the dialog stays open; then dlg_result = Text1's
// text, dlg_result2 = Text2's text, dlg_extra[0] = "1" when 剪下 (Chk_cut)
// is ticked, else "0". Neither multiples of 10 nor the order are checked:
// the editor judges them. 取消 leaves dlg_result empty; Esc does nothing.

#include "strategy/editor/dialogs/param_dialog.h"

namespace strategy::dialogs {

class F_inputA40 : public ParamDialog {
public:
    F_inputA40();

    ui::Label Label1{*this, "Label1", "行號", {120, 540, 600, 255}};
    ui::TextBox Text1{*this, "Text1", {720, 480, 1080, 315}};
    ui::Label Label2{*this, "Label2", "~", {1860, 540, 240, 255}};
    ui::TextBox Text2{*this, "Text2", {2160, 480, 1080, 315}};
    ui::CheckBox Chk_cut{*this, "Chk_cut", "剪下", {720, 900, 1500, 315}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
