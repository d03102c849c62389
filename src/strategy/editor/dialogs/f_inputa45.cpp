#include "strategy/editor/dialogs/f_inputa45.h"

#include "common/dialog_protocol.h"
#include "common/strings.h"
#include "strategy/program/token.h"

namespace strategy::dialogs {

namespace {

constexpr double kFirstRowTop = 1320;
constexpr double kRowStep = 420;
constexpr const char* kDefaults[F_inputA45::kRows] = {"10", "20", "0", "0"};

}  // namespace

F_inputA45::F_inputA45() : ParamDialog("F_inputA45", 3360, 3900) {
    L_title.move(120, 120, 3120, 255);
    for (int k = 0; k < kRows; ++k) {
        const double top = kFirstRowTop + k * kRowStep;
        L_name.add(*this, "均線" + std::to_string(k + 1), ui::Rect{120, top + 60, 1200, 255}).set_enabled(false);
        Cb_par.add(*this, ui::Rect{1440, top, 1800, 300});
    }
    Chk1.move(1440, kFirstRowTop + kRows * kRowStep, 1800, 300);
    C_ok.move(480, 3360, 1035, 375);
    C_cancle.move(1845, 3360, 1035, 375);
    dlg_enter_esc(Cb2);
    set_tab_order({&Cb2, &Cb1, &Cb_par(0), &Cb_par(1), &Cb_par(2), &Cb_par(3), &C_ok, &C_cancle, &Chk1});
}

void F_inputA45::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    L_title.set_caption(d.dlg_title);
    for (const std::string& p : bar_position_entries(true)) Cb1.add_item(p);
    Cb1.set_list_index(0);
    for (int k = 0; k < kRows; ++k)
        for (const std::string& v : scalar_name_entries()) Cb_par(k).add_item(v);
    custom_names_ = custom_name_entries(d.dlg_result);
    if (custom_names_.size() > static_cast<std::size_t>(kMaxNames)) custom_names_.resize(kMaxNames);
    for (const std::string& name : custom_names_) {
        Cb1.add_item(name);
        for (int k = 0; k < kRows; ++k) Cb_par(k).add_item(name);
    }
    for (int k = 0; k < kRows; ++k) Cb_par(k).set_text(kDefaults[k]);

    const std::string kind = common::left_chars(d.dlg_spec, 1);
    const auto periods = period_entries(kind == "d" || kind == "m" ? kind : "a");
    for (const std::string& p : periods) Cb2.add_item(p);
    Cb2.set_list_index(find_entry(periods, "日"));
    Chk1.set_value(0);

    d.dlg_result.clear();
    d.dlg_result2.clear();
}

std::string F_inputA45::answered(const std::string& text) const {
    return find_entry(custom_names_, text) >= 0 ? text + "#" : text;
}

void F_inputA45::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = answered(Cb1.text());
    d.dlg_result2 = Cb2.text();
    for (int k = 0; k < kRows; ++k) d.dlg_params[static_cast<std::size_t>(k)] = answered(Cb_par(k).text());
    d.dlg_params[4] = Chk1.checked() ? "1" : "";
    unload();
}

void F_inputA45::dlg_cancel() {
    common::DialogVars& d = common::dialog_vars();
    for (std::size_t k = 0; k < kRows; ++k) d.dlg_params[k] = "0";
    d.dlg_params[4].clear();
    unload();
}

}  // namespace strategy::dialogs
