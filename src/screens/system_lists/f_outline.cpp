#include "screens/system_lists/f_outline.h"

#include "chart/chart_access.h"

namespace screens::system_lists {

F_outline::F_outline() : ui::Form("F_outline") {
    set_caption("多空單出場線");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(3120, 1800);
    C_ok.on_click = [this] { C_ok_Click(); };
    C_cancle.on_click = [this] { unload(); };
}

void F_outline::Form_Load() {
    chart::reset_outline_choice();
    Option1.set_value(true);
    center_on_screen();
}

void F_outline::C_ok_Click() {
    chart::confirm_outline_choice(Option1.value() ? 1 : -1);
    unload();
}

}  // namespace screens::system_lists
