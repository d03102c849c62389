#include "strategy/editor/dialogs/f_inputa10.h"

#include "common/dialog_protocol.h"
#include "strategy/editor/dialogs/param_dialog.h"
#include "strategy/editor/strategy_program_editor.h"

namespace strategy::dialogs {

F_inputA10::F_inputA10() : ui::Form("F_inputA10") {
    set_caption(kDialogCaption);
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(2655, 3915);
    List1.on_key_press = [this](int& k) { List1_KeyPress(k); };
    C_exit.on_click = [this] { C_exit_Click(); };
}

void F_inputA10::Form_Load() {
    common::DialogVars& d = common::dialog_vars();
    List1.clear();
    if (d.dlg_list_key.size() == 1)
        for (const ChooserItem& item : chooser_items(d.dlg_list_key[0])) List1.add_item(item.text);
    if (List1.list_count() > 0) List1.set_list_index(0);
    d.dlg_pick.clear();
    center_on_screen();
    List1.set_focus();
}

void F_inputA10::List1_KeyPress(int& key_ascii) {
    if (key_ascii == 13) {
        key_ascii = 0;
        common::dialog_vars().dlg_pick = List1.text();
        unload();
    } else if (key_ascii == 27) {
        key_ascii = 0;
        C_exit_Click();
    }
}

void F_inputA10::C_exit_Click() {
    common::dialog_vars().dlg_pick.clear();
    unload();
}

}  // namespace strategy::dialogs
