#include "screens/market/market_text.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/numbers.h"
#include "ui/palette.h"

namespace screens::market {

std::string key_of_screen_date(std::string_view screen_date) {
    return common::picked_to_date_key(screen_date).value_or(std::string(screen_date));
}

std::string screen_date_of_key(std::string_view key) {
    return common::date_key_to_picked(key).value_or(std::string(key));
}

std::string split_screen_date(std::string_view d, std::string_view sep) {
    if (d.size() < 6) return std::string(d);
    const std::size_t year = d.size() == 7 ? 3 : 2;
    std::string out(d.substr(0, year));
    out += sep;
    out += d.substr(year, 2);
    out += sep;
    out += d.substr(year + 2, 2);
    return out;
}

float reference_price(double close, double change) {
    return static_cast<float>(static_cast<float>(close) - static_cast<float>(change));
}

std::optional<ui::Color> price_color(double value, float reference) {
    const float v = static_cast<float>(value);
    if (v > reference) return ui::market::rise;
    if (v < reference) return ui::market::fall_text;
    return std::nullopt;
}

std::optional<std::string> change_percent(double change, float reference, std::string_view pattern) {
    if (!(reference > 0)) return std::nullopt;
    const double pct = common::single(static_cast<float>(change) / reference * 100.0f);
    return common::format_number(pct, pattern) + "%";
}

}  // namespace screens::market
