#include "radar/editor/dialogs/f_input73.h"

namespace radar::dialogs {

namespace {

constexpr const char* kDefaults[ParameterDialog::kRows] = {"10", "20", "0", "0"};
constexpr std::size_t kEmaSlot = 5;

}  // namespace

F_input73::F_input73() : ParameterDialog("F_input73", kRows) {
    style_label(Chk_ema);
    style_label(Label5);
    Chk_ema.move(kLabelLeft, row_top(2 + kRows), 900, kRowHeight);
    Label5.move(kLabelLeft + 960, row_top(2 + kRows), kDialogWidth - 2 * kLabelLeft - 960, kRowHeight);
}

void F_input73::dlg_form_load() {
    const std::string spec = dv().dlg_spec;
    L_title.set_caption(dv().dlg_title);
    load_lists(spec.empty() ? ' ' : spec[0]);
    for (int k = 0; k < kRows; ++k) {
        set_row(k, "均線" + std::to_string(k + 1), kDefaults[k]);
        L_name[k]->set_enabled(false);
    }
    Chk_ema.set_value(0);
    dv().dlg_result.clear();
    dv().dlg_result2.clear();
}

void F_input73::C_ok_Click() {
    write_answers();
    dv().dlg_params[kEmaSlot] = Chk_ema.checked() ? "1" : "0";
    unload();
}

}  // namespace radar::dialogs
