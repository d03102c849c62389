#include "app/f_debug.h"

#include <string>

namespace app {

F_debug::F_debug() : ui::Form("F_debug") {
    set_caption("Debug");
    set_border_style(ui::BorderStyle::fixed_tool);
    set_client_size(2850, 4995);
    set_back_color(ui::colors::black);
    for (int i = 0; i < kLines; ++i) {
        L_txt[i] = std::make_unique<ui::Label>(*this, "L_txt(" + std::to_string(i) + ")", "",
                                               ui::Rect{120, 120.0 + 240.0 * i, 2595, 195});
        L_txt[i]->set_transparent(true);
        L_txt[i]->set_fore_color(ui::colors::white);
    }
}

void F_debug::Form_Load() {
    set_opacity(kOpacity);
    set_topmost(true);
}

}  // namespace app
