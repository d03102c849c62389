#pragma once
// F_input50: one value of Space, Cstr, Cnum or the time delay: the heading
// L_title (dlg_title) and the editable Cb1 (label 變數, 時間 for
// "時間延遲設定"), listing the entries of dlg_spec ("|") and then the custom
// names of dlg_result ("/") followed by "#", at most 200; "1" preset. Enter
// and Esc act in Cb1; loading empties dlg_result.
//
// 確定: a listed text is answered as it stands; otherwise a number is
// answered rounded (half to even) to a 32-bit whole number; anything else
// shows "資料輸入錯誤，請檢查確認!!" and the dialog stays open.

#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input50 : public ParamDialog {
public:
    static constexpr std::size_t kCapacity = 200;

    F_input50();

    ui::Label Label2{*this, "Label2", "變數", {240, 600, 600, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {960, 540, 1860, 300}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::string> entries_;
};

}  // namespace strategy::dialogs
