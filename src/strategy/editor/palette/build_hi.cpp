// Builder of codes 200 and up: the variable buttons, the array statements,
// the statements 201..234 (build_statements.cpp) and 235..257
// (build_bar_signals.cpp), 258..280 and 327 (build_outputs.cpp); the later
// statements join here code by code.

#include "strategy/editor/palette/token_builders.h"
#include "strategy/program/token.h"

namespace strategy {

BuilderResult build_hi_token(int code, const BuildContext& cx) {
    // The string variables S1$..S10$ and the numeric variables Vm..Vz: the
    // code alone, shown by its button's caption.
    if (code >= 300)
        if (const auto caption = cx.names.caption(code)) return {code_text(code), *caption, 0};
    if (is_array_code(code)) return build_array_token(code, cx);
    if (code >= 201 && code <= 234) return build_statement_token(code, cx);
    if (code >= 235 && code <= 257) return build_bar_signal_token(code, cx);
    if (is_output_code(code)) return build_output_token(code, cx);
    // A code without a statement (281..299, 310, 311, past 327, and the
    // statements still to come) makes no token: an empty one would break the line.
    return {.cancel = -1};
}

}  // namespace strategy
