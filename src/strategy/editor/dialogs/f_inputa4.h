#pragma once
// F_inputA4: the K-line of a data item. The statement's name (dlg_title)
// is the bold prompt; Cb1 (choose only) offers the position: " " (the
// current K-line), "前1".."前9", "Va".."Vz", then the program's custom
// names of dlg_result as given; Cb2 (choose only) the K-line type. The kind
// letter in dlg_spec narrows them (compared exactly):
//   "d"  type 日 only              "m"  日 週 月, 日 chosen
//   "M"  no " " (前1 chosen), 月    "5"  5分 only
//   any other text: all eleven types from 5分 to 月, 日 chosen.
//
// Answers (確定): dlg_result = the position as listed, a custom name
// followed by "#"; dlg_result2 = the type name. Cancel and closing leave
// both empty. Enter and Esc act in Cb2, which has the focus.

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_inputA4 : public ParamDialog {
public:
    F_inputA4();

    ui::ComboBox Cb1{*this, "Cb1", {120, 480, 1500, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb2{*this, "Cb2", {1740, 480, 1500, 300}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    int fixed_positions_ = 0;  // entries of Cb1 before the custom names
};

}  // namespace strategy::dialogs
