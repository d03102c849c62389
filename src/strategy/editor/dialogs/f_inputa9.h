#pragma once
// F_inputA9: Round's variable and decimals, under the fixed title
// "Round函數設定". The variable list (choose only) offers the entries of
// dlg_spec and then the custom names of dlg_result, each shown as the name
// followed by "#"; the decimals list offers "0".."4".
//
// Answers (確定): dlg_result = the decimal text of 99 + the chosen entry's
// position (from 1) for the first 26 entries, else the custom name with its
// "#"; dlg_result2 = the decimals.

#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_inputA9 : public ParamDialog {
public:
    F_inputA9();

    ui::Label Label2{*this, "Label2", "Round函數設定", {120, 120, 3000, 255}};
    ui::Label Label1{*this, "Label1", "變數", {120, 540, 600, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {780, 480, 2340, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb2{*this, "Cb2", {780, 960, 2340, 300}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::string> entries_;
};

}  // namespace strategy::dialogs
