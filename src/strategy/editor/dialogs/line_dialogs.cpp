#include "strategy/editor/dialogs/line_dialogs.h"

#include "common/dialog_protocol.h"

namespace strategy::dialogs {

namespace {

constexpr const char* kX1Message = "點1 X軸必須是數字!!";
constexpr const char* kY1Message = "點1 Y軸必須是數字!!";
constexpr const char* kX2Message = "點2 X軸必須是數字!!";
constexpr const char* kY2Message = "點2 Y軸必須是數字!!";
constexpr const char* kYMessage = "Y軸必須是數字!!";

common::DialogVars& dv() { return common::dialog_vars(); }

}  // namespace

F_inputA34::F_inputA34() : DrawingDialog("F_inputA34", 13) {
    L_title.set_caption("直線設定");
    style_captions({&Label1, &Label2, &Chk1, &Label3, &Label4, &Chk2, &Label5, &Label6, &Label7, &Label8, &Chk3,
                    &Label11, &Label12});
    style_notes({&Label9, &Label10});
    C_color.on_click = [this] { pick_button_colour(C_color); };
    wire_value_display(Chk3, Cb8, T_par_name);
    dlg_enter_esc(Cb1);
    set_tab_order(
        {&Cb1, &Cb2, &Chk1, &Cb3, &Cb4, &Chk2, &Cb5, &Cb6, &C_color, &Cb7, &Chk3, &Cb8, &T_par_name, &C_ok, &C_cancle});
}

void F_inputA34::dlg_form_load() {
    load_names();
    fill_names(Cb1, "0");
    fill_names(Cb2, "6000");
    fill_names(Cb3, "-1");
    fill_names(Cb4, "6000");
    reset_line(Cb5, Cb6, C_color, Cb7);
    reset_value_display(Chk3, Cb8, T_par_name);
    dv().dlg_result.clear();
}

void F_inputA34::dlg_ok() {
    if (!all_pass({entry_check(Cb1, kX1Message), entry_check(Cb2, kY1Message), entry_check(Cb3, kX2Message),
                   entry_check(Cb4, kY2Message), free_text_check(T_par_name.text())}))
        return;
    dv().dlg_result = Cb1.text();
    dlg_param(1) = Cb1.text();
    dlg_param(2) = Cb2.text();
    dlg_param(3) = flag_of(Chk1);
    dlg_param(4) = Cb3.text();
    dlg_param(5) = Cb4.text();
    dlg_param(6) = flag_of(Chk2);
    dlg_param(7) = Cb5.text();
    dlg_param(8) = first_char(Cb6.text());
    dlg_param(9) = colour_answer(C_color);
    dlg_param(10) = first_char(Cb7.text());
    answer_value_display(Chk3, Cb8, T_par_name);
    unload();
}

F_inputA35::F_inputA35() : DrawingDialog("F_inputA35", 9) {
    L_title.set_caption("矩形設定");
    style_captions({&Label1, &Label2, &Label3, &Label4, &Chk1, &Label5, &Label6, &Label7, &Label8});
    style_notes({&Label9, &Label10});
    C_color.on_click = [this] { pick_button_colour(C_color); };
    dlg_enter_esc(Cb1);
    set_tab_order({&Cb1, &Cb2, &Cb3, &Cb4, &Chk1, &Cb5, &Cb6, &C_color, &Cb7, &C_ok, &C_cancle});
}

void F_inputA35::dlg_form_load() {
    load_names();
    fill_names(Cb1, "0");
    fill_names(Cb2, "6000");
    fill_names(Cb3, "-1");
    fill_names(Cb4, "6000");
    reset_line(Cb5, Cb6, C_color, Cb7);
    dv().dlg_result.clear();
}

void F_inputA35::dlg_ok() {
    if (!all_pass({entry_check(Cb1, kX1Message), entry_check(Cb2, kY1Message), entry_check(Cb3, kX2Message),
                   entry_check(Cb4, kY2Message)}))
        return;
    dv().dlg_result = Cb1.text();
    dlg_param(1) = Cb1.text();
    dlg_param(2) = Cb2.text();
    dlg_param(3) = Cb3.text();
    dlg_param(4) = Cb4.text();
    dlg_param(5) = flag_of(Chk1);
    dlg_param(6) = Cb5.text();
    dlg_param(7) = first_char(Cb6.text());
    dlg_param(8) = colour_answer(C_color);
    dlg_param(10) = first_char(Cb7.text());
    unload();
}

F_inputA36::F_inputA36() : DrawingDialog("F_inputA36", 9) {
    L_title.set_caption("階梯線設定");
    style_captions({&Label1, &Label2, &Label5, &Label6, &Label7, &Label8, &Chk3, &Label11, &Label12});
    C_color.on_click = [this] { pick_button_colour(C_color); };
    wire_value_display(Chk3, Cb8, T_par_name);
    dlg_enter_esc(Cb1);
    set_tab_order({&Cb1, &Cb2, &Cb5, &Cb6, &C_color, &Cb7, &Chk3, &Cb8, &T_par_name, &C_ok, &C_cancle});
}

void F_inputA36::dlg_form_load() {
    load_names();
    fill_names(Cb1, "5500");
    fill_names(Cb2, "5500");
    reset_line(Cb5, Cb6, C_color, Cb7);
    reset_value_display(Chk3, Cb8, T_par_name);
    dv().dlg_result.clear();
}

void F_inputA36::dlg_ok() {
    if (!all_pass({entry_check(Cb1, kYMessage), entry_check(Cb2, kYMessage), free_text_check(T_par_name.text())}))
        return;
    dv().dlg_result = Cb1.text();
    dlg_param(1) = Cb1.text();
    dlg_param(2) = Cb2.text();
    dlg_param(3) = Cb5.text();
    dlg_param(4) = first_char(Cb6.text());
    dlg_param(5) = colour_answer(C_color);
    dlg_param(10) = first_char(Cb7.text());
    answer_value_display(Chk3, Cb8, T_par_name);
    unload();
}

}  // namespace strategy::dialogs
