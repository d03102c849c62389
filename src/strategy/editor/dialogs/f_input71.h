#pragma once
// F_input71: 技術線: the K-line position (Cb1 K線位置: " ", "前1".."前9",
// "Va".."Vz", then the custom names of dlg_result, unmarked; " ") and the
// line number (Cb2 技術線#: "1".."9", "Va".."Vz"; "1"), both drop-down
// lists. Tab order Cb2, Cb1, 確定, 取消; Enter and Esc act in Cb2.
//
// 確定 answers dlg_result = the position, a custom name followed by "#",
// and dlg_result2 = the line. A custom name is told by its place after the
// fixed positions, so a name such as "Vol" or "前高" is marked too. Loading
// empties dlg_result and dlg_result2.

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input71 : public ParamDialog {
public:
    F_input71();

    ui::Label Label1{*this, "Label1", "K線位置", {240, 600, 1000, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1320, 540, 1500, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "技術線#", {240, 1020, 1000, 255}};
    ui::ComboBox Cb2{*this, "Cb2", {1320, 960, 1500, 300}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
