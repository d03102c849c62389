#pragma once
// F_inputA10: the statement chooser of the program editor's letter keys.
// The list shows the statements of the key in dlg_list_key ("A", "E", ",",
// ...; chooser_items), the first selected; any other key shows an empty list.
//
// Enter in the list answers the selected statement's text in dlg_pick; Esc
// and the button "X" (C_exit) answer dlg_pick empty. There is no other way
// to choose.

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_inputA10 : public ui::Form {
public:
    F_inputA10();

    ui::Label L_title{*this, "L_title", "選擇指令", {120, 120, 1800, 255}};
    ui::CommandButton C_exit{*this, "C_exit", "X", {2160, 60, 375, 315}};
    ui::ListBox List1{*this, "List1", {120, 420, 2415, 3000}};
    ui::Label Label1{*this, "Label1", "請按Enter選定", {120, 3540, 2415, 255}};

protected:
    void Form_Load() override;

private:
    void List1_KeyPress(int& key_ascii);
    void C_exit_Click();
};

}  // namespace strategy::dialogs
