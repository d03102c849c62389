#pragma once
// F_inputA33: finding data in a text file (尋找資料). Inputs: dlg_spec = the
// 26 numeric variable names; dlg_result = the custom names; dlg_title = the
// ten string variable names "S1$".."S10$" ("|"), the list of Cb2.
// Heading "尋找資料"; Cb1 between "查詢第" and "筆" is the record number
// ("1"); Cb2 before "資料" is the data to find ("A").
//
// 確定: the record number is checked as in F_inputA32 with "查詢筆數必須是
// 數字!!" and "查詢筆數必須是正整數!!". Answers: dlg_result = Cb1's text,
// dlg_result2 = T_path's text, dlg_extra[0] = "&" and Cb2's text when it is
// one of the string variable names, else the text unchanged.

#include "strategy/editor/dialogs/file_statement_dialog.h"

namespace strategy::dialogs {

class F_inputA33 : public FileStatementDialog {
public:
    static constexpr std::size_t kDataCapacity = 26;

    F_inputA33();

    ui::Label Label3{*this, "Label3", "筆", {2760, 960, 300, 255}};
    ui::ComboBox Cb2{*this, "Cb2", {3120, 900, 900, 300}};
    ui::Label Label4{*this, "Label4", "資料", {4080, 960, 480, 255}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::string> data_names_;
};

}  // namespace strategy::dialogs
