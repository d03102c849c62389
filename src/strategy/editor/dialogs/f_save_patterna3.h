#pragma once
// F_save_patternA3: picks the strategy program (".oda") to open, from the
// data folder. The openers empty prg_dlg_path (and set prg_dlg_mode -1)
// before they show it.
//
// 確定 (also Enter in Text1): a text whose part before its first blank or "."
// is empty puts the focus back on Text1 and does nothing else; a name with a
// folder part or a file character that is not allowed, or with an extension
// other than ".oda", is refused with a message. Otherwise prg_dlg_name = the
// text and prg_dlg_path = that file of the data folder, and the dialog
// unloads. The file is not checked for existence: the opener reads it and
// completes a name without extension with ".oda". 取消 unloads, leaving
// prg_dlg_path as the opener set it.

#include "strategy/editor/dialogs/strategy_program_file_dialog.h"

namespace strategy::dialogs {

class F_save_patternA3 : public ProgramFileDialog {
public:
    F_save_patternA3();
    void Command1_Click() override;
};

}  // namespace strategy::dialogs
