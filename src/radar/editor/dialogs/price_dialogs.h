#pragma once
// Dialogs of price levels, bar distances, support/resistance lines and
// consolidation blocks. The palette passes neither title nor spec.
//   F_input11  a price level: "上10檔".."平盤".."下10檔" answers "-10".."10"
//              (a level above the flat price is negative).
//   F_input12  日/週/月 and two variables: dlg_result and dlg_result2 the
//              variables' entries ("Va".."Vl"), dlg_extra 0 the period.
//   F_input24  日線 "1" / 週線 "2" in dlg_result; 短線, 中線, 長線 ticks as
//              "1"/"0" in dlg_params 0-2 (set to "0" at load).
//   F_input25  the greatest distance and least width of a block, each a
//              position field (0-250 or 901-912), in dlg_result and
//              dlg_result2; a refused field keeps the dialog open.

#include "radar/editor/dialogs/radar_dialog.h"

namespace radar::dialogs {

class F_input11 : public RadarDialog {
public:
    F_input11();
    ui::ComboBox Cb1{*this, "Cb1", {}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

class F_input12 : public RadarDialog {
public:
    F_input12();
    ui::ComboBox Cb3{*this, "Cb3", {}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb1{*this, "Cb1", {}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb2{*this, "Cb2", {}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

class F_input24 : public RadarDialog {
public:
    F_input24();
    ui::Frame Frame1{*this, "Frame1"};
    ui::OptionButton Opt1{Frame1, "Opt1", "日線"};
    ui::OptionButton Opt2{Frame1, "Opt2", "週線"};
    ui::CheckBox Chk1{*this, "Chk1", "短線"};
    ui::CheckBox Chk2{*this, "Chk2", "中線"};
    ui::CheckBox Chk3{*this, "Chk3", "長線"};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

class F_input25 : public RadarDialog {
public:
    F_input25();
    ui::Label Label1{*this, "Label1", "距離 <="};
    ui::ComboBox Cb2{*this, "Cb2"};
    ui::Label Label2{*this, "Label2", "寬度 >="};
    ui::ComboBox Cb3{*this, "Cb3"};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

}  // namespace radar::dialogs
