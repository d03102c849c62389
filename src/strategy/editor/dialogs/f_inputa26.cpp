#include "strategy/editor/dialogs/f_inputa26.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

namespace {
constexpr const char* kFigures[] = {"月營收", "月營收_年累計", "月營收_上月比較%", "月營收_去年同月比較%",
                                    "月營收_年累計比較%"};
}

F_inputA26::F_inputA26() : ParamDialog("F_inputA26", 4200, 1560) {
    L_title.set_visible(false);
    Label1.set_font_bold(true);
    C_ok.move(780, 1020, 1035, 375);
    C_cancle.move(2385, 1020, 1035, 375);
    dlg_enter_esc(Cb1);
    set_tab_order({&Cb1, &Cb2, &C_ok, &C_cancle});
}

void F_inputA26::dlg_form_load() {
    for (const std::string& p : bar_position_entries(false)) Cb1.add_item(p);
    Cb1.set_text("前1");
    for (const char* f : kFigures) Cb2.add_item(f);
    Cb2.set_text(kFigures[0]);
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    d.dlg_result2.clear();
}

void F_inputA26::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = Cb1.text();
    d.dlg_result2 = Cb2.text();
    unload();
}

}  // namespace strategy::dialogs
