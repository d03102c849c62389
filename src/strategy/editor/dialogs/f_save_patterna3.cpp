#include "strategy/editor/dialogs/f_save_patterna3.h"

#include "common/dialog_protocol.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

F_save_patternA3::F_save_patternA3() : ProgramFileDialog("F_save_patternA3", 0) {}

void F_save_patternA3::Command1_Click() {
    const std::string text = Text1.text();
    if (program_name_stem(text).empty()) {
        Text1.set_focus();
        return;
    }
    const bool has_extension = text.find('.') != std::string::npos;
    if (!is_plain_file_name(text) || (has_extension && !has_oda_extension(text))) {
        ui::message_box(is_plain_file_name(text) ? "只能開啟 .oda 程式檔!!" : kFileNameRefused);
        Text1.set_focus();
        return;
    }
    common::DialogVars& d = common::dialog_vars();
    d.prg_dlg_name = text;
    d.prg_dlg_path = data_folder_path(text);
    unload();
}

}  // namespace strategy::dialogs
