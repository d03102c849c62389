#include "strategy/editor/dialogs/f_inputa19.h"

namespace strategy::dialogs {

F_inputA19::F_inputA19() : ArrayRangeDialog("F_inputA19", "陣列位階", "比對區間") {}

}  // namespace strategy::dialogs
