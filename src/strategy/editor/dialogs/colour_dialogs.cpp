#include "strategy/editor/dialogs/colour_dialogs.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

F_input55::F_input55() : DrawingDialog("F_input55", 4) {
    L_title.set_visible(false);
    style_title(Label1);
    style_captions({&Label2, &Chk1, &Label3, &Label4});
    dlg_enter_esc(C_ok);
    for (int i : {0, 2, 3}) {
        ui::CommandButton& b = C_color.add(*this, "", field_place(i));
        const int index = C_color.size() - 1;
        b.on_click = [this, index] { C_color_Click(index); };
        dlg_enter_esc(b);
    }
    Chk1.on_click = [this] { Chk1_Click(); };
    set_tab_order({&C_ok, &C_cancle, &C_color(0), &Chk1, &C_color(1), &C_color(2)});
}

void F_input55::Chk1_Click() {
    C_color(1).set_enabled(Chk1.checked());
    Label3.set_enabled(Chk1.checked());
}

void F_input55::dlg_form_load() {
    C_color(0).set_back_color(ui::colors::red);
    C_color(1).set_back_color(ui::colors::red);
    C_color(2).set_back_color(ui::colors::white);
    Chk1.set_value(0);
    Chk1_Click();
    common::dialog_vars().dlg_result.clear();
}

void F_input55::dlg_ok() {
    common::dialog_vars().dlg_result = colour_answer(C_color(0));
    dlg_param(1) = flag_of(Chk1);
    dlg_param(2) = colour_answer(C_color(1));
    dlg_param(3) = colour_answer(C_color(2));
    unload();
}

F_input56::F_input56() : DrawingDialog("F_input56", 1) {
    L_title.set_visible(false);
    style_title(Label1);
    style_captions({&Label2});
    dlg_enter_esc(C_ok);
    dlg_enter_esc(C_color);
    C_color.on_click = [this] { pick_button_colour(C_color); };
    set_tab_order({&C_ok, &C_cancle, &C_color});
}

void F_input56::dlg_form_load() {
    C_color.set_back_color(ui::colors::red);
    common::dialog_vars().dlg_result.clear();
}

void F_input56::dlg_ok() {
    common::dialog_vars().dlg_result = colour_answer(C_color);
    unload();
}

}  // namespace strategy::dialogs
