#include "strategy/editor/dialogs/f_input62.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_input62::F_input62() : ArrayRangeValueDialog("F_input62", "計算區間", "均值參數", "10") {
    L_title.set_visible(true);
    style_title(L_title);
}

void F_input62::dlg_form_load() {
    L_title.set_caption(common::dialog_vars().dlg_title);
    ArrayRangeValueDialog::dlg_form_load();
}

}  // namespace strategy::dialogs
