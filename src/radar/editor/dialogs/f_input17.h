#pragma once
// F_input17, 陣列區間加總 (194), and F_input19, 陣列位階 (196): one dialog
// under two captions. An array and a range of cells; answers dlg_result the
// array, dlg_result2 the first cell and dlg_extra 0 the last.

#include "radar/editor/dialogs/array_dialog.h"

namespace radar::dialogs {

class ArrayRangeDialog : public ArrayDialog {
public:
    ui::Label Label1{*this, "Label1", "針對陣列"};
    ui::ComboBox Cb0{*this, "Cb0", {}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2"};
    ui::ComboBox Cb1{*this, "Cb1"};
    ui::Label Label3{*this, "Label3", "~"};
    ui::ComboBox Cb2{*this, "Cb2"};

protected:
    ArrayRangeDialog(const std::string& name, const std::string& heading, const std::string& range_caption);
    void dlg_form_load() override;
    void C_ok_Click() override;
};

class F_input17 : public ArrayRangeDialog {
public:
    F_input17();
};

}  // namespace radar::dialogs
