#pragma once
// F_input51: 單K計數器 / K線序號: a K-line by date and time, or the current
// one, and where a counter is stored. L_title shows dlg_title. Chk1 目前K線
// (ticked) disables the date Cb1 ("971118") and time Cb2 ("1145"); Cb3 儲存位置
// ("0") and its label are hidden for "K線序號". The three editable combos
// offer the entries of dlg_spec ("|") and then the custom names of
// dlg_result ("/") followed by "#", at most 200. Enter and Esc act in Cb1;
// loading empties dlg_result.
//
// 確定 reads Cb1, Cb2, Cb3 in turn: an offered entry as it stands, else a
// number rounded (halves to even) to a 32-bit whole number; anything else
// shows "資料輸入錯誤，請檢查確認!!" and nothing is written. Then dlg_result =
// the date, dlg_params(1) the time, (2) the storage, (3) "1"/"0" for Chk1.

#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input51 : public ParamDialog {
public:
    static constexpr std::size_t kCapacity = 200;

    F_input51();

    ui::CheckBox Chk1{*this, "Chk1", "目前K線", {1320, 540, 1500, 285}};
    ui::Label Label1{*this, "Label1", "K線日期", {240, 960, 1000, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1320, 900, 1500, 300}};
    ui::Label Label2{*this, "Label2", "K線時間", {240, 1380, 1000, 255}};
    ui::ComboBox Cb2{*this, "Cb2", {1320, 1320, 1500, 300}};
    ui::Label Label3{*this, "Label3", "儲存位置", {240, 1800, 1000, 255}};
    ui::ComboBox Cb3{*this, "Cb3", {1320, 1740, 1500, 300}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::string> entries_;
};

}  // namespace strategy::dialogs
