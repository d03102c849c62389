#pragma once
// F_input64: 條件觸發: four rows, each chosen by its option button Opt1(k)
// (no caption; row 0 chosen) and read as a sentence of labels and fields:
//   0  [Cb1 單一筆單/平均成本] [Cb2 虧損/獲利] [Cb3 "30"] 點
//   1  成交價位一度 [Cb4 大於/小於] [Cb5 "7000"] 點
//   2  自 [Cb6 "10"] 根K線 [Cb7 高點下跌/低點上漲] [Cb8 "30"] 點
//   3  成交價位一度 [Cb9 大於/小於] 均線 [Cb10 "10"]
// Cb3, Cb5, Cb6, Cb8 and Cb10 are editable and offer the value list (the
// entries of dlg_spec, "|", then the custom names of dlg_result, "/", with
// "#", at most 200); the others are drop-down lists. Only the chosen row's
// fields are enabled. Enter and Esc act in Cb1; loading empties dlg_result.
//
// 確定 checks only the chosen row's value fields (an entry or a number):
// points "點數必須是數字!!", the K-line count "K線數必須是數字!!", the average
// "均線必須是數字!!"; then dlg_result = the row ("0".."3") and dlg_params(1..3)
// its fields ("0" in the third for rows 1 and 3).

#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input64 : public ParamDialog {
public:
    static constexpr std::size_t kCapacity = 200;

    F_input64();

    ControlArray<ui::OptionButton> Opt1{"Opt1"};
    ui::ComboBox Cb1{*this, "Cb1", {600, 600, 1200, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb2{*this, "Cb2", {1920, 600, 960, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb3{*this, "Cb3", {3000, 600, 960, 300}};
    ui::Label Label1{*this, "Label1", "點", {4080, 660, 360, 255}};
    ui::Label Label2{*this, "Label2", "成交價位一度", {600, 1080, 1200, 255}};
    ui::ComboBox Cb4{*this, "Cb4", {1920, 1020, 960, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb5{*this, "Cb5", {3000, 1020, 960, 300}};
    ui::Label Label3{*this, "Label3", "點", {4080, 1080, 360, 255}};
    ui::Label Label4{*this, "Label4", "自", {600, 1500, 240, 255}};
    ui::ComboBox Cb6{*this, "Cb6", {900, 1440, 780, 300}};
    ui::Label Label5{*this, "Label5", "根K線", {1740, 1500, 720, 255}};
    ui::ComboBox Cb7{*this, "Cb7", {2520, 1440, 1200, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb8{*this, "Cb8", {3780, 1440, 780, 300}};
    ui::Label Label6{*this, "Label6", "點", {4620, 1500, 360, 255}};
    ui::Label Label7{*this, "Label7", "成交價位一度", {600, 1920, 1200, 255}};
    ui::ComboBox Cb9{*this, "Cb9", {1920, 1860, 960, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label8{*this, "Label8", "均線", {3000, 1920, 480, 255}};
    ui::ComboBox Cb10{*this, "Cb10", {3540, 1860, 960, 300}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    void Opt1_Click(int row);
    std::vector<std::string> entries_;
};

}  // namespace strategy::dialogs
