#include "common/price_limits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace common {

namespace {

constexpr std::array<TickStep, 6> kTicks{{
    {0, 1},
    {1000, 5},
    {5000, 10},
    {10000, 50},
    {50000, 100},
    {100000, 500},
}};

constexpr PriceLimitRule kSevenPercent{7, kTicks};
constexpr PriceLimitRule kTenPercent{10, kTicks};
// 1 June 2015, ROC 104, as a date_key.
constexpr std::string_view kTenPercentFrom = "A40601";

std::int64_t cents(double v) { return std::llround(v * 100); }

// The tick of a raw bound given in hundredths of a cent.
std::int64_t tick_of(std::int64_t raw_x100, const PriceLimitRule& rule) {
    std::int64_t tick = rule.ticks.front().tick_cents;
    for (const TickStep& s : rule.ticks)
        if (raw_x100 >= s.from_cents * 100) tick = s.tick_cents;
    return tick;
}

// The tick of a price in cents (the tick of the band it lies in).
std::int64_t tick_at(std::int64_t price_cents, const PriceLimitRule& rule) { return tick_of(price_cents * 100, rule); }

}  // namespace

const PriceLimitRule& price_limit_rule(std::string_view date_key) {
    // Keys of ROC years before 100 begin with a digit and sort before every letter key.
    if (date_key.size() == 6 && date_key < kTenPercentFrom) return kSevenPercent;
    return kTenPercent;
}

LimitPrices limit_prices(double reference, std::string_view date_key) {
    const std::int64_t r = cents(reference);
    if (r <= 0) return {};
    const PriceLimitRule& rule = price_limit_rule(date_key);
    const std::int64_t up_x100 = r * (100 + rule.percent);
    const std::int64_t down_x100 = r * (100 - rule.percent);
    const std::int64_t up_tick = tick_of(up_x100, rule) * 100;
    const std::int64_t down_tick = tick_of(down_x100, rule) * 100;
    const std::int64_t up = up_x100 / up_tick * up_tick / 100;
    const std::int64_t down = (down_x100 + down_tick - 1) / down_tick * down_tick / 100;
    return {static_cast<double>(up) / 100, static_cast<double>(down) / 100};
}

bool within_price_limit(double change, double reference, std::string_view date_key) {
    const std::int64_t r = cents(reference);
    if (r <= 0) return false;
    return std::llabs(cents(change)) * 100 <= r * price_limit_rule(date_key).percent;
}

double price_ticks_from_limit(double reference, std::string_view date_key, int steps, bool from_up) {
    const LimitPrices limits = limit_prices(reference, date_key);
    const PriceLimitRule& rule = price_limit_rule(date_key);
    std::int64_t price = cents(from_up ? limits.up : limits.down);
    for (int i = 0; i < steps && price > 0; ++i)
        price = from_up ? std::max<std::int64_t>(0, price - tick_at(price - 1, rule)) : price + tick_at(price, rule);
    return static_cast<double>(price) / 100;
}

}  // namespace common
