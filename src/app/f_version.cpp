#include "app/f_version.h"

namespace app {

F_version::F_version() : ui::Form("F_version") {
    set_caption("版本");
    set_border_style(ui::BorderStyle::fixed_dialog);
    set_client_size(5985, 4095);
    set_back_color(ui::RGB(16, 40, 88));
    Shape1.set_opaque(true);
    Shape1.set_back_color(ui::RGB(8, 20, 44));
    Shape1.set_border_style(ui::DrawStyle::transparent);
    Label1.set_transparent(true);
    Label1.set_fore_color(ui::colors::white);
    Label1.set_font_bold(true);
}

}  // namespace app
