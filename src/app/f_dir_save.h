#pragma once
// The parameter-file chooser: names the ".tec" file the indicator settings
// are saved to (file_dlg_open 0, with an overwrite question) or picks the one
// they are loaded from (-1), in any drive and folder. The answer is
// file_dlg_path (the caller empties it first; closing the window leaves it
// empty). The path rule is app::tec_file_path.

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace app {

class F_dir_save : public ui::Form {
public:
    F_dir_save();

    ui::DriveList Drive1{*this, "Drive1", {120, 120, 3015, 315}};
    ui::FolderList Dir1{*this, "Dir1", {120, 480, 3015, 2580}};
    ui::FileList File1{*this, "File1", {3240, 120, 2535, 2940}};
    ui::TextBox Text2{*this, "Text2", {3240, 3180, 2535, 300}};
    ui::TextBox Text1{*this, "Text1", {120, 3180, 3015, 300}};
    ui::CommandButton Command1{*this, "Command1", "確定", {4680, 3600, 1095, 375}};

protected:
    void Form_Load() override;

private:
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void Command1_Click();
    bool reverting_ = false;
};

}  // namespace app
