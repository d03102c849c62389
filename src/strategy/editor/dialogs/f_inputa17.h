#pragma once
// F_inputA17: 陣列區間加總 (194), and the layout it shares with 陣列位階: an
// array and a range of cells (1 ~ 250). Answers: dlg_result = the array,
// dlg_result2 = the start, dlg_extra[0] = the end.

#include "strategy/editor/dialogs/array_fields.h"
#include "ui/controls.h"

namespace strategy::dialogs {

// The layout of 陣列區間加總 and 陣列位階: the title Label4, an array, a range.
class ArrayRangeDialog : public ArrayRowsDialog {
public:
    ui::Label Label4{*this, "Label4"};
    ui::Label Label1{*this, "Label1", "針對陣列", caption_at(0)};
    ui::ComboBox Cb0{*this, "Cb0", field_at(0), ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "", caption_at(1)};
    ui::ComboBox Cb1{*this, "Cb1", from_at(1)};
    ui::Label Label6{*this, "Label6", "~", tilde_at(1)};
    ui::ComboBox Cb2{*this, "Cb2", to_at(1)};

protected:
    ArrayRangeDialog(const std::string& name, const char* title, const char* range_caption);
    void dlg_form_load() override;
    void dlg_ok() override;
};

class F_inputA17 : public ArrayRangeDialog {
public:
    F_inputA17();
};

}  // namespace strategy::dialogs
