#pragma once
// F_inputA12: the distance of K-lines (K線距離). Cb3 (choose only) offers
// "日", "週", "月", 日 chosen; below it Cb1 and Cb2 (choose only) offer
// "Va".."Vz", Va and Vb chosen. L_title is the fixed "K線距離".
//
// 確定: dlg_result = Cb1's text, dlg_result2 = Cb2's text (the same variable
// may be chosen twice), dlg_extra[0] = Cb3's text. Loading empties the three;
// 取消 answers nothing. Enter and Esc act in Cb3.

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_inputA12 : public ParamDialog {
public:
    F_inputA12();

    ui::ComboBox Cb3{*this, "Cb3", {1080, 120, 1500, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb1{*this, "Cb1", {120, 540, 1200, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb2{*this, "Cb2", {1440, 540, 1200, 300}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
