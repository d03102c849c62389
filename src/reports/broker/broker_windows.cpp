#include "reports/broker/broker_windows.h"

#include "reports/broker/f_big_mio.h"
#include "reports/broker/f_cept_arg.h"
#include "reports/broker/f_cept_dtl.h"
#include "reports/broker/f_class_trade.h"
#include "reports/broker/f_day_mio.h"
#include "reports/broker/f_mio10buy.h"
#include "reports/broker/f_mio_sn.h"
#include "reports/broker/f_trade1.h"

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
    register_once<F_mio_sn>("F_mio_sn");
    register_once<F_trade1>("F_trade1");
    register_once<F_class_trade>("F_class_trade");
}

}  // namespace reports::broker
