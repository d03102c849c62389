#pragma once
// F_input66: 下單設定, rows top to bottom: 交易商品 (Cb0, a drop-down list:
// "TX  台指期", "TE  電子期", "TF  金額期", "MTX 小台指期"), 操作價位 (the
// editable Cb1, "10", with the check box Chk_market 市價, ticked), 最終部位
// (the editable Cb2, "1", with Chk_type 當沖, not ticked). The value list is
// "系統" and then the entries of dlg_spec ("|") and the custom names of
// dlg_result ("/") with "#", at most 200; Cb1 offers it without "系統", Cb2
// whole. Ticking 市價 leaves Cb1 enabled. Enter and Esc act in Cb0; loading
// empties dlg_result.
//
// 確定: Cb1 and then Cb2 must be an entry of the value list ("系統"
// included) or a number ("X軸必須是數字!!"); then dlg_result = Cb0,
// dlg_params(1) = Cb1, (2) = "1"/"0" for 市價, (3) = Cb2, (4) = "1"/"0" for
// 當沖. The dialog only records the order; nothing is sent from here.

#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input66 : public ParamDialog {
public:
    static constexpr std::size_t kCapacity = 200;

    F_input66();

    ui::Label Label5{*this, "Label5", "交易商品", {240, 600, 1000, 255}};
    ui::ComboBox Cb0{*this, "Cb0", {1320, 540, 1800, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label3{*this, "Label3", "操作價位", {240, 1020, 1000, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1320, 960, 1200, 300}};
    ui::CheckBox Chk_market{*this, "Chk_market", "市價", {2640, 960, 900, 300}};
    ui::Label Label1{*this, "Label1", "最終部位", {240, 1440, 1000, 255}};
    ui::ComboBox Cb2{*this, "Cb2", {1320, 1380, 1200, 300}};
    ui::CheckBox Chk_type{*this, "Chk_type", "當沖", {2640, 1380, 900, 300}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::string> entries_;
};

}  // namespace strategy::dialogs
