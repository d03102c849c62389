#pragma once
// F_inputA3: Print's value and text. The list (choose only) offers
// "股票代號" and then the 36 variable names of dlg_spec (26 numeric, 10
// string); the text box takes the text printed with it.
//
// Answers (確定): dlg_result = the token code of the chosen value as decimal
// text: "股票代號" 99, the numeric variables 100..111 and 312..325, the
// string variables 300..309; dlg_result2 = the text as typed.

#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_inputA3 : public ParamDialog {
public:
    F_inputA3();

    ui::ComboBox Cb1{*this, "Cb1", {120, 420, 2400, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label1{*this, "Label1", "文字", {120, 900, 3000, 255}};
    ui::TextBox Text1{*this, "Text1", {120, 1200, 3360, 330}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::string> entries_;  // [0] "股票代號"
};

}  // namespace strategy::dialogs
