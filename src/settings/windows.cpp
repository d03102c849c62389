#include "settings/windows.h"

#include "settings/indicators/f_tec_setup.h"
#include "ui/form.h"

namespace settings {

void register_windows() {
    if (!ui::is_form_registered("F_tec_setup")) ui::register_form<F_tec_setup>("F_tec_setup");
}

}  // namespace settings
