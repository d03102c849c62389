#pragma once
// F_inputA2: one variable. The prompt is dlg_title; the list (choose only)
// offers the entries of dlg_spec and then the custom names of dlg_result,
// each shown as the name followed by "#" (200 entries at most).
//
// Answer (確定): the chosen entry's position p among the first 26 as the
// decimal text of 99 + p ("100" for the first), or the custom name with its
// "#". With the 26 numeric-variable names that is "100".."125" ("Va".."Vz");
// with the 10 string-variable names "100".."109".

#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_inputA2 : public ParamDialog {
public:
    F_inputA2();

    ui::ComboBox Cb1{*this, "Cb1", {120, 480, 3000, 300}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::string> entries_;
};

}  // namespace strategy::dialogs
