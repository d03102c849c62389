#pragma once
// F_save_pattern4 "儲存檔案": names a text file (.txt) of the data folder to
// write (program_file_dialog.h).

#include "radar/editor/dialogs/radar_program_file_dialog.h"

namespace radar::dialogs {

class F_save_pattern4 : public ProgramFileDialog {
public:
    F_save_pattern4();
};

}  // namespace radar::dialogs
