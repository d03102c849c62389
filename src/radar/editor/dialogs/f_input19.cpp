#include "radar/editor/dialogs/f_input19.h"

#include <QWidget>

namespace radar::dialogs {

F_input19::F_input19() : ArrayRangeDialog("F_input19", "陣列位階", "比對區間") {
    // Tab goes from the array to the end of the range, then to its start.
    QWidget::setTabOrder(Cb0.widget(), Cb2.widget());
    QWidget::setTabOrder(Cb2.widget(), Cb1.widget());
}

}  // namespace radar::dialogs
