#include "settings/windows.h"

#include "settings/desk/f_desk_setup.h"
#include "settings/desk/f_save_pattern.h"
#include "settings/desk/f_sel_paper.h"
#include "settings/indicators/f_tec_setup.h"
#include "settings/panels/f_info_setup.h"
#include "settings/panels/f_minuate.h"
#include "ui/form.h"

namespace settings {

void register_windows() {
    if (!ui::is_form_registered("F_tec_setup")) ui::register_form<F_tec_setup>("F_tec_setup");
    if (!ui::is_form_registered("F_desk_setup")) ui::register_form<F_desk_setup>("F_desk_setup");
    if (!ui::is_form_registered("F_save_pattern")) ui::register_form<F_save_pattern>("F_save_pattern");
    if (!ui::is_form_registered("F_sel_paper")) ui::register_form<F_sel_paper>("F_sel_paper");
    if (!ui::is_form_registered("F_info_setup")) ui::register_form<F_info_setup>("F_info_setup");
    if (!ui::is_form_registered("F_minuate")) ui::register_form<F_minuate>("F_minuate");
}

}  // namespace settings
