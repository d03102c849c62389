#include "portfolio/windows.h"

#include "portfolio/f_operation.h"
#include "ui/form.h"

namespace portfolio {

void register_windows() {
    if (!ui::is_form_registered("F_operation")) ui::register_form<F_operation>("F_operation");
}

}  // namespace portfolio
