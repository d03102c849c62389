#pragma once
// The name boxes T_var(0..25) of the numeric variables.

#include <functional>

#include "strategy/editor/program_state.h"
#include "ui/controls.h"

namespace strategy {

// What the window does after a name box lost the focus.
struct VarBoxHooks {
    // The variable's palette button takes the caption state.names gives for its code.
    std::function<void(int palette_code)> show_palette_caption;
    // Redraws the whole program (C_refresh_Click).
    std::function<void()> refresh_program;
    // Gives the focus to the program area P_prg.
    std::function<void()> focus_program_area;
};

// T_var_LostFocus for box i: an empty name is answered with "變數名稱不可
// 空白" and the default name comes back to the box and the button; a name
// with a character other than letters and digits is refused with its
// message and the box keeps the focus (true is returned); an accepted name
// goes to the button and the question "是否重新整理程式?" redraws the
// program on Yes. Otherwise the focus goes to the program area.
bool T_var_LostFocus(ProgramState& s, int i, ui::TextBox& T_var, const VarBoxHooks& hooks);

}  // namespace strategy
