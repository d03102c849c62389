#include "strategy/editor/palette/token_builders.h"

#include "common/dialog_protocol.h"
#include "strategy/editor/palette/param_answers.h"
#include "strategy/program/program.h"
#include "strategy/program/token.h"

namespace strategy {

void TokenBuilders::build(int code) {
    if (code < 100) build_token_lo(code);
    else if (code < 200) build_token_mid(code);
    else build_token_hi(code);
}

bool TokenBuilders::line_is_full() const {
    // A full line takes no token: say so before asking for one.
    if (editor_.cur_tok_count < kMaxLineTokens) return false;
    palette::tell_error(too_many_tokens_message());
    return true;
}

void TokenBuilders::build_token_lo(int code) {
    if (line_is_full()) return;
    building_flag = -1;
    finish(build_lo_token(code, {s_.program, s_.names}));
}

void TokenBuilders::build_token_mid(int code) {
    if (line_is_full()) return;
    building_flag = -1;
    finish(build_mid_token(code, {s_.program, s_.names}));
}

void TokenBuilders::build_token_hi(int code) {
    if (code == kScratchListCode) {
        if (load_include_list) load_include_list(kScratchListName);
        return;
    }
    if (line_is_full()) return;
    building_flag = -1;
    common::dialog_vars().dlg_ema_opt = 0;
    finish(build_hi_token(code, {s_.program, s_.names}));
}

void TokenBuilders::finish(const BuilderResult& r) {
    if (r.cancel != -1) editor_.insert_token(r.token, r.display);
    building_flag = 0;
}

}  // namespace strategy
