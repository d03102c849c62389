#include "strategy/editor/dialogs/f_inputa1.h"

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/strings.h"

namespace strategy::dialogs {

namespace {
constexpr std::size_t kPresetChars = 2;
}

F_inputA1::F_inputA1() : ParamDialog("F_inputA1", 3600, 1440) {
    L_title.move(120, 120, 3360, 255);
    C_ok.move(600, 960, 1035, 375);
    C_cancle.move(1965, 960, 1035, 375);
    dlg_enter_esc(Text1);
}

void F_inputA1::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    L_title.set_caption(d.dlg_title);
    const std::string& preset = d.dlg_spec;
    if (common::char_count(preset) <= kPresetChars && common::is_numeric(preset)) {
        Text1.set_text(preset);
        Text1.set_sel(static_cast<int>(common::char_count(preset)), 0);
    }
    d.dlg_result.clear();
}

void F_inputA1::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = Text1.text();
    d.dlg_spec.clear();
    d.dlg_params[4] = "ok";
    unload();
}

void F_inputA1::dlg_cancel() {
    common::dialog_vars().dlg_params[4] = "cancle";
    unload();
}

}  // namespace strategy::dialogs
