#pragma once
// The frame of the two program-file dialogs of the strategy editor (open,
// F_save_patternA3; save as, F_save_patternA5), captioned "檔案管理": the
// name box Text1, the list File1 of the ".oda" files of the data folder,
// Text2 naming the kind of file listed, and the buttons 確定, 取消 and 刪除.
// A click on a file copies its name into Text1; Enter in Text1 confirms; Esc
// closes the dialog as 取消 does, whichever control has the focus.
//
// A chosen file is always a file of the data folder: a name that holds a
// folder part or a character a file name cannot hold is refused with a
// message, and the answer is the file's path in the data folder (prg_dlg_path,
// the path the editor reads and writes) and its name (prg_dlg_name).
//
// 刪除 deletes the ".oda" file named in Text1 after a question; a name that is
// not a plain ".oda" file name, a missing file or one that cannot be removed
// changes nothing. The dialog stays open and the list is read again.

#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

// The typed text up to its first blank or "." ("a b.oda" gives "a").
std::string program_name_stem(std::string_view text);
// True when the text can stand as a file name of the data folder: no folder
// separators, drive colons or the characters * ? " < > |.
bool is_plain_file_name(std::string_view name);
// True when the name ends in ".oda" (in any case).
bool has_oda_extension(std::string_view name);

inline constexpr const char* kFileNameRefused = "檔名不可含有 \\ / : * ? \" < > | 等字元!!";

class ProgramFileDialog : public ui::Form {
public:
    ui::TextBox Text1{*this, "Text1", {120, 120, 3480, 315}};
    ui::FileList File1{*this, "File1", {120, 540, 3480, 2415}};
    ui::TextBox Text2{*this, "Text2", {120, 3060, 3480, 315}};
    ui::CommandButton Command1{*this, "Command1", "確定", {3780, 120, 1035, 375}};
    ui::CommandButton Command2{*this, "Command2", "取消", {3780, 600, 1035, 375}};
    ui::CommandButton C_kill{*this, "C_kill", "刪除", {3780, 2580, 1035, 375}};

    void File1_Click();
    void Command2_Click() { unload(); }
    void C_kill_Click();
    virtual void Command1_Click() = 0;

protected:
    // `top` moves the frame's controls down (room for a title row above them).
    ProgramFileDialog(const std::string& name, double top);

    // Lists the data folder and shows prg_dlg_path in Text1.
    void Form_Load() override;
    void Form_KeyPress(int& key_ascii) override;
    // The native path of a file of the data folder.
    static std::string data_folder_path(const std::string& file_name);
};

}  // namespace strategy::dialogs
