#pragma once
// The market's daily price-limit rule, one setting for every window that
// marks limit prices or leaves out a change beyond the limit: the band
// around the previous close that a day's price cannot leave (7 % of it
// before 1 June 2015, 10 % from then on) and the tick ladder the limit
// prices fall on (0.01 below 10, 0.05 below 50, 0.1 below 100, 0.5 below
// 500, 1 below 1000, 5 from 1000).
//
// The limit-up price is the top of the band rounded down to the tick of its
// own value, the limit-down price the bottom rounded up to the tick of its
// own value. The arithmetic runs in whole cents, so a bound that is a
// multiple of its tick stays exactly where it is (a previous close of 100
// gives 107 and 93 under the 7 % rule). No Qt.

#include <cstdint>
#include <span>
#include <string_view>

namespace common {

struct TickStep {
    std::int64_t from_cents;  // the step applies from this price on
    std::int64_t tick_cents;
};

struct PriceLimitRule {
    int percent;                      // the band's half-width in percent of the previous close
    std::span<const TickStep> ticks;  // ascending by from_cents; the first starts at 0
};

// The rule in force on a trading day (a date_key: "941227", "A40601"); a key
// that does not sort as a date falls under the rule of the newest days.
const PriceLimitRule& price_limit_rule(std::string_view date_key);

struct LimitPrices {
    double up = 0;
    double down = 0;
};

// The limit-up and limit-down prices of a day whose previous close is
// `reference` (rounded to whole cents first). A reference of 0 or below
// gives 0 and 0.
LimitPrices limit_prices(double reference, std::string_view date_key);

// Whether a change of `change` from `reference` stays inside the day's band
// (a change of exactly the band's width included). A reference of 0 or below
// has no band: false.
bool within_price_limit(double change, double reference, std::string_view date_key);

// The price `steps` ticks inside the band from a limit price: below the
// limit-up price when `from_up`, above the limit-down price otherwise (0
// steps: the limit price itself). A step down from a price takes the tick of
// the prices just below it and a step up the tick of the price itself, so
// every price reached lies on the ladder (under the 7 % rule a previous
// close of 50 gives 53.40 one tick below limit-up, 200 gives 186.50 one tick
// above limit-down). A reference of 0 or below gives 0; a walk that would
// go below 0 stops at 0.
double price_ticks_from_limit(double reference, std::string_view date_key, int steps, bool from_up);

}  // namespace common
