#pragma once
// F_save_pattern5 "開啟檔案": names a text file (.txt) of the data folder to
// read (program_file_dialog.h).

#include "radar/editor/dialogs/radar_program_file_dialog.h"

namespace radar::dialogs {

class F_save_pattern5 : public ProgramFileDialog {
public:
    F_save_pattern5();
};

}  // namespace radar::dialogs
