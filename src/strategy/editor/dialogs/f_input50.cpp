#include "strategy/editor/dialogs/f_input50.h"

#include "common/dialog_protocol.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

F_input50::F_input50() : ParamDialog("F_input50", 3240, 1680) {
    L_title.move(240, 120, 2760, 255);
    L_title.set_font_bold(true);
    C_ok.move(420, 1080, 1035, 375);
    C_cancle.move(1785, 1080, 1035, 375);
    dlg_enter_esc(Cb1);
}

void F_input50::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    entries_ = variable_choices(d.dlg_spec, d.dlg_result, kCapacity);
    for (const std::string& e : entries_) Cb1.add_item(e);
    Cb1.set_text("1");
    L_title.set_caption(d.dlg_title);
    if (d.dlg_title == "時間延遲設定") Label2.set_caption("時間");
    d.dlg_result.clear();
}

void F_input50::dlg_ok() {
    const auto answer = entry_or_whole_number(entries_, Cb1.text());
    if (!answer) {
        ui::message_box("資料輸入錯誤，請檢查確認!!");
        return;
    }
    common::dialog_vars().dlg_result = *answer;
    unload();
}

}  // namespace strategy::dialogs
