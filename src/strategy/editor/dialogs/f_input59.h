#pragma once
// F_input59: Debug, a prompt and the value to show. T_title (提示文字,
// empty); Cb1 (顯示資訊, editable) lists the 36 names of dlg_title ("|")
// and the custom names of dlg_spec ("變數1/name/...", unmarked) and shows
// "Va"; it has the focus, Enter and Esc act there. Loading empties
// dlg_result.
//
// 確定 (no checks): dlg_params(1) = T_title; dlg_params(2) = "&" + Cb1 when
// Cb1 is one of the listed names, Cb1 as typed otherwise; dlg_result =
// dlg_params(2) (empty: the opener's cancel).

#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input59 : public ParamDialog {
public:
    F_input59();

    ui::Label Label1{*this, "Label1", "提示文字", {240, 660, 960, 255}};
    ui::TextBox T_title{*this, "T_title", {1260, 600, 1800, 300}};
    ui::Label Label2{*this, "Label2", "顯示資訊", {240, 1080, 960, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1260, 1020, 1800, 300}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::string> choices_;
};

}  // namespace strategy::dialogs
