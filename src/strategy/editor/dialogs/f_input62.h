#pragma once
// F_input62: the range statistics 陣列均值, 陣列EMA and 陣列標準差 (261, 263,
// 264) under the title the opener puts in dlg_title; the parameter defaults
// to 10. Answers as F_inputA20.

#include "strategy/editor/dialogs/f_inputa20.h"

namespace strategy::dialogs {

class F_input62 : public ArrayRangeValueDialog {
public:
    F_input62();

protected:
    void dlg_form_load() override;
};

}  // namespace strategy::dialogs
