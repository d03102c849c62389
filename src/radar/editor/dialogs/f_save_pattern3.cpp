#include "radar/editor/dialogs/f_save_pattern3.h"

namespace radar::dialogs {

F_save_pattern3::F_save_pattern3()
    : ProgramFileDialog("F_save_pattern3", {"檔案管理", "*.rda", "RDA (*.rda)", Overwrite::by_mode, true}) {}

}  // namespace radar::dialogs
