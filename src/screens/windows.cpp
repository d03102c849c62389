#include "screens/windows.h"

#include "screens/ai/f_ai.h"
#include "screens/ai/f_signal2.h"
#include "screens/ai/f_signal3.h"
#include "screens/hist_compare/f_hist_result.h"
#include "screens/intraday/f_detail.h"
#include "screens/intraday/f_fex_detail.h"
#include "screens/market/f_class.h"
#include "screens/market/f_daily_pan.h"
#include "screens/market/f_day_fex.h"
#include "screens/market/f_day_option.h"
#include "screens/market/f_final.h"
#include "screens/market/f_for_stock.h"
#include "ui/form.h"

namespace screens {

namespace {
template <typename T>
void add(const char* name) {
    if (!ui::is_form_registered(name)) ui::register_form<T>(name);
}
}  // namespace

void register_windows() {
    add<ai::F_ai>("F_ai");
    add<ai::F_ai2>("F_ai2");
    add<ai::F_signal2>("F_signal2");
    add<ai::F_signal3>("F_signal3");
    hist::register_hist_result();
    add<intraday::F_detail>("F_detail");
    add<intraday::F_fex_detail>("F_fex_detail");
    add<market::F_final>("F_final");
    add<market::F_daily_pan>("F_daily_pan");
    add<market::F_class1>("F_class1");
    add<market::F_class2>("F_class2");
    add<market::F_for_stock>("F_for_stock");
    add<market::F_day_option>("F_day_option");
    add<market::F_day_fex>("F_day_fex");
}

}  // namespace screens
