#pragma once
// F_inputA44: 前?波高低點, rows top to bottom: K線種類 (Cb5: "5分".."月";
// "日"), 前?波 (Cb2: "1".."5", then the offered items; "1"), 高低點 (Cb1:
// "高點", "低點"; "高點"), 判定參數 (the editable Cb3: "3", "4", "5", then the
// offered items; "4"), 傳回值 (Cb4: "1.最高價", "2,最低價" (with a comma),
// "3.距離" ... "9.開盤價"; "1.最高價"). The offered items are the entries of
// dlg_spec ("|") and then the custom names of dlg_result ("/") followed by
// "#", at most 200. No Enter and Esc of its own; Cb1 is first in the tab
// order. Loading empties dlg_result.
//
// 確定: Cb2 must be an offered item or a number ("前波數必須是數字!!"), then
// Cb3 likewise ("判定參數位必須是數字!!"), both taken unchanged; then
// dlg_result = Cb1, dlg_params(1) = Cb2, (2) = Cb3, (3) = Cb4, (4) = Cb5.

#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_inputA44 : public ParamDialog {
public:
    static constexpr std::size_t kCapacity = 200;

    F_inputA44();

    ui::Label Label5{*this, "Label5", "K線種類", {240, 600, 1000, 255}};
    ui::ComboBox Cb5{*this, "Cb5", {1320, 540, 1500, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "前?波", {240, 1020, 1000, 255}};
    ui::ComboBox Cb2{*this, "Cb2", {1320, 960, 1500, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label1{*this, "Label1", "高低點", {240, 1440, 1000, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1320, 1380, 1500, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label3{*this, "Label3", "判定參數", {240, 1860, 1000, 255}};
    ui::ComboBox Cb3{*this, "Cb3", {1320, 1800, 1500, 300}};
    ui::Label Label4{*this, "Label4", "傳回值", {240, 2280, 1000, 255}};
    ui::ComboBox Cb4{*this, "Cb4", {1320, 2220, 1500, 300}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::string> entries_;
};

}  // namespace strategy::dialogs
