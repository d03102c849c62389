#include "chart/windows.h"

#include <memory>
#include <typeindex>
#include <typeinfo>

#include "chart/chart_state.h"
#include "chart/notes/f_000_ana.h"
#include "chart/online/f_input91.h"
#include "chart/osc/osc_panes.h"
#include "chart/shell/f_pan.h"
#include "ui/form.h"

namespace chart {

void register_windows() {
    register_sub_pane_engines();
    if (!ui::is_form_registered("f_pan")) ui::register_form<f_pan>("f_pan");
    if (!ui::is_form_registered("F_000_ana"))
        ui::register_form_factory("F_000_ana", typeid(F_000_ana),
                                  [] { return std::make_unique<F_000_ana>(chart_state(), chart_state()); });
    if (!ui::is_form_registered("F_input91")) ui::register_form<F_input91>("F_input91");
}

}  // namespace chart
