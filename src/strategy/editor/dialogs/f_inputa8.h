#pragma once
// F_inputA8: the parabolic SAR price (SAR回補價, SAR賣出價). Inputs:
// dlg_title = the heading; dlg_result = the program's custom names ("/");
// the first letter of dlg_spec picks the periods of Cb2 ("d" 日; "m" 日 週
// 月; anything else, or nothing, all eleven).
//
// Cb1 (choose only): " ", "前1".."前9", "Va".."Vz", then the custom names,
// " " chosen; Cb2 (choose only) the period, 日 chosen; Cb_par(0..2) (typed or
// chosen) K線數 "3", 調整係數 "0.02", 最大值 "0.2", listing "Va".."Vz" and
// the custom names.
//
// 確定 (no checks; the opener judges): dlg_result = Cb1's text, dlg_result2 =
// Cb2's text, dlg_params[0..2] = the three parameters, each with "#" appended
// when it equals a custom name. Loading empties dlg_result and dlg_result2;
// 取消 also empties dlg_params[0..2]. Enter and Esc act in Cb2.

#include <memory>
#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_inputA8 : public ParamDialog {
public:
    static constexpr int kParams = 3;
    static constexpr std::size_t kNameCapacity = 255;

    F_inputA8();

    ui::Label Label1{*this, "Label1", "K線位置", {120, 540, 1200, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1440, 480, 1800, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "K線", {120, 960, 1200, 255}};
    ui::ComboBox Cb2{*this, "Cb2", {1440, 900, 1800, 300}, ui::ComboStyle::dropdown_list};
    ControlArray<ui::Label> L_name{"L_name"};
    ControlArray<ui::ComboBox> Cb_par{"Cb_par"};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
    void dlg_cancel() override;

private:
    std::vector<std::string> custom_names_;

    std::string answered(const std::string& text) const;
};

}  // namespace strategy::dialogs
