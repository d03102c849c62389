#include "strategy/program/render.h"

namespace strategy {

// The display texts of codes 140 to 199 are not in place yet: every code shows "".
std::string render_tok_140_199(std::string&, const VarNames&)
{
    return {};
}

}  // namespace strategy
