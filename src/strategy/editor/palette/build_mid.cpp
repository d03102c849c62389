// Builder of codes 100..199: the array statements so far; the other codes
// of the range make no token yet.

#include "strategy/editor/palette/token_builders.h"

namespace strategy {

BuilderResult build_mid_token(int code, const BuildContext& cx) {
    if (is_array_code(code)) return build_array_token(code, cx);
    return {{}, {}, -1};
}

}  // namespace strategy
