#pragma once
// F_input48: Instr: 變數 (Cb1), 從第 (Cb3) 個字, 尋找 (Cb4) 字串. Cb4 lists
// the string variables and starts empty; a chosen variable is answered as
// "&" and its name, any other text as typed (unchecked). Answers dlg_result
// (300..309), dlg_params(1) the start, dlg_params(2) the text searched for.

#include "strategy/editor/dialogs/string_function_dialog.h"

namespace strategy::dialogs {

class F_input48 : public StringFunctionDialog {
public:
    F_input48();

    ui::Label Label5{*this, "Label5", "尋找", {240, 1560, 600, 255}};
    ui::ComboBox Cb4{*this, "Cb4", {960, 1500, 1500, 300}};
    ui::Label Label4{*this, "Label4", "字串", {2580, 1560, 600, 255}};

protected:
    void dlg_form_load() override;
    std::optional<std::string> third_answer() override;
};

}  // namespace strategy::dialogs
