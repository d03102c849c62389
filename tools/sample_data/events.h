#pragma once
// A share's corporate events: ex-rights and margin-trading events, shareholders'
// meetings and major-shareholder transfer declarations. Some lie after the last
// trading day, as announcements of what is coming.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dates.h"
#include "sample_data/market.h"

namespace sample {

struct DivRow {
    common::Date date;
    double cash = 0, stock_earnings = 0, stock_reserve = 0, rights = 0, rights_price = 0;
    std::string stop_ch, last_ch, stop_ts, recover_day;  // "1" or ""
    bool ex_day() const { return stop_ch.empty() && last_ch.empty() && stop_ts.empty() && recover_day.empty(); }
};

struct Meeting {
    common::Date date;
    std::string addr, purpose, kind;
};

struct Transfer {
    common::Date date;
    double lots = 0;
    std::string who, position;
};

struct Events {
    std::vector<DivRow> div;
    std::vector<Meeting> meetings;
    std::vector<Transfer> transfers;
};

Events make_events(const Series& share, const Market& m, std::uint64_t seed);

// The weekday on or after / on or before a day.
common::Date weekday_on_or_after(common::Date d);
common::Date weekday_on_or_before(common::Date d);

}  // namespace sample
