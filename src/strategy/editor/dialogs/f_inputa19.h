#pragma once
// F_inputA19: 陣列位階 (196): an array and the compared cells (1 ~ 250), laid
// out as F_inputA17. Answers: dlg_result = the array, dlg_result2 = the first
// cell, dlg_extra[0] = the last.

#include "strategy/editor/dialogs/f_inputa17.h"

namespace strategy::dialogs {

class F_inputA19 : public ArrayRangeDialog {
public:
    F_inputA19();
};

}  // namespace strategy::dialogs
