#include "strategy/program/render_fields_lo.h"

#include "common/numbers.h"
#include "common/strings.h"
#include "strategy/program/token.h"

namespace strategy {

std::optional<int> field_whole_number(std::string_view field) {
    if (!common::is_numeric(field)) return std::nullopt;
    return common::to_int32(common::val(field));
}

std::string var_code_caption(const VarNames& names, std::string_view field) {
    if (const auto n = field_whole_number(field); n && *n >= 100 && *n <= 125)
        if (const auto caption = names.caption(*n > 111 ? *n + 200 : *n)) return *caption;
    return common::trim(field);
}

std::string button_caption(const VarNames& names, std::string_view field) {
    if (const auto n = field_whole_number(field)) {
        if (*n == kStockCodeButton) return "股票代號";
        if (const auto caption = names.caption(*n)) return *caption;
    }
    return common::trim(field);
}

std::string amp_part_text(std::string_view part) {
    if (part.starts_with('&')) return common::mid_chars(part, 2, 10);
    return std::string(part);
}

std::string name_at(const std::vector<std::string>& names, std::size_t k) {
    return k < names.size() ? names[k] : std::string();
}

}  // namespace strategy
