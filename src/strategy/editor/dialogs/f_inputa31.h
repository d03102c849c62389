#pragma once
// F_inputA31: writing a line of data to a text file (statements 寫入檔案 and
// 輸出文字檔). Inputs: dlg_title = the heading; dlg_spec = the 26 numeric
// and 10 string variable names; dlg_result = the custom names ("/").
// Label2 "寫入資料" names Cb1, the data, which starts as "0".
//
// 確定: dlg_result = "&" and Cb1's text when it is one of the 36 variable
// names, else the text unchanged (a custom name keeps its "#", anything else
// is literal data); dlg_result2 = T_path's text. Empty data answers "", which
// the opener takes for a cancel.

#include "strategy/editor/dialogs/file_statement_dialog.h"

namespace strategy::dialogs {

class F_inputA31 : public FileStatementDialog {
public:
    static constexpr int kVariableEntries = 36;

    F_inputA31();

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
