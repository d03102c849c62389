#pragma once
// F_inputA41: 操作訊號, rows top to bottom: 訊號種類 (Cb1, a drop-down list:
// "1.多單建倉", "2.空單建倉", "3.多單平倉", "4.空單平倉"), 操作口數 (Cb2: "全數"
// and the value list; "1"), 參考價位 (Cb3: "收盤價", "開盤價", "最高價", "最低價"
// and the value list; "收盤價"), 備註文字 (Cb4: the remark list; ""). The value
// list is the entries of dlg_spec ("|") and then the custom names of
// dlg_result ("/") followed by "#"; the remark list the 36 names of
// dlg_result2 ("|") and then the custom names with "#"; at most 200 each.
// Enter and Esc act in Cb1; loading empties dlg_result.
//
// 確定: the lots must be a value-list entry, "全數" for the exit kinds (3 and
// 4) only, or a number ("操作口數必須是數字!!"); the price a value-list entry,
// a price name (third character "價") or a number ("參考價位必須是數字!!").
// The remark is answered "&" + text when it is one of the 36 names, else as
// typed. dlg_result = Cb1, dlg_params(1) = lots, (2) = price, (3) = remark.

#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_inputA41 : public ParamDialog {
public:
    static constexpr std::size_t kCapacity = 200;

    F_inputA41();

    ui::Label Label1{*this, "Label1", "訊號種類", {240, 600, 1000, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1320, 540, 1800, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "操作口數", {240, 1020, 1000, 255}};
    ui::ComboBox Cb2{*this, "Cb2", {1320, 960, 1800, 300}};
    ui::Label Label3{*this, "Label3", "參考價位", {240, 1440, 1000, 255}};
    ui::ComboBox Cb3{*this, "Cb3", {1320, 1380, 1800, 300}};
    ui::Label Label4{*this, "Label4", "備註文字", {240, 1860, 1000, 255}};
    ui::ComboBox Cb4{*this, "Cb4", {1320, 1800, 1800, 300}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::string> values_;
    std::vector<std::string> remarks_;
};

}  // namespace strategy::dialogs
