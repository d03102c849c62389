#pragma once
// Exchange price rules for shares, in whole cents (NT$ 0.01) so that every
// price stays exactly on its tick:
//   price < 10     -> tick 0.01      price < 100  -> tick 0.1
//   price < 50     -> tick 0.05      price < 500  -> tick 0.5
//   price < 1000   -> tick 1         otherwise    -> tick 5
// A day's price may move at most 10 % from its reference price (the previous
// close, or the ex-rights reference): the upper limit is the highest valid
// price at or below reference x 1.1, the lower limit the lowest valid price at
// or above reference x 0.9.

#include <cstdint>

namespace sample {

using Cents = std::int64_t;

// The tick of the band a price lies in.
Cents tick_of(Cents price);
bool is_valid_price(Cents price);

// The highest valid price at or below, and the lowest at or above, a price.
Cents floor_price(Cents price);
Cents ceil_price(Cents price);
// The valid price nearest to a value in cents (ties go up); never below one tick.
Cents nearest_price(double cents);

Cents limit_up(Cents reference);
Cents limit_down(Cents reference);

// NT$ value of a price in cents.
inline double to_nt(Cents c) { return static_cast<double>(c) / 100.0; }

}  // namespace sample
