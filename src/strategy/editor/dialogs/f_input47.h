#pragma once
// F_input47: Mid: 變數 (Cb1), 從第 (Cb3) 個字, 擷取 (Cb4) 個字; Cb4 lists
// "Va".."Vz" with "1" preset and is checked like Cb3 after it. Answers
// dlg_result (300..309), dlg_params(1) the start, dlg_params(2) the count.

#include "strategy/editor/dialogs/string_function_dialog.h"

namespace strategy::dialogs {

class F_input47 : public StringFunctionDialog {
public:
    F_input47();

    ui::Label Label5{*this, "Label5", "擷取", {240, 1560, 600, 255}};
    ui::ComboBox Cb4{*this, "Cb4", {960, 1500, 1500, 300}};
    ui::Label Label4{*this, "Label4", "個字", {2580, 1560, 600, 255}};

protected:
    void dlg_form_load() override;
    std::optional<std::string> third_answer() override;
};

}  // namespace strategy::dialogs
