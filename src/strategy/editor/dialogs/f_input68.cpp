#include "strategy/editor/dialogs/f_input68.h"

#include "common/dialog_protocol.h"
#include "strategy/program/token.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

namespace {

// Blanks would make two names look alike in the lists and the statements.
std::optional<std::string> name_problem(const std::string& name) {
    if (name.find(' ') != std::string::npos || name.find("　") != std::string::npos)
        return std::string("變數名稱請勿使用空白字元");
    return check_entry_text(name, EntryKind::name);
}

}  // namespace

F_input68::F_input68() : ParamDialog("F_input68", 3300, 1560) {
    L_title.move(240, 120, 2820, 255);
    L_title.set_caption("自訂變數");
    L_title.set_font_bold(true);
    C_ok.move(420, 1080, 1035, 375);
    C_cancle.move(1845, 1080, 1035, 375);
    dlg_enter_esc(Cb1);
}

void F_input68::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    for (const std::string& n : declared_names(d.dlg_spec)) Cb1.add_item(n);
    Cb1.set_text("變數1");
    d.dlg_result.clear();
}

void F_input68::dlg_ok() {
    const std::string name = Cb1.text();
    if (!name.empty())
        if (const auto m = name_problem(name)) {
            ui::message_box(*m);
            return;
        }
    common::dialog_vars().dlg_result = name;
    unload();
}

}  // namespace strategy::dialogs
