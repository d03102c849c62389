#include "strategy/editor/dialogs/f_inputa33.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

namespace {
constexpr int kStringVariables = 10;
}

F_inputA33::F_inputA33() : FileStatementDialog("F_inputA33", 1980, "1") {
    L_title.set_caption("尋找資料");
    Label2.set_caption("查詢第");
    Cb1.move(1200, 900, 1500, 300);
    set_tab_order({&T_path, &C_cancle, &Cb1, &C_ok, &Cb2});
}

void F_inputA33::dlg_form_load() {
    data_names_ = variable_choices(common::dialog_vars().dlg_title, "", kDataCapacity);
    for (const std::string& n : data_names_) Cb2.add_item(n);
    Cb2.set_text("A");
    FileStatementDialog::dlg_form_load();
}

void F_inputA33::dlg_ok() {
    if (refused(T_path.text()) || refused(Cb2.text()) ||
        !check_record_number(Cb1.text(), chosen_entry() >= 0, "查詢筆數必須是數字!!", "查詢筆數必須是正整數!!"))
        return;
    common::DialogVars& d = common::dialog_vars();
    const int found = find_entry(data_names_, Cb2.text());
    d.dlg_result = Cb1.text();
    d.dlg_result2 = T_path.text();
    d.dlg_extra[0] = (found >= 0 && found < kStringVariables ? "&" : "") + Cb2.text();
    unload();
}

}  // namespace strategy::dialogs
