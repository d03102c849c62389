#pragma once
// The monthly revenue and money-flow dialogs. The palette passes neither
// title nor spec.
//   F_input26  months back ("前1".."前9", "Va".."Vl") in dlg_result and the
//              revenue series in dlg_result2.
//   F_input28  bars back and period in dlg_result and dlg_result2; "1" 資金
//              流向指標 / "2" 穹嵐資金流向指標 in dlg_params 0; the bar count
//              in dlg_params 1: a whole number 0-250 (sign dropped) or the
//              variable's entry "Va".."Vl". A refused count keeps the dialog
//              open and writes nothing.

#include "radar/editor/dialogs/radar_dialog.h"

namespace radar::dialogs {

class F_input26 : public RadarDialog {
public:
    F_input26();
    ui::ComboBox Cb1{*this, "Cb1", {}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb2{*this, "Cb2", {}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

class F_input28 : public RadarDialog {
public:
    F_input28();
    ui::Frame Frame1{*this, "Frame1"};
    ui::OptionButton Opt1{Frame1, "Opt1", "資金流向指標"};
    ui::OptionButton Opt2{Frame1, "Opt2", "穹嵐資金流向指標"};
    ui::Label Label1{*this, "Label1", "日期"};
    ui::ComboBox Cb1{*this, "Cb1", {}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "K線"};
    ui::ComboBox Cb2{*this, "Cb2", {}, ui::ComboStyle::dropdown_list};
    ui::Label Label3{*this, "Label3", "K線數"};
    ui::ComboBox Cb3{*this, "Cb3"};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

}  // namespace radar::dialogs
