#include "radar/editor/dialogs/f_save_pattern4.h"

namespace radar::dialogs {

F_save_pattern4::F_save_pattern4()
    : ProgramFileDialog("F_save_pattern4", {"儲存檔案", "*.txt", "文字文件 (*.txt)", Overwrite::always, false}) {}

}  // namespace radar::dialogs
