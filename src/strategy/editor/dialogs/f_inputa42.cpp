#include "strategy/editor/dialogs/f_inputa42.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_inputA42::F_inputA42() : DrawingDialog("F_inputA42", 8) {
    L_title.set_caption("柱狀線設定");
    style_captions({&Label1, &Label2, &Opt1, &Opt2, &Label3, &Label4, &Chk3, &Label5, &Label6});
    C_color.on_click = [this] { pick_button_colour(C_color); };
    wire_value_display(Chk3, Cb8, T_par_name);
    dlg_enter_esc(Cb1);
    set_tab_order({&Cb1, &Cb2, &Opt1, &Opt2, &C_color, &Cb7, &Chk3, &Cb8, &T_par_name, &C_ok, &C_cancle});
}

void F_inputA42::dlg_form_load() {
    load_names();
    fill_names(Cb1, "5500");
    fill_names(Cb2, "5500");
    Opt1.set_value(true);
    C_color.set_back_color(ui::colors::white);
    fill_panes(Cb7);
    reset_value_display(Chk3, Cb8, T_par_name);
    common::dialog_vars().dlg_result.clear();
}

void F_inputA42::dlg_ok() {
    if (!all_pass({entry_check(Cb1, "Y軸值1必須是數字!!"), entry_check(Cb2, "Y軸值2必須是數字!!"),
                   free_text_check(T_par_name.text())}))
        return;
    common::dialog_vars().dlg_result = Cb1.text();
    dlg_param(1) = Cb1.text();
    dlg_param(2) = Cb2.text();
    dlg_param(3) = Opt1.value() ? "1" : "0";
    dlg_param(4) = colour_answer(C_color);
    dlg_param(10) = first_char(Cb7.text());
    answer_value_display(Chk3, Cb8, T_par_name);
    unload();
}

}  // namespace strategy::dialogs
