#include "strategy/platform/universe.h"

#include "common/numbers.h"
#include "common/strings.h"

namespace strategy::platform {

void Universe::clear() {
    universe_count = 0;
    for (std::string& c : universe_codes) c.clear();
    for (std::string& n : universe_names) n.clear();
    include_flags.fill(0);
}

int Universe::position_of(std::string_view code) const {
    const std::string wanted = common::trim(code);
    if (wanted.empty() || !common::is_numeric(wanted)) return 0;
    const double v = common::val(wanted);
    for (int p = 1; p <= universe_count; ++p) {
        const std::string& c = universe_codes[static_cast<std::size_t>(p)];
        if (!c.empty() && common::val(c) == v) return p;
    }
    return 0;
}

bool is_list_code(std::string_view text) {
    if (text.size() != 4) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace strategy::platform
