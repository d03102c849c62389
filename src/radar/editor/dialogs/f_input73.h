#pragma once
// F_input73: 均線糾結%, the radar's dialog for the lengths of up to four
// moving averages. 日期 (Cb1: " ", "前1".."前9", "Va".."Vl") and K線 (Cb2:
// the periods of dlg_spec's first letter, 日 chosen; dlg_spec is left as it
// is); four rows with the greyed labels 均線1..均線4 and the editable lists
// Cb_par offering "Va".."Vl", showing 10, 20, 0, 0; Chk_ema EMA and the hint
// Label5 "(沒用到之均線請輸入0)". The focus starts on 確定.
//
// 確定 (no checks): dlg_result = Cb1, dlg_result2 = Cb2, dlg_params(0..3) =
// the rows, dlg_params(5) = "1"/"0" for EMA. 取消 empties dlg_params(0..3).

#include "radar/editor/dialogs/bar_dialogs.h"

namespace radar::dialogs {

class F_input73 : public ParameterDialog {
public:
    F_input73();
    ui::CheckBox Chk_ema{*this, "Chk_ema", "EMA"};
    ui::Label Label5{*this, "Label5", "(沒用到之均線請輸入0)"};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

}  // namespace radar::dialogs
