#pragma once
// F_inputA25: 盤整區塊: the period (Cb1, 日), the largest distance (Cb2,
// "距離 <=", 40) and the smallest width (Cb3, "寬度 >=", 12); Cb2 and Cb3
// list "Va".."Vz" and take typed numbers. Enter and Esc act in Cb2.
//
// 確定 reads the distance, then the width: a number rounded half to even
// must stay below 250 ("欄位資料必須小於250，請檢查確認!!"); a variable
// "Va".."Vz" is answered as its var_ref 901..926; anything else shows
// "欄位資料輸入錯誤，請檢查確認!!". Either refusal answers nothing and keeps
// the entries. Then dlg_extra(0) = the period, dlg_result = the distance,
// dlg_result2 = the width. Loading empties dlg_result and dlg_result2.

#include <string_view>

#include "strategy/editor/dialogs/array_fields.h"
#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

// A distance or width of the block as answered, or its refusal.
FieldRead read_block_size(std::string_view text);

class F_inputA25 : public ParamDialog {
public:
    F_inputA25();

    ui::Label Label3{*this, "Label3", "盤整區塊", {240, 120, 2400, 255}};
    ui::Label Label4{*this, "Label4", "K線", {240, 540, 900, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1200, 480, 1440, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label1{*this, "Label1", "距離 <=", {240, 960, 900, 255}};
    ui::ComboBox Cb2{*this, "Cb2", {1200, 900, 1440, 300}};
    ui::Label Label2{*this, "Label2", "寬度 >=", {240, 1380, 900, 255}};
    ui::ComboBox Cb3{*this, "Cb3", {1200, 1320, 1440, 300}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
