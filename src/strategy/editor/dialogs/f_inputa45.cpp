#include "strategy/editor/dialogs/f_inputa45.h"

#include "common/dialog_protocol.h"
#include "common/strings.h"

namespace strategy::dialogs {

namespace {

// The four rows as the indicator dialog reads them: a default of two digits
// and a name of six characters each.
constexpr const char* kRows = "10均線1   20均線2   00均線3   00均線4   ";

}  // namespace

F_inputA45::F_inputA45() : F_inputA7("F_inputA45", 3900) { Chk1.move(1440, 3000, 1800, 300); }

void F_inputA45::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    const std::string spec = d.dlg_spec;
    const int ema_opt = d.dlg_ema_opt;
    d.dlg_spec = (spec.empty() ? std::string("a") : common::left_chars(spec, 1)) + kRows;
    d.dlg_ema_opt = 0;
    F_inputA7::dlg_form_load();
    d.dlg_spec = spec;
    d.dlg_ema_opt = ema_opt;
    for (int k = 0; k < kParamRows; ++k) L_name(k).set_enabled(false);
    Chk1.set_visible(true);
    Chk1.set_value(0);
}

void F_inputA45::dlg_cancel() {
    common::DialogVars& d = common::dialog_vars();
    for (std::size_t k = 0; k < kParamRows; ++k) d.dlg_params[k] = "0";
    d.dlg_params[4].clear();
    unload();
}

}  // namespace strategy::dialogs
