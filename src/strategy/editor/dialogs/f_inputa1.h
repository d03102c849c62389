#pragma once
// F_inputA1: one line of text or a number (Goto's line, a number, a text
// literal). The prompt is dlg_title. A dlg_spec of at most two characters
// that reads as a number starts the box as if typed (the editor's keypad
// digit), the caret after it.
//
// Answers: 確定 dlg_result = the text as typed (may be empty), dlg_spec
// emptied, dlg_params[4] = "ok"; 取消 dlg_params[4] = "cancle", dlg_spec kept.
// No checks: the openers judge the text.

#include "strategy/editor/dialogs/param_dialog.h"

namespace strategy::dialogs {

class F_inputA1 : public ParamDialog {
public:
    F_inputA1();

    ui::TextBox Text1{*this, "Text1", {120, 480, 3360, 330}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
    void dlg_cancel() override;
};

}  // namespace strategy::dialogs
