#pragma once
// F_save_pattern "儲存樣式": asks for the name of a desk style to save. The
// name is the typed text up to its first blank or "."; it must name a file in
// the data folder and nothing else. A name that is taken is overwritten only
// after a question. The answer goes back through common::dialog_vars():
// prg_dlg_path (the style file's path, Windows form) and save_dlg_ok "1";
// cancelling leaves both as they were.

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace settings {

class F_save_pattern : public ui::Form {
public:
    F_save_pattern();

    ui::TextBox Text1{*this, "Text1", {120, 120, 3000, 315}};
    ui::CommandButton Command1{*this, "Command1", "確定", {3240, 120, 900, 360}};
    ui::CommandButton Command2{*this, "Command2", "取消", {3240, 540, 900, 360}};
    ui::FileList File1{*this, "File1", {120, 540, 3000, 2400}};
    ui::TextBox Text2{*this, "Text2", {120, 3000, 3000, 315}};

    void File1_Click();
    void Command1_Click();
    void Command2_Click();
    void Text1_KeyPress(int& key_ascii);

protected:
    void Form_Load() override;
};

}  // namespace settings
