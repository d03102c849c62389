#pragma once
// Registers the broker list windows (F_big_mio, F_day_mio, F_mio10buy) and
// the group windows (F_cept_arg, F_cept_dtl) by name. Safe to call more
// than once.

namespace reports::broker {

void register_broker_windows();

}  // namespace reports::broker
