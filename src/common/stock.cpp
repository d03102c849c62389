#include "common/stock.h"

#include "common/strings.h"

namespace common {

std::string stock_text(std::string_view code, std::string_view name) {
    std::string s(code);
    s += "  ";
    s += name;
    return s;
}

std::string stock_code_of(std::string_view text) { return trim(left_chars(text, 4)); }

std::string stock_name_of(std::string_view text) { return trim(mid_chars(text, 5)); }

}  // namespace common
