#pragma once
// F_save_patternA5: names the ".oda" file of the data folder a strategy
// program is saved as, and its title. Above the frame's controls: Label1
// "程式標題" and T_title, which starts as "ZQV程式交易策略平台 " (one blank
// at the end).
//
// 確定 (also Enter in Text1): the name is Text1's text up to its first blank
// or "." ("a b.x" gives "a"); an empty name puts the focus back on Text1; a
// name with a folder part or a file character that is not allowed is refused
// with a message. While prg_dlg_mode is 0 (no program opened yet in this
// run) an existing file asks "檔案已存在，是否覆蓋?" (Yes, No; title "注意"),
// and No keeps the dialog open. Answers: prg_dlg_name = name + ".oda",
// prg_dlg_path = that file of the data folder, dlg_params[1] = T_title's
// text as it stands. 取消 unloads without answering.

#include "strategy/editor/dialogs/strategy_program_file_dialog.h"

namespace strategy::dialogs {

inline constexpr const char* kDefaultProgramTitle = "ZQV程式交易策略平台 ";

class F_save_patternA5 : public ProgramFileDialog {
public:
    F_save_patternA5();
    void Command1_Click() override;

    ui::Label Label1{*this, "Label1", "程式標題", {120, 180, 1035, 255}};
    ui::TextBox T_title{*this, "T_title", {1215, 120, 3600, 315}};

protected:
    void Form_Load() override;
};

}  // namespace strategy::dialogs
