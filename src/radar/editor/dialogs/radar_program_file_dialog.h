#pragma once
// The radar's program-file dialogs: a name box (Text1), the files of the data
// folder that match the dialog's pattern (File1), the filter text (Text2) and
// 確定, 取消 and 刪除. They only choose a path, answered in prg_dlg_path (the
// caller empties it first and takes it still empty as cancelled):
//   F_save_pattern3  "檔案管理": a program (.rda) to open (prg_dlg_mode not 0)
//                    or to save (0, asks before overwriting); the box starts
//                    with prg_dlg_path; also answers prg_dlg_name (name.rda)
//   F_save_pattern4  "儲存檔案": a text file (.txt) to write, asks before
//                    overwriting
//   F_save_pattern5  "開啟檔案": a text file (.txt) to read
// 確定 takes the box's text up to its first blank or "." as the name (a
// typed extension is replaced); an empty name only returns the focus to the
// box; a name holding a path separator, a drive or another character file
// names cannot hold is refused, so every answer names a file of the data
// folder. Enter in the box is 確定.
// 刪除 deletes only a file that the list shows, named exactly as the box
// holds it, and only after the user says Yes to the question.

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace radar::dialogs {

class ProgramFileDialog : public ui::Form {
public:
    // Declared in the order the Tab key visits them.
    ui::TextBox Text1{*this, "Text1", {120, 120, 3000, 315}};
    ui::FileList File1{*this, "File1", {120, 540, 3000, 2400}};
    ui::CommandButton Command1{*this, "Command1", "確定", {3300, 120, 900, 360}};
    ui::CommandButton Command2{*this, "Command2", "取消", {3300, 600, 900, 360}};
    ui::TextBox Text2{*this, "Text2", {120, 3060, 3000, 315}};
    ui::CommandButton C_kill{*this, "C_kill", "刪除", {3300, 3015, 900, 360}};

    void File1_Click();
    void Text1_KeyPress(int& key_ascii);
    void Command1_Click();
    void Command2_Click();
    void C_kill_Click();

protected:
    // When the dialog asks before it answers the path of an existing file.
    enum class Overwrite { by_mode, always, never };
    struct Kind {
        const char* caption;
        const char* pattern;      // "*.rda"
        const char* filter_text;  // shown in Text2
        Overwrite overwrite;
        bool program;  // shows prg_dlg_path at load, answers prg_dlg_name
    };
    ProgramFileDialog(const std::string& name, const Kind& kind);
    void Form_Load() override;

private:
    Kind kind_;
    std::string extension() const;
};

}  // namespace radar::dialogs
