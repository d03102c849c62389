#include "strategy/program/render.h"

#include "strategy/program/token.h"

namespace strategy {

std::string render_token(std::string& token, const VarNames& names) {
    const int code = token_code(token);
    if (code < 0) return {};
    if (code < 100) return render_tok_lo(token, names);
    if (code < 200) return code < 140 ? render_tok_mid(token, names) : render_tok_mid_hi(token, names);
    return render_tok_hi(token, names);
}

}  // namespace strategy
