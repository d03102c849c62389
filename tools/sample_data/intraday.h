#pragma once
// A day's five-minute slots and trades, made from its daily bar so that they
// agree with it: the first slot opens at the day's open, the last closes at
// its close, the slots reach exactly the day's high and low, their volumes add
// up to the day's volume, and so do the volumes of the trades.

#include <string>
#include <vector>

#include "sample_data/market.h"
#include "sample_data/rng.h"

namespace sample {

enum class PriceRule {
    share,   // cents on the exchange's ticks
    index,   // hundredths of a point
    future,  // whole points (stored as points x 100)
};

struct SlotBar {
    std::string hhmm;  // slot start "0900".."1325"
    Cents o = 0, h = 0, l = 0, c = 0;
    double qty = 0;
};

struct Trade {
    std::string time;  // "hhmmss"
    Cents price = 0;
    double qty = 0;
    int bs = 0;  // 1 at the ask, -1 at the bid, 0 neither
    Cents bid = 0, ask = 0;
};

struct Intraday {
    std::vector<SlotBar> slots;  // 54
    std::vector<Cents> minutes;  // 271: the price at 09:00, 09:01, ... 13:30
    std::vector<Trade> trades;   // empty unless asked for
};

Intraday make_intraday(const Bar& day, PriceRule rule, bool with_trades, Rng& rng);

// "hhmm" of the minute m after 09:00 (0 "0900", 270 "1330").
std::string minute_hhmm(int m);

}  // namespace sample
