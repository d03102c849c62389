#pragma once
// F_inputA15: 陣列排序 (192): an array, a range, 遞減 or 遞增, and the array
// that receives the cells' former positions while 輸出相對位置至 is ticked.
// Answers: dlg_result, dlg_result2 = start, end; dlg_extra = "D"/"A" followed
// by the receiving array when ticked ("D2", "A"), and the sorted array.

#include "strategy/editor/dialogs/array_fields.h"
#include "ui/controls.h"

namespace strategy::dialogs {

class F_inputA15 : public ArrayRowsDialog {
public:
    F_inputA15();
    ui::Label Label4{*this, "Label4", "陣列排序"};
    ui::Label Label1{*this, "Label1", "針對陣列", caption_at(0)};
    ui::ComboBox Cb0{*this, "Cb0", field_at(0), ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "排序區間", caption_at(1)};
    ui::ComboBox Cb2{*this, "Cb2", from_at(1)};
    ui::Label Label6{*this, "Label6", "~", tilde_at(1)};
    ui::ComboBox Cb3{*this, "Cb3", to_at(1)};
    ui::OptionButton Opt1{*this, "Opt1", "遞減", {1440, 540.0 + 420 * 2, 900, 315}};
    ui::OptionButton Opt2{*this, "Opt2", "遞增", {2520, 540.0 + 420 * 2, 900, 315}};
    ui::CheckBox Chk1{*this, "Chk1", "輸出相對位置至", {120, 540.0 + 420 * 3, 3300, 315}};
    ui::Label Label3{*this, "Label3", "陣列", caption_at(4)};
    ui::ComboBox Cb1{*this, "Cb1", field_at(4), ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
