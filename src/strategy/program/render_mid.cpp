#include "strategy/program/render.h"

namespace strategy {

// The display texts of this code range are not in place yet: every code shows "".
std::string render_tok_mid(std::string&, const VarNames&)
{
    return {};
}

}  // namespace strategy
