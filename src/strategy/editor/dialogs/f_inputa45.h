#pragma once
// F_inputA45: 均線糾結%, the bar position, the period and the lengths of up to
// four moving averages (0: that average is not used). The layout and the
// answers of the indicator dialog F_inputA7, with four fixed rows.
//
// Inputs: dlg_title (the prompt); the first letter of dlg_spec (the period
// list: "d" 日, "m" 日 週 月, any other all eleven; dlg_spec is left as it
// is); dlg_result = the custom names joined by "/". dlg_ema_opt is not read.
//
// Cb1 (choose only): " ", "前1".."前9", "Va".."Vz", then the custom names,
// " " chosen. Cb2 (choose only): the periods, 日 chosen. Four rows, their
// labels 均線1..均線4 greyed: Cb_par(k) (also takes typed text) offers
// "Va".."Vz" and the custom names and shows 10, 20, 0, 0. Chk1 EMA below
// them, unticked. Enter and Esc act in Cb2, which has the focus.
//
// Answers (確定, no checks: the opener judges them): dlg_result = Cb1,
// dlg_result2 = Cb2, dlg_params[0..3] = the rows, each with "#" appended
// when it is a custom name (Cb1 too); dlg_params[4] = "1" when EMA is
// ticked, else "". Cancel writes "0" into dlg_params[0..3] and empties [4].

#include "strategy/editor/dialogs/f_inputa7.h"

namespace strategy::dialogs {

class F_inputA45 : public F_inputA7 {
public:
    F_inputA45();

protected:
    void dlg_form_load() override;
    void dlg_cancel() override;
};

}  // namespace strategy::dialogs
