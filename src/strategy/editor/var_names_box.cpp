#include "strategy/editor/var_names_box.h"

#include "ui/dialogs.h"

namespace strategy {

bool T_var_LostFocus(ProgramState& s, int i, ui::TextBox& T_var, const VarBoxHooks& hooks) {
    const RenameOutcome r = rename_scalar(s.names, i, T_var.text());
    if (r.kind == RenameOutcome::refused) {
        ui::message_box(r.message, ui::Buttons::ok, ui::Icon::none, "錯誤");
        T_var.set_focus();
        return true;
    }
    if (r.kind == RenameOutcome::emptied) {
        ui::message_box(r.message, ui::Buttons::ok, ui::Icon::none, "錯誤");
        T_var.set_text(s.names.scalar[i]);
        hooks.show_palette_caption(scalar_palette_code(i));
        return false;
    }
    hooks.show_palette_caption(scalar_palette_code(i));
    if (ui::message_box("是否重新整理程式?", ui::Buttons::yes_no, ui::Icon::question, "注意") == ui::Button::yes)
        hooks.refresh_program();
    hooks.focus_program_area();
    return false;
}

}  // namespace strategy
