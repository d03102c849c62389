#pragma once
// One trading day of a stock's (or a contract's) trades, as the intraday
// viewers read them from the code's trade table in detail.fan, and the
// figures they derive from them: the volume of each minute, the outer and
// inner volume, the volume by trade size and the volume by price. No Qt.
//
// Volumes are whole lots summed in 64 bits; the tables grow with the day, so
// a busy minute or a day of many prices fits.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace screens::intraday {

struct Trade {
    std::string stk_time;  // "hhmmss"
    // The prices and the lots as stored, for the list.
    std::string buy_text, sale_text, price_text, qty_text;
    float con_buy = 0, con_sale = 0, ok_price = 0;
    std::int64_t qty = 0;
    int bs = 0;  // 1 outer, -1 inner, 0 neither
};

// The trades of `date` in the code's trade table, in time order (the order
// stored within one second). No table: no trades. Throws db::Error when the
// database cannot be read.
std::vector<Trade> read_trades(std::string_view code, std::string_view date);

// Minute of a trade time counted from `session_start` (minutes since
// midnight): hour and minute of "hhmmss" less the start.
int trade_minute(std::string_view stk_time, int session_start);

struct MinuteVolume {
    std::vector<std::int64_t> qty;  // [m]: lots of minute m after the session start
    std::int64_t max = 0;           // the largest entry
};
// Entries 0..last_minute; a trade before the start counts in minute 0, one
// after the last minute in the last.
MinuteVolume minute_volume(const std::vector<Trade>& trades, int session_start, int last_minute);

struct SideVolume {
    std::int64_t outer = 0;  // bs 1
    std::int64_t inner = 0;  // bs -1
};
SideVolume side_volume(const std::vector<Trade>& trades);

// Lots by trade size: bucket 0 is 500 lots and more, 1 is 250 to 499, 2 is
// 100 to 249, 3 the rest; only trades after `after_time` ("hhmmss",
// compared as text) and with bs 1 (buy) or -1 (sale).
struct SizeBuckets {
    std::array<std::int64_t, 4> buy{};
    std::array<std::int64_t, 4> sale{};
};
SizeBuckets size_buckets(const std::vector<Trade>& trades, std::string_view after_time);

// Lots bought and sold at one price; trades with bs 0 count nowhere.
struct PriceVolume {
    float price = 0;
    double buy = 0;
    double sale = 0;
};
// Ascending by price (prices equal as single-precision numbers share one).
// With `all_in_buy` every trade counts, whatever its side, in `buy` (the
// futures viewer's one total per price).
std::vector<PriceVolume> volume_by_price(const std::vector<Trade>& trades, bool all_in_buy = false);

}  // namespace screens::intraday
