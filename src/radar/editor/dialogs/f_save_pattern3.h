#pragma once
// F_save_pattern3 "檔案管理": names a screening program file (.rda) of the data
// folder to open or to save (program_file_dialog.h).

#include "radar/editor/dialogs/radar_program_file_dialog.h"

namespace radar::dialogs {

class F_save_pattern3 : public ProgramFileDialog {
public:
    F_save_pattern3();
};

}  // namespace radar::dialogs
