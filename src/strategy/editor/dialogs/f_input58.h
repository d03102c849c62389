#pragma once
// F_input58: 歷史K線行情: the target K-line (Cb1 目標K線: " ", "前1".."前9";
// " "), the K-line type (Cb2 分鐘線: "5分".."月"; "日"), the K-line time
// (T_tme K線時間; "850") and the quote item (Cb3 行情種類; "4.收盤價"). The
// lists are drop-down lists. Tab order Cb2, Cb1, 確定, 取消, T_tme, Cb3; Enter
// and Esc act in Cb2. Leaving T_tme with a text that is not a number shows
// "K線時間必須是數字!!" and puts the focus back.
//
// 確定 answers dlg_result = Cb1, dlg_result2 = Cb2, dlg_extra(0) = T_tme as
// typed, dlg_extra(1) = Cb3. Loading empties dlg_result and dlg_result2.

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input58 : public ParamDialog {
public:
    F_input58();

    ui::Label Label1{*this, "Label1", "目標K線", {240, 600, 1000, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1320, 540, 1500, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "分鐘線", {240, 1020, 1000, 255}};
    ui::ComboBox Cb2{*this, "Cb2", {1320, 960, 1500, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label3{*this, "Label3", "K線時間", {240, 1440, 1000, 255}};
    ui::TextBox T_tme{*this, "T_tme", {1320, 1380, 1500, 315}};
    ui::Label Label4{*this, "Label4", "行情種類", {240, 1860, 1000, 255}};
    ui::ComboBox Cb3{*this, "Cb3", {1320, 1800, 1500, 300}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
