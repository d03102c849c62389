#pragma once
// F_inputA32: reading the N-th record of a text file (讀出檔案). Inputs:
// dlg_spec = the 26 numeric variable names; dlg_result = the custom names.
// Heading "讀出檔案"; Cb1 between "讀出第" and "筆資料  (*必須是正整數)" is
// the record number, starting as "1".
//
// 確定: a listed name passes unchecked; a typed record number must be a
// number ("讀出筆數必須是數字!!") not below 0 ("讀出筆數必須是正整數!!");
// zero and fractions pass. Answers: dlg_result = Cb1's text as it stands,
// dlg_result2 = T_path's text.

#include "strategy/editor/dialogs/file_statement_dialog.h"

namespace strategy::dialogs {

class F_inputA32 : public FileStatementDialog {
public:
    F_inputA32();

    ui::Label Label3{*this, "Label3", "筆資料  (*必須是正整數)", {2760, 960, 1860, 255}};

protected:
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
