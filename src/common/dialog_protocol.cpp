#include "common/dialog_protocol.h"

namespace common {

DialogVars& dialog_vars() {
    static DialogVars vars;
    return vars;
}

}  // namespace common
