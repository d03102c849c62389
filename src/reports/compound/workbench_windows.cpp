#include "reports/compound/workbench_windows.h"

#include "reports/backtest/f_check_after.h"
#include "reports/compound/f_multi_sel.h"
#include "reports/compound/f_save_pattern2.h"
#include "reports/cross_filter/f_cross_filter.h"

namespace reports {

namespace {
template <typename T>
void add(const char* name) {
    if (!ui::is_form_registered(name)) ui::register_form<T>(name);
}
}  // namespace

void register_workbench_windows() {
    add<compound::F_multi_sel>("F_multi_sel");
    add<compound::F_save_pattern2>("F_save_pattern2");
    add<cross_filter::F_cross_filter>("F_cross_filter");
    add<backtest::F_check_after>("F_check_after");
}

}  // namespace reports
