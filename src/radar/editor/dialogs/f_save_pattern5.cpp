#include "radar/editor/dialogs/f_save_pattern5.h"

namespace radar::dialogs {

F_save_pattern5::F_save_pattern5()
    : ProgramFileDialog("F_save_pattern5", {"開啟檔案", "*.txt", "文字文件 (*.txt)", Overwrite::never, false}) {}

}  // namespace radar::dialogs
