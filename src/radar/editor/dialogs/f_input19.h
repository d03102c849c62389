#pragma once
// F_input19, 陣列位階 (196): the dialog of F_input17 under the captions
// 陣列位階 and 比對區間.

#include "radar/editor/dialogs/f_input17.h"

namespace radar::dialogs {

class F_input19 : public ArrayRangeDialog {
public:
    F_input19();
};

}  // namespace radar::dialogs
