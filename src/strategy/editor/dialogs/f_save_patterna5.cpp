#include "strategy/editor/dialogs/f_save_patterna5.h"

#include "common/dialog_protocol.h"
#include "common/text_file.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

F_save_patternA5::F_save_patternA5() : ProgramFileDialog("F_save_patternA5", 480) {}

void F_save_patternA5::Form_Load() {
    ProgramFileDialog::Form_Load();
    T_title.set_text(kDefaultProgramTitle);
}

void F_save_patternA5::Command1_Click() {
    const std::string name = program_name_stem(Text1.text());
    if (name.empty()) {
        Text1.set_focus();
        return;
    }
    if (!is_plain_file_name(name)) {
        ui::message_box(kFileNameRefused);
        Text1.set_focus();
        return;
    }
    common::DialogVars& d = common::dialog_vars();
    const std::string path = data_folder_path(name + ".oda");
    if (d.prg_dlg_mode == 0 && common::file_exists(path) &&
        ui::message_box("檔案已存在，是否覆蓋?", ui::Buttons::yes_no, ui::Icon::question, "注意") != ui::Button::yes) {
        Text1.set_focus();
        return;
    }
    d.prg_dlg_name = name + ".oda";
    d.dlg_params[1] = T_title.text();
    d.prg_dlg_path = path;
    unload();
}

}  // namespace strategy::dialogs
