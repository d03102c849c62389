#pragma once
// F_input60: 輸出命令檔, the line format of a command file built from
// buttons, the file's path and how often a K-line may write it.
//
// C_op(0..80) add entries to the format, shown in the white L_format: the
// date-time buttons 0..19 (five columns of four), the variables Va..Vl and
// S1$..S10$ with "←" (42, removes the last entry) and "Enter" (43) at the
// foot of the last column, the punctuation 44..68 ("□" first), then 股票代號,
// 股票名稱 and the digits 0..9. A token entry is stored as "Z" + its name
// and shown as "[" + name + "]"; a plain entry is the character itself. The
// format holds at most kMaxEntries entries; further buttons add nothing.
// T_path (命令檔路徑) has the focus, Enter and Esc act there; Chk_addstk
// 檔案後加上股票代號; Cb1 (每根K線限定次數): 單次, 不限.
//
// 確定: an empty path gives "尚未輸入命令檔路徑!!" (focus to T_path);
// else dlg_result = the format (empty: the opener's cancel), dlg_result2 =
// the path, dlg_extra(0) = Cb1, dlg_extra(1) = "1"/"0" for Chk_addstk.

#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_input60 : public ParamDialog {
public:
    static constexpr int kButtons = 81;
    static constexpr std::size_t kMaxEntries = 200;

    F_input60();

    ui::Label Label2{*this, "Label2", "輸出格式"};
    ui::Label L_format{*this, "L_format"};
    ControlArray<ui::CommandButton> C_op{"C_op"};
    ui::Label Label1{*this, "Label1", "命令檔路徑"};
    ui::TextBox T_path{*this, "T_path"};
    ui::CheckBox Chk_addstk{*this, "Chk_addstk", "檔案後加上股票代號"};
    ui::Label Label3{*this, "Label3", "每根K線限定次數"};
    ui::ComboBox Cb1{*this, "Cb1", {}, ui::ComboStyle::dropdown_list};

    // The format text of the entries.
    std::string format() const;

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::string> entries_;

    void C_op_Click(int index);
};

}  // namespace strategy::dialogs
