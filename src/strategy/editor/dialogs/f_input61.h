#pragma once
// F_input61: 歷史變數: how many K-lines back (Cb1: "前1".."前9", "Va".."Vz",
// then "_" + name + "#" for each custom variable; "前1") and the variable
// whose earlier value is wanted (Cb2: "Va".."Vz", "S1$".."S10$", then
// name + "#"; "Va"). The custom names come in dlg_spec as "變數1/name/...",
// the first piece a placeholder that is skipped. Both are drop-down lists;
// Cb2 has the focus, Enter and Esc act there. Loading empties dlg_result and
// dlg_result2; 確定 answers Cb1's and Cb2's texts there, unchecked.

#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input61 : public ParamDialog {
public:
    F_input61();

    ui::ComboBox Cb1{*this, "Cb1", {240, 600, 1440, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb2{*this, "Cb2", {1800, 600, 1440, 300}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
