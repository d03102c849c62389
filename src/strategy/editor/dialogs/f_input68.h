#pragma once
// F_input68: 自訂變數: the name of a custom variable (Label1 變數名稱, the
// editable Cb1 listing the names the program declares, from dlg_spec
// "變數1/name/...", unmarked; "變數1" shown). Enter and Esc act in Cb1;
// loading empties dlg_result.
//
// 確定 answers Cb1's text unchanged; an emptied name answers "" (the opener
// takes it for a cancel). A name the program could not carry (blanks, "/",
// "[", "#", "|", the file's reserved characters, too long) is refused with a
// message and the dialog stays open.

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input68 : public ParamDialog {
public:
    F_input68();

    ui::Label Label1{*this, "Label1", "變數名稱", {240, 660, 960, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1260, 600, 1800, 300}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
