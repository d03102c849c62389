#include "strategy/editor/dialogs/info_dialogs.h"

#include "common/dialog_protocol.h"
#include "strategy/editor/dialogs/param_dialog.h"

namespace strategy::dialogs {

namespace {

constexpr std::size_t kNumericNames = 26;
constexpr const char* kLiteralMark = "U@U";
constexpr const char* kVariableMark = "&";

}  // namespace

void InfoDialog::load_info_names() {
    spec_count_ = choice_entries(common::dialog_vars().dlg_spec).size();
    load_names();
}

bool InfoDialog::is_variable_name(const std::string& text) const {
    const int i = find_entry(names(), text);
    return i >= 0 && static_cast<std::size_t>(i) < spec_count_;
}

F_input63::F_input63() : InfoDialog("F_input63", 7) {
    L_title.set_caption("顯示橫排資訊");
    style_captions({&Label1, &Label2, &Label3, &Label4, &Label6, &Label7, &Chk_last});
    style_notes({&Label5});
    C_color.on_click = [this] { pick_button_colour(C_color); };
    dlg_enter_esc(Cb1);
    set_tab_order({&Cb1, &Cb2, &Cb7, &Cb8, &T_par_name, &C_color, &Chk_last, &C_ok, &C_cancle});
}

void F_input63::dlg_form_load() {
    load_info_names();
    fill_panes(Cb7);
    for (int n = 0; n <= 3; ++n) Cb8.add_item(std::to_string(n));
    Cb8.set_list_index(0);
    T_par_name.set_text("數值");
    // The X position lists the numeric variables and the custom names only.
    for (std::size_t i = 0; i < names().size(); ++i)
        if (i < kNumericNames || i >= spec_count()) Cb1.add_item(names()[i]);
    Cb1.set_text("100");
    fill_names(Cb2, "");
    C_color.set_back_color(ui::colors::white);
    Chk_last.set_value(1);
    common::dialog_vars().dlg_result.clear();
}

void F_input63::dlg_ok() {
    const std::string info = is_name(Cb2.text()) ? Cb2.text() : kLiteralMark + Cb2.text();
    if (!all_pass({entry_check(Cb1, "X軸必須是數字!!"), free_text_check(T_par_name.text()), free_text_check(info)}))
        return;
    auto& d = common::dialog_vars();
    d.dlg_result = first_char(Cb7.text());
    d.dlg_result2 = flag_of(Chk_last);
    dlg_param(1) = d.dlg_result;
    dlg_param(2) = Cb8.text();
    dlg_param(3) = T_par_name.text();
    dlg_param(4) = Cb1.text();
    dlg_param(5) = info;
    dlg_param(6) = colour_answer(C_color);
    unload();
}

F_input72::F_input72() : InfoDialog("F_input72", 1) {
    style_captions({&Label1});
    dlg_enter_esc(Cb1);
}

void F_input72::dlg_form_load() {
    L_title.set_caption(common::dialog_vars().dlg_title);
    load_info_names();
    fill_names(Cb1, "0");
    common::dialog_vars().dlg_result.clear();
}

void F_input72::dlg_ok() {
    const std::string text = Cb1.text();
    if (!all_pass({free_text_check(text)})) return;
    common::dialog_vars().dlg_result = is_variable_name(text) ? kVariableMark + text : text;
    unload();
}

}  // namespace strategy::dialogs
