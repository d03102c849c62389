#pragma once
// Display text of a token. render_token sends a token to the renderer of its
// code range: below 100 render_tok_lo, 100 to 139 render_tok_mid, 140 to 199
// render_tok_mid_hi, 200 and above render_tok_hi. A renderer may complete the
// caller's token (a bare Show token gets its default parameters). A code a
// renderer does not know, and a token whose first three characters are not
// digits, give "".
// Renderers never throw; they read variable names from `names`.

#include <string>

#include "strategy/program/variables.h"

namespace strategy {

std::string render_token(std::string& token, const VarNames& names);

std::string render_tok_lo(std::string& token, const VarNames& names);
std::string render_tok_mid(std::string& token, const VarNames& names);
std::string render_tok_hi(std::string& token, const VarNames& names);
std::string render_tok_mid_hi(std::string& token, const VarNames& names);  // 140 to 199

}  // namespace strategy
