#include "radar/editor/dialogs/bar_dialogs.h"
#include "radar/editor/dialogs/command_chooser.h"
#include "radar/editor/dialogs/flow_dialogs.h"
#include "radar/editor/dialogs/price_dialogs.h"
#include "radar/editor/dialogs/radar_dialog.h"
#include "radar/editor/dialogs/range_sort_dialog.h"
#include "radar/editor/dialogs/value_dialogs.h"

namespace radar::dialogs {

namespace {

template <class T>
void register_once(const char* name) {
    if (!ui::is_form_registered(name)) ui::register_form<T>(name);
}

}  // namespace

void register_radar_dialogs() {
    register_once<F_input1>("F_input1");
    register_once<F_input2>("F_input2");
    register_once<F_input3>("F_input3");
    register_once<F_input4>("F_input4");
    register_once<F_input5>("F_input5");
    register_once<F_input6>("F_input6");
    register_once<F_input7>("F_input7");
    register_once<F_input8>("F_input8");
    register_once<F_input9>("F_input9");
    register_once<F_input10>("F_input10");
    register_once<F_input11>("F_input11");
    register_once<F_input12>("F_input12");
    register_once<F_input13>("F_input13");
    register_once<F_input24>("F_input24");
    register_once<F_input25>("F_input25");
    register_once<F_input26>("F_input26");
    register_once<F_input28>("F_input28");
}

}  // namespace radar::dialogs
