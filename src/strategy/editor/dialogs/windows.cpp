#include "strategy/editor/dialogs/windows.h"

#include "strategy/editor/dialogs/f_input52.h"
#include "strategy/editor/dialogs/f_input62.h"
#include "strategy/editor/dialogs/f_inputa14.h"
#include "strategy/editor/dialogs/f_inputa15.h"
#include "strategy/editor/dialogs/f_inputa16.h"
#include "strategy/editor/dialogs/f_inputa17.h"
#include "strategy/editor/dialogs/f_inputa18.h"
#include "strategy/editor/dialogs/f_inputa19.h"
#include "strategy/editor/dialogs/f_inputa20.h"
#include "strategy/editor/dialogs/f_inputa21.h"
#include "strategy/editor/dialogs/f_inputa22.h"
#include "strategy/editor/dialogs/f_inputa23.h"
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
    ui::register_form<F_inputA14>("F_inputA14");
    ui::register_form<F_input52>("F_input52");
    ui::register_form<F_inputA20>("F_inputA20");
    ui::register_form<F_input62>("F_input62");
    ui::register_form<F_inputA15>("F_inputA15");
    ui::register_form<F_inputA16>("F_inputA16");
    ui::register_form<F_inputA17>("F_inputA17");
    ui::register_form<F_inputA18>("F_inputA18");
    ui::register_form<F_inputA19>("F_inputA19");
    ui::register_form<F_inputA23>("F_inputA23");
    ui::register_form<F_inputA21>("F_inputA21");
    ui::register_form<F_inputA22>("F_inputA22");
}

}  // namespace strategy::dialogs
