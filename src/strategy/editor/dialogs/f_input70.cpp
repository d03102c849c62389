#include "strategy/editor/dialogs/f_input70.h"

#include "common/dialog_protocol.h"
#include "data/db/folders.h"
#include "platform/desktop.h"

namespace strategy::dialogs {

namespace {

// A plain file name: no folder part that could lead out of the wav folder.
bool is_plain_name(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name != "." && name != "..";
}

}  // namespace

F_input70::F_input70() : ParamDialog("F_input70", 4080, 3420) {
    Label5.set_font_bold(true);
    L_title.set_visible(false);
    C_ok.move(600, 2880, 1035, 375);
    C_cancle.move(2400, 2880, 1035, 375);
    dlg_enter_esc(Text1);
    File1.on_click = [this] { Text1.set_text(File1.file_name()); };
    Command1.on_click = [this] {
        const std::string name = Text1.text();
        if (!db::folders().is_set() || !is_plain_name(name)) return;
        platform::desktop().play_wav(db::folders().wav_dir() / name);
    };
}

void F_input70::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    d.dlg_result2.clear();
    if (db::folders().is_set()) File1.set_path(db::folders().data_file("wav"));
    Text1.set_text("");
    Cb_tms.add_item("單次");
    Cb_tms.add_item("不限");
    Cb_tms.set_list_index(0);
}

void F_input70::dlg_ok() {
    if (!Text1.text().empty()) {
        common::DialogVars& d = common::dialog_vars();
        d.dlg_result = Text1.text();
        d.dlg_result2 = Cb_tms.text();
    }
    unload();
}

}  // namespace strategy::dialogs
