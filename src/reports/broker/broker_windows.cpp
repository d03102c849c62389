#include "reports/broker/broker_windows.h"

#include "reports/broker/f_big_mio.h"
#include "reports/broker/f_cept_arg.h"
#include "reports/broker/f_cept_dtl.h"
#include "reports/broker/f_day_mio.h"
#include "reports/broker/f_mio10buy.h"

namespace reports::broker {

namespace {
template <class T>
void register_once(const char* name) {
    if (!ui::is_form_registered(name)) ui::register_form<T>(name);
}
}  // namespace

void register_broker_windows() {
    register_once<F_big_mio>("F_big_mio");
    register_once<F_day_mio>("F_day_mio");
    register_once<F_mio10buy>("F_mio10buy");
    register_once<F_cept_arg>("F_cept_arg");
    register_once<F_cept_dtl>("F_cept_dtl");
}

}  // namespace reports::broker
