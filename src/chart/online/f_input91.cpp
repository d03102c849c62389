#include "chart/online/f_input91.h"

#include "common/dialog_protocol.h"

namespace chart {

F_input91::F_input91() : ui::Form("F_input91") {
    set_caption("報價主機選擇");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(3600, 2400);
    center_on_screen();
    Label1.set_alignment(ui::Align::center);
    C_ok.set_default(true);
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { C_cancle_Click(); };
}

void F_input91::Form_Load() {
    auto& dv = common::dialog_vars();
    dv.dlg_result.clear();
    Opt1[0].set_value(true);
    Opt1[3].set_value(true);
    const bool minutes = dv.dlg_extra[1] != "N";
    Opt1[2].set_enabled(minutes);
    Opt1[3].set_enabled(minutes);
}

void F_input91::C_ok_Click() {
    auto& dv = common::dialog_vars();
    dv.dlg_result = Opt1[0].value() ? "1" : "2";
    dv.dlg_result2 = Opt1[2].value() ? "1" : "2";
    unload();
}

void F_input91::C_cancle_Click() { unload(); }

}  // namespace chart
