#include "strategy/editor/dialogs/f_inputa8.h"

#include "common/dialog_protocol.h"
#include "strategy/program/variables.h"

namespace strategy::dialogs {

namespace {
constexpr const char* kNames[F_inputA8::kParams] = {"K線數", "調整係數", "最大值"};
constexpr const char* kPresets[F_inputA8::kParams] = {"3", "0.02", "0.2"};
}  // namespace

F_inputA8::F_inputA8() : ParamDialog("F_inputA8", 3360, 2820) {
    L_title.move(120, 120, 3120, 255);
    L_title.set_font_bold(true);
    for (int k = 0; k < kParams; ++k) {
        const double top = 1320 + 420.0 * k;
        L_name.add(*this, kNames[k], ui::Rect{120, top + 60, 1200, 255});
        Cb_par.add(*this, ui::Rect{1440, top, 1800, 300});
    }
    C_ok.move(480, 2340, 1035, 375);
    C_cancle.move(1845, 2340, 1035, 375);
    dlg_enter_esc(Cb2);
}

void F_inputA8::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    L_title.set_caption(d.dlg_title);
    for (const std::string& p : bar_position_entries(true)) Cb1.add_item(p);
    for (int k = 0; k < kParams; ++k)
        for (int i = 0; i < kScalarCount; ++i) Cb_par(k).add_item(default_var_name(i));

    custom_names_ = custom_name_entries(d.dlg_result);
    if (custom_names_.size() > kNameCapacity) custom_names_.resize(kNameCapacity);
    for (const std::string& name : custom_names_) {
        Cb1.add_item(name);
        for (int k = 0; k < kParams; ++k) Cb_par(k).add_item(name);
    }
    Cb1.set_list_index(0);
    for (int k = 0; k < kParams; ++k) Cb_par(k).set_text(kPresets[k]);

    const std::vector<std::string> periods = period_entries(d.dlg_spec.substr(0, 1));
    for (const std::string& p : periods) Cb2.add_item(p);
    Cb2.set_list_index(find_entry(periods, "日"));
    d.dlg_result.clear();
    d.dlg_result2.clear();
}

std::string F_inputA8::answered(const std::string& text) const {
    return find_entry(custom_names_, text) >= 0 ? text + "#" : text;
}

void F_inputA8::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = answered(Cb1.text());
    d.dlg_result2 = Cb2.text();
    for (int k = 0; k < kParams; ++k) d.dlg_params[static_cast<std::size_t>(k)] = answered(Cb_par(k).text());
    unload();
}

void F_inputA8::dlg_cancel() {
    common::DialogVars& d = common::dialog_vars();
    for (int k = 0; k < kParams; ++k) d.dlg_params[static_cast<std::size_t>(k)].clear();
    unload();
}

}  // namespace strategy::dialogs
