// Builder of codes 100..199: the blocks, files and math functions
// (build_block_token), the series functions, the range sort and the array
// load (build_series_token) and the array statements.

#include "common/dialog_protocol.h"
#include "strategy/editor/palette/token_builders.h"

namespace strategy {

BuilderResult build_mid_token(int code, const BuildContext& cx) {
    common::dialog_vars().dlg_ema_opt = 0;  // no builder of this range offers the EMA box
    if (is_array_code(code)) return build_array_token(code, cx);
    if (code >= 100 && code < 150) return build_block_token(code, cx);
    if (code >= 150 && code <= 190) return build_series_token(code, cx);
    return {{}, {}, -1};
}

}  // namespace strategy
