#include "sample_data/prices.h"

#include <cmath>

namespace sample {

Cents tick_of(Cents price) {
    if (price < 1000) return 1;
    if (price < 5000) return 5;
    if (price < 10000) return 10;
    if (price < 50000) return 50;
    if (price < 100000) return 100;
    return 500;
}

bool is_valid_price(Cents price) { return price > 0 && price % tick_of(price) == 0; }

Cents floor_price(Cents price) {
    if (price < 1) return 1;
    // Band bounds are multiples of the band's tick, so rounding down stays in the band.
    return price - price % tick_of(price);
}

Cents ceil_price(Cents price) {
    if (price < 1) return 1;
    const Cents t = tick_of(price);
    const Cents r = price % t;
    // Rounding up may reach the next band's lower bound, which is valid there too.
    return r == 0 ? price : price + (t - r);
}

Cents nearest_price(double cents) {
    if (!(cents >= 1.0)) return 1;
    const Cents lo = floor_price(static_cast<Cents>(std::floor(cents)));
    const Cents hi = ceil_price(static_cast<Cents>(std::ceil(cents)));
    return (cents - static_cast<double>(lo) < static_cast<double>(hi) - cents) ? lo : hi;
}

Cents limit_up(Cents reference) { return floor_price(reference * 110 / 100); }

Cents limit_down(Cents reference) { return ceil_price((reference * 90 + 99) / 100); }

}  // namespace sample
