#include "radar/terms.h"

namespace radar {

// The indicator, bar-shape, range, swing, market and array terms have no
// computation yet: each gives 0, as a code without one does.
float eval_indicator_term(RunState& state, int code, const std::string& token) {
    (void)state;
    (void)code;
    (void)token;
    return 0;
}

}  // namespace radar
