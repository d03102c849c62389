#include "radar/editor/dialogs/command_chooser.h"

#include "radar/editor/radar_program_editor.h"
#include "ui/palette.h"

namespace radar::dialogs {

namespace {

constexpr double kChooserWidth = 2400;
constexpr double kHeight = 3600;

}  // namespace

F_input10::F_input10() : ui::Form(kChooserDialog) {
    set_dialog_look(*this, kChooserWidth, kHeight);
    L_title.move(120, 120, 1500, 270);
    Label1.move(120, 420, 2160, 270);
    style_label(L_title);
    style_label(Label1);
    C_exit.move(kChooserWidth - 120 - 330, 90, 330, 300);
    C_exit.set_back_color(ui::colors::light_pink);
    List1.move(120, 780, kChooserWidth - 240, kHeight - 900);
    List1.on_key_press = [this](int& key_ascii) { List1_KeyPress(key_ascii); };
    C_exit.on_click = [this] { C_exit_Click(); };
}

void F_input10::Form_Load() {
    List1.clear();
    const std::string& key = dv().dlg_list_key;
    for (const ChooserEntry& e : chooser_entries(key.empty() ? '\0' : key[0])) List1.add_item(e.text);
    if (List1.list_count() > 0) List1.set_list_index(0);
    dv().dlg_pick.clear();
    center_on_screen();
    List1.set_focus();
}

void F_input10::List1_KeyPress(int& key_ascii) {
    if (key_ascii == 13) {
        key_ascii = 0;
        dv().dlg_pick = List1.text();
        unload();
    } else if (key_ascii == 27) {
        key_ascii = 0;
        C_exit_Click();
    }
}

void F_input10::C_exit_Click() {
    dv().dlg_pick.clear();
    unload();
}

}  // namespace radar::dialogs
