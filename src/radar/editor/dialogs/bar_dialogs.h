#pragma once
// The dialogs that ask where on a stock's bars a value is taken: the bars-ago
// entry (Cb1) and the period (Cb2), answered in dlg_result and dlg_result2 as
// shown. None refuses an answer; the palette checks the parameters.
//   F_input4  data item: the period list narrowed by the whole of dlg_spec
//             ("d" 日; "m" 日 週 月; else all eleven).
//   F_input7  indicator: dlg_spec is a period-class letter and up to four
//             blocks of eight characters (two preset digits, then a label of
//             six, blank-filled), e.g. "a10快速線   20慢速線". The rows the
//             blocks name are enabled with their label and preset; 確定
//             answers each row's text in dlg_params 0-3 ("" for a disabled
//             row) and the EMA tick in dlg_params 9 ("1"/"0"; the box is shown
//             when dlg_ema_opt is -1). dlg_spec is left as the caller set it.
//   F_input8  SAR: 參考日數 3, 調整係數 0.02, 最大值 0.2 in dlg_params 0-2;
//             the period list narrowed by the first character of dlg_spec,
//             which the caller sets to the command's period class.
// 取消 empties the parameter slots of F_input7 (0-3) and F_input8 (0-2).

#include <array>
#include <memory>
#include <string>

#include "radar/editor/dialogs/radar_dialog.h"

namespace radar::dialogs {

class F_input4 : public RadarDialog {
public:
    F_input4();
    ui::ComboBox Cb1{*this, "Cb1", {}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb2{*this, "Cb2", {}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

// The indicator and SAR dialogs: 日期 and K線 rows, then parameter rows of a
// label L_name and an editable list Cb_par offering Va..Vl.
class ParameterDialog : public RadarDialog {
public:
    static constexpr int kRows = 4;
    ui::Label Label1{*this, "Label1", "日期"};
    ui::ComboBox Cb1{*this, "Cb1", {}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "K線"};
    ui::ComboBox Cb2{*this, "Cb2", {}, ui::ComboStyle::dropdown_list};
    std::array<std::unique_ptr<ui::Label>, kRows> L_name;
    std::array<std::unique_ptr<ui::ComboBox>, kRows> Cb_par;

protected:
    ParameterDialog(const std::string& name, int rows);
    // Fills Cb1, Cb2 (narrowed by the class letter) and the parameter lists.
    void load_lists(char period_class);
    void set_row(int k, const std::string& label, const std::string& preset);
    // Writes dlg_result, dlg_result2 and each row's text into dlg_params.
    void write_answers();
    // Empties the parameter slots and unloads.
    void C_cancle_Click() override;

private:
    int rows_;
};

class F_input7 : public ParameterDialog {
public:
    F_input7();
    ui::CheckBox Chk_ema{*this, "Chk_ema", "EMA"};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

class F_input8 : public ParameterDialog {
public:
    F_input8();

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

}  // namespace radar::dialogs
