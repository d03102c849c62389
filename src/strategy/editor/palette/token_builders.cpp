#include "strategy/editor/palette/token_builders.h"

#include "strategy/editor/palette/param_answers.h"
#include "strategy/program/program.h"
#include "strategy/program/token.h"

namespace strategy {

void TokenBuilders::build(int code) {
    if (code < 100) build_token_lo(code);
    else if (code < 200) build_token_mid(code);
    else build_token_hi(code);
}

void TokenBuilders::build_token_lo(int code) {
    // A full line takes no token: say so before asking for one.
    if (editor_.cur_tok_count >= kMaxLineTokens) {
        palette::tell_error(too_many_tokens_message());
        return;
    }
    building_flag = -1;
    finish(build_lo_token(code, {s_.program, s_.names}));
}

void TokenBuilders::build_token_mid(int) {}

void TokenBuilders::build_token_hi(int) {}

void TokenBuilders::finish(const BuilderResult& r) {
    if (r.cancel != -1) editor_.insert_token(r.token, r.display);
    building_flag = 0;
}

}  // namespace strategy
