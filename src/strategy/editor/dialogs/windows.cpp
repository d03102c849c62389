#include "strategy/editor/dialogs/windows.h"

#include "strategy/editor/dialogs/f_inputa1.h"
#include "strategy/editor/dialogs/f_inputa10.h"
#include "strategy/editor/dialogs/f_inputa2.h"
#include "strategy/editor/dialogs/f_inputa3.h"
#include "strategy/editor/dialogs/f_inputa4.h"
#include "strategy/editor/dialogs/f_inputa5.h"
#include "strategy/editor/dialogs/f_inputa7.h"
#include "strategy/editor/dialogs/f_inputa9.h"

namespace strategy::dialogs {

void register_parameter_dialogs() {
    ui::register_form<F_inputA1>("F_inputA1");
    ui::register_form<F_inputA2>("F_inputA2");
    ui::register_form<F_inputA3>("F_inputA3");
    ui::register_form<F_inputA4>("F_inputA4");
    ui::register_form<F_inputA5>("F_inputA5");
    ui::register_form<F_inputA7>("F_inputA7");
    ui::register_form<F_inputA9>("F_inputA9");
    ui::register_form<F_inputA10>("F_inputA10");
}

}  // namespace strategy::dialogs
