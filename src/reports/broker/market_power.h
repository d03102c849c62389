#pragma once
// The market's bull and bear power over a range of days, without windows:
// every intraday slot of day_class adds the traded value since the slot
// before to the bull side when the index did not fall, else to the bear
// side, in the 10-point band of the index it reached.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/db/connection.h"

namespace reports::broker {

inline constexpr int kTopBand = 500;

struct PowerSlot {
    std::string date;  // date_key
    std::string hhmm;
    double cls_ms = 0;
    std::optional<double> ok_amt;  // none: the slot has no day_consign row
};

struct MarketPower {
    long base_band = 0;
    std::array<std::int64_t, kTopBand + 1> bull_amt{};
    std::array<std::int64_t, kTopBand + 1> bear_amt{};
    double bull_total = 0;
    double bear_total = 0;
    int top_band = 0;  // the highest band holding at least 1 on a side
};

// The slots in date and time order. The first slot of the range and each
// "0900" slot only set the starting point; the traded amount starts again
// from 0 on every new day. A slot without an amount moves the index value
// on and adds nothing.
MarketPower compute_market_power(const std::vector<PowerSlot>& slots, long base_band);

// Reads the slots and the range's lowest index of comb.fan and computes.
MarketPower read_market_power(db::Connection& comb, const std::string& from, const std::string& to);

// The integer part of the end date's close of table 000 / 10; 0 without it.
long close_band_of(db::Connection& user, const std::string& date);

}  // namespace reports::broker
