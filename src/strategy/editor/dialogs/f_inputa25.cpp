#include "strategy/editor/dialogs/f_inputa25.h"

#include "common/dialog_protocol.h"
#include "common/numbers.h"
#include "ui/dialogs.h"

namespace strategy::dialogs {

namespace {
constexpr double kBlockLimit = 250;
}

FieldRead read_block_size(std::string_view text) {
    if (common::is_numeric(text) && common::round_even(common::val(text)) >= kBlockLimit)
        return {{}, kPositionRangeMessage};
    return read_signed_position(text, kLowestWhole);
}

F_inputA25::F_inputA25() : ParamDialog("F_inputA25", 3000, 2400) {
    L_title.set_visible(false);
    Label3.set_font_bold(true);
    C_ok.move(300, 1860, 1035, 375);
    C_cancle.move(1665, 1860, 1035, 375);
    dlg_enter_esc(Cb2);
    set_tab_order({&Cb2, &Cb3, &Cb1, &C_ok, &C_cancle});
}

void F_inputA25::dlg_form_load() {
    for (const std::string& p : period_entries("a")) Cb1.add_item(p);
    Cb1.set_text("日");
    for (const std::string& v : scalar_name_entries()) {
        Cb2.add_item(v);
        Cb3.add_item(v);
    }
    Cb2.set_text("40");
    Cb3.set_text("12");
    common::DialogVars& d = common::dialog_vars();
    d.dlg_result.clear();
    d.dlg_result2.clear();
}

void F_inputA25::dlg_ok() {
    const FieldRead distance = read_block_size(Cb2.text());
    const FieldRead width = distance.ok() ? read_block_size(Cb3.text()) : FieldRead{};
    if (const std::string& m = distance.ok() ? width.message : distance.message; !m.empty()) {
        ui::message_box(m);
        return;
    }
    common::DialogVars& d = common::dialog_vars();
    d.dlg_extra[0] = Cb1.text();
    d.dlg_result = distance.answer;
    d.dlg_result2 = width.answer;
    unload();
}

}  // namespace strategy::dialogs
