#pragma once
// F_inputA21: 陣列交叉 (198): arrays A and B and the result of each case
// (golden cross 1, death cross -1, no cross with A above 2, below -2).
// Answers: dlg_result, dlg_result2 = A, B; dlg_params[0..3] = the four
// results. The token holds each in four characters, so they are -999 at
// least.

#include "strategy/editor/dialogs/array_fields.h"
#include "ui/controls.h"

namespace strategy::dialogs {

class F_inputA21 : public ArrayRowsDialog {
public:
    F_inputA21();
    ui::Label Label7{*this, "Label7", "陣列交叉"};
    ui::Label Label1{*this, "Label1", "主要陣列A", caption_at(0)};
    ui::ComboBox Cb0{*this, "Cb0", field_at(0), ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "比對陣列B", caption_at(1)};
    ui::ComboBox Cb1{*this, "Cb1", field_at(1), ui::ComboStyle::dropdown_list};
    ui::Label Label3{*this, "Label3", "發生黃金交叉", caption_at(2)};
    ui::ComboBox Cb2{*this, "Cb2", field_at(2)};
    ui::Label Label4{*this, "Label4", "發生死亡交叉", caption_at(3)};
    ui::ComboBox Cb3{*this, "Cb3", field_at(3)};
    ui::Label Label5{*this, "Label5", "未交叉 A > B", caption_at(4)};
    ui::ComboBox Cb4{*this, "Cb4", field_at(4)};
    ui::Label Label6{*this, "Label6", "未交叉 A < B", caption_at(5)};
    ui::ComboBox Cb5{*this, "Cb5", field_at(5)};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
