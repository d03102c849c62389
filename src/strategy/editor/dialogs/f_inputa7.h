#pragma once
// F_inputA7: the indicator functions' bar position, period and parameters.
//
// Inputs: dlg_title (the prompt); dlg_spec = a kind letter and up to four
// parameter fields of 8 characters, a 2-digit default and a 6-character
// name padded with blanks ("a10快速線   20慢速線"); dlg_result = the custom
// names joined by "/"; dlg_ema_opt -1 offers the EMA box in the fourth
// parameter row, in place of Cb_par(3).
//
// Cb1 (choose only): " ", "前1".."前9", "Va".."Vz", then the custom names,
// " " chosen. Cb2 (choose only): the periods of the kind letter ("d" 日, "m"
// 日 週 月, any other all eleven), 日 chosen. Each described parameter
// enables its row: L_name(k) shows the name, Cb_par(k) (which also takes
// typed text) offers "Va".."Vz" and the custom names and shows the default
// as a whole number ("06" shows "6"); a fifth field is ignored. The load
// leaves dlg_spec without its kind letter.
//
// Answers (確定, no checks: the openers judge them): dlg_result = Cb1's
// text; dlg_result2 = Cb2's text; dlg_params[0..3] = each enabled row's
// text, "" for the others; dlg_params[4] = "1" when EMA is ticked, else "".
// A position or parameter equal to a custom name is answered with "#"
// appended. Cancel empties dlg_params[0..4]. Enter and Esc act in Cb2.

#include <memory>
#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_inputA7 : public ParamDialog {
public:
    static constexpr int kParamRows = 4;

    F_inputA7();

    ui::Label Label1{*this, "Label1", "K線位置", {120, 540, 1200, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1440, 480, 1800, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "K線", {120, 960, 1200, 255}};
    ui::ComboBox Cb2{*this, "Cb2", {1440, 900, 1800, 300}, ui::ComboStyle::dropdown_list};
    ControlArray<ui::Label> L_name{"L_name"};
    ControlArray<ui::ComboBox> Cb_par{"Cb_par"};
    ui::CheckBox Chk1{*this, "Chk1", "EMA", {1440, 2580, 1800, 300}};

protected:
    // A dialog of this layout under another name; its buttons stand at the
    // foot of that client height.
    F_inputA7(const std::string& name, double client_height);

    void dlg_form_load() override;
    void dlg_ok() override;
    void dlg_cancel() override;

private:
    std::vector<std::string> custom_names_;
    int described_rows_ = 0;  // the enabled parameter rows, from row 0

    // The text, with "#" appended when it is a custom name.
    std::string answered(const std::string& text) const;
};

}  // namespace strategy::dialogs
