#pragma once
// F_input10, the command chooser of the radar's program editor: the words of
// the key in dlg_list_key ("A", "M", ",", ".", "N", "I", "E", "V"), the first
// selected. Enter answers the selected word in dlg_pick; Esc and "X" answer
// "". The window has no other way out.

#include "radar/editor/dialogs/radar_dialog.h"

namespace radar::dialogs {

class F_input10 : public ui::Form {
public:
    F_input10();
    ui::Label L_title{*this, "L_title", "選擇指令"};
    ui::Label Label1{*this, "Label1", "請按Enter選定"};
    ui::ListBox List1{*this, "List1"};
    ui::CommandButton C_exit{*this, "C_exit", "X"};

protected:
    void Form_Load() override;

private:
    void List1_KeyPress(int& key_ascii);
    void C_exit_Click();
};

}  // namespace radar::dialogs
