#pragma once
// F_inputA28: MFI指標: the variant 資金流向指標 (Opt1, chosen) or
// 穹嵐資金流向指標 (Opt2); the bar position (Cb1 日期: " ", "前1".."前9",
// "Va".."Vz", then the custom names of dlg_result; " "), the period (Cb2
// K線; 日) and the bar count (Cb3 K線數: "Va".."Vz", then the custom names;
// "14", typed text taken). Enter and Esc act in Cb2.
//
// 確定: dlg_result = Cb1's text, dlg_result2 = the period, dlg_params(0) =
// "1" or "2" for the variant, dlg_params(1) = Cb3's text; a text equal to a
// custom name gets "#" appended. Loading empties dlg_result and dlg_result2.

#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_inputA28 : public ParamDialog {
public:
    static constexpr std::size_t kNameCapacity = 255;

    F_inputA28();

    ui::Label Label1{*this, "Label1", "MFI指標", {240, 120, 2400, 255}};
    ui::OptionButton Opt1{*this, "Opt1", "資金流向指標", {240, 480, 1800, 285}};
    ui::OptionButton Opt2{*this, "Opt2", "穹嵐資金流向指標", {2040, 480, 2160, 285}};
    ui::Label Label3{*this, "Label3", "日期", {240, 960, 900, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1200, 900, 1440, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "K線", {240, 1380, 900, 255}};
    ui::ComboBox Cb2{*this, "Cb2", {1200, 1320, 1440, 300}, ui::ComboStyle::dropdown_list};
    ui::Label L_mfi{*this, "L_mfi", "K線數", {240, 1800, 900, 255}};
    ui::ComboBox Cb3{*this, "Cb3", {1200, 1740, 1440, 300}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::string> names_;
    std::string marked(const std::string& text) const;
};

}  // namespace strategy::dialogs
