#pragma once
// F_inputA20: 陣列填值 (197), and the layout it shares with the range
// statistics: an array, a range of cells (1 ~ 250) and a number. Answers:
// dlg_result = the array, dlg_result2 = the start, dlg_extra = the end and
// the number. The start is not compared with the end.

#include "strategy/editor/dialogs/array_fields.h"
#include "ui/controls.h"

namespace strategy::dialogs {

// The layout of 陣列填值 and the range statistics.
class ArrayRangeValueDialog : public ArrayRowsDialog {
public:
    ui::Label Label1{*this, "Label1", "針對陣列", caption_at(0)};
    ui::ComboBox Cb0{*this, "Cb0", field_at(0), ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "", caption_at(1)};
    ui::ComboBox Cb1{*this, "Cb1", from_at(1)};
    ui::Label Label6{*this, "Label6", "~", tilde_at(1)};
    ui::ComboBox Cb2{*this, "Cb2", to_at(1)};
    ui::Label Label3{*this, "Label3", "", caption_at(2)};
    ui::ComboBox Cb3{*this, "Cb3", field_at(2)};

protected:
    ArrayRangeValueDialog(const std::string& name, const char* range_caption, const char* value_caption,
                          std::string value_default);
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::string value_default_;
};

class F_inputA20 : public ArrayRangeValueDialog {
public:
    F_inputA20();
    ui::Label Label5{*this, "Label5", "陣列填值"};
};

}  // namespace strategy::dialogs
