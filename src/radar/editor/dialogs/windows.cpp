#include "radar/editor/dialogs/bar_dialogs.h"
#include "radar/editor/dialogs/command_chooser.h"
#include "radar/editor/dialogs/flow_dialogs.h"
#include "radar/editor/dialogs/price_dialogs.h"
#include "radar/editor/dialogs/radar_dialog.h"
#include "radar/editor/dialogs/range_sort_dialog.h"
#include "radar/editor/dialogs/value_dialogs.h"

namespace radar::dialogs {

// Registering again replaces any window registered under these names.
void register_radar_dialogs() {
    ui::register_form<F_input1>("F_input1");
    ui::register_form<F_input2>("F_input2");
    ui::register_form<F_input3>("F_input3");
    ui::register_form<F_input4>("F_input4");
    ui::register_form<F_input5>("F_input5");
    ui::register_form<F_input6>("F_input6");
    ui::register_form<F_input7>("F_input7");
    ui::register_form<F_input8>("F_input8");
    ui::register_form<F_input9>("F_input9");
    ui::register_form<F_input10>("F_input10");
    ui::register_form<F_input11>("F_input11");
    ui::register_form<F_input12>("F_input12");
    ui::register_form<F_input13>("F_input13");
    ui::register_form<F_input24>("F_input24");
    ui::register_form<F_input25>("F_input25");
    ui::register_form<F_input26>("F_input26");
    ui::register_form<F_input28>("F_input28");
}

}  // namespace radar::dialogs
