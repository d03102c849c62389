#include "radar/editor/dialogs/f_input19.h"

namespace radar::dialogs {

F_input19::F_input19() : ArrayRangeDialog("F_input19", "陣列位階", "比對區間") {}

}  // namespace radar::dialogs
