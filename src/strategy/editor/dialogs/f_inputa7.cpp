#include "strategy/editor/dialogs/f_inputa7.h"

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "common/strings.h"
#include "strategy/program/token.h"
#include "strategy/program/variables.h"

namespace strategy::dialogs {

namespace {

constexpr double kFirstRowTop = 1320;
constexpr double kRowStep = 420;
constexpr std::size_t kFieldChars = 8;
constexpr std::size_t kDefaultChars = 2;
constexpr std::size_t kSpecChars = 50;  // what the load keeps after the kind letter

}  // namespace

F_inputA7::F_inputA7() : F_inputA7("F_inputA7", 3600) {}

F_inputA7::F_inputA7(const std::string& name, double client_height) : ParamDialog(name, 3360, client_height) {
    L_title.move(120, 120, 3120, 255);
    for (int k = 0; k < kParamRows; ++k) {
        const double top = kFirstRowTop + k * kRowStep;
        L_name.add(*this, "", ui::Rect{120, top + 60, 1200, 255});
        Cb_par.add(*this, ui::Rect{1440, top, 1800, 300});
    }
    Chk1.move(1440, kFirstRowTop + 3 * kRowStep, 1800, 300);
    C_ok.move(480, client_height - 540, 1035, 375);
    C_cancle.move(1845, client_height - 540, 1035, 375);
    dlg_enter_esc(Cb2);
    set_tab_order({&Cb2, &Cb1, &Cb_par(0), &Cb_par(1), &Cb_par(2), &Cb_par(3), &C_ok, &C_cancle, &Chk1});
}

void F_inputA7::dlg_form_load() {
    common::DialogVars& d = common::dialog_vars();
    L_title.set_caption(d.dlg_title);

    for (const std::string& p : bar_position_entries(true)) Cb1.add_item(p);
    Cb1.set_list_index(0);
    for (int k = 0; k < kParamRows; ++k)
        for (int i = 0; i < kScalarCount; ++i) Cb_par(k).add_item(default_var_name(i));

    custom_names_ = custom_name_entries(d.dlg_result);
    if (custom_names_.size() > static_cast<std::size_t>(kMaxNames)) custom_names_.resize(kMaxNames);
    for (const std::string& name : custom_names_) {
        Cb1.add_item(name);
        for (int k = 0; k < kParamRows; ++k) Cb_par(k).add_item(name);
    }

    const std::string kind = common::left_chars(d.dlg_spec, 1);
    const auto periods = period_entries(kind == "d" || kind == "m" ? kind : "a");
    for (const std::string& p : periods) Cb2.add_item(p);
    Cb2.set_list_index(find_entry(periods, "日"));

    d.dlg_spec = common::mid_chars(d.dlg_spec, 2, kSpecChars);
    const std::size_t chars = common::char_count(d.dlg_spec);
    described_rows_ = 0;
    for (int k = 0; k < kParamRows; ++k) {
        const std::size_t at = 1 + k * kFieldChars;
        const bool described = at <= chars;
        if (described) described_rows_ = k + 1;
        L_name(k).set_enabled(described);
        Cb_par(k).set_enabled(described);
        if (!described) continue;
        const std::string field = common::mid_chars(d.dlg_spec, at, kFieldChars);
        L_name(k).set_caption(common::trim(common::mid_chars(field, kDefaultChars + 1)));
        Cb_par(k).set_text(std::to_string(common::clng(common::val(common::left_chars(field, kDefaultChars)))));
    }

    const bool ema = d.dlg_ema_opt == -1;
    Cb_par(3).set_visible(!ema);
    Chk1.set_visible(ema);

    d.dlg_result.clear();
    d.dlg_result2.clear();
}

std::string F_inputA7::answered(const std::string& text) const {
    return find_entry(custom_names_, text) >= 0 ? text + "#" : text;
}

void F_inputA7::dlg_ok() {
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result = answered(Cb1.text());
    d.dlg_result2 = Cb2.text();
    for (int k = 0; k < kParamRows; ++k)
        d.dlg_params[static_cast<std::size_t>(k)] = k < described_rows_ ? answered(Cb_par(k).text()) : "";
    d.dlg_params[4] = Chk1.checked() ? "1" : "";
    unload();
}

void F_inputA7::dlg_cancel() {
    common::DialogVars& d = common::dialog_vars();
    for (std::size_t k = 0; k <= 4; ++k) d.dlg_params[k].clear();
    unload();
}

}  // namespace strategy::dialogs
