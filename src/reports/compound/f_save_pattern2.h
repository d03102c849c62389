#pragma once
// F_save_pattern2 "儲存樣式": names the pattern file to write. It lists the
// data folder's .flt files; a click copies a name into the name box. "確定"
// (or Enter in the name box) takes the name up to its first blank or ".",
// asks before replacing an existing file, and answers the full path in
// prg_dlg_path; "取消" leaves prg_dlg_path as the caller set it (empty).

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace reports::compound {

class F_save_pattern2 : public ui::Form {
public:
    F_save_pattern2();

    ui::TextBox Text1{*this, "Text1", {120, 120, 2415, 300}};
    ui::FileList File1{*this, "File1", {120, 480, 2415, 2610}};
    ui::TextBox Text2{*this, "Text2", {120, 3120, 2415, 300}};
    ui::CommandButton Command1{*this, "Command1", "確定", {2760, 120, 1455, 375}};
    ui::CommandButton Command2{*this, "Command2", "取消", {2760, 600, 1455, 375}};

protected:
    void Form_Load() override;

private:
    void Command1_Click();
};

}  // namespace reports::compound
