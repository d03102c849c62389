#include "radar/editor/dialogs/bar_dialogs.h"
#include "radar/editor/dialogs/command_chooser.h"
#include "radar/editor/dialogs/flow_dialogs.h"
#include "radar/editor/dialogs/price_dialogs.h"
#include "radar/editor/dialogs/radar_dialog.h"
#include "radar/editor/dialogs/range_sort_dialog.h"
#include "radar/editor/dialogs/value_dialogs.h"
#include "radar/editor/dialogs/f_array_input.h"
#include "radar/editor/dialogs/f_input14.h"
#include "radar/editor/dialogs/f_input15.h"
#include "radar/editor/dialogs/f_input16.h"
#include "radar/editor/dialogs/f_input17.h"
#include "radar/editor/dialogs/f_input18.h"
#include "radar/editor/dialogs/f_input19.h"
#include "radar/editor/dialogs/f_input20.h"
#include "radar/editor/dialogs/f_input21.h"
#include "radar/editor/dialogs/f_input22.h"
#include "radar/editor/dialogs/f_input23.h"
#include "radar/editor/dialogs/f_save_pattern3.h"
#include "radar/editor/dialogs/f_save_pattern4.h"
#include "radar/editor/dialogs/f_save_pattern5.h"
#include "strategy/editor/dialogs/signal_mark_dialogs.h"
#include "radar/editor/dialogs/f_input73.h"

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
    ui::register_form<F_array_input>("F_array_input");
    ui::register_form<F_input73>("F_input73");
    ui::register_form<F_input14>("F_input14");
    ui::register_form<F_input15>("F_input15");
    ui::register_form<F_input16>("F_input16");
    ui::register_form<F_input17>("F_input17");
    ui::register_form<F_input18>("F_input18");
    ui::register_form<F_input19>("F_input19");
    ui::register_form<F_input20>("F_input20");
    ui::register_form<F_input21>("F_input21");
    ui::register_form<F_input22>("F_input22");
    ui::register_form<F_input23>("F_input23");
    ui::register_form<F_save_pattern3>("F_save_pattern3");
    ui::register_form<F_save_pattern4>("F_save_pattern4");
    ui::register_form<F_save_pattern5>("F_save_pattern5");
    // The Show statement's mark dialog is the strategy platform's radar variant.
    ui::register_form<strategy::dialogs::F_input27>("F_input27");
}

}  // namespace radar::dialogs
