#pragma once
// Sample data for the shared remote catalogue "online", matching the sample
// market of tovek_sample_data: a live trading day after the sample's last
// day, with the five-minute slot rows of both markets (dbo.stock), the
// sector ranking of that day and of the sample's last day (dbo.dayclass) and
// a few daily and weekly picks (dbo.ai, dbo.ai2). It is meant for a
// PostgreSQL server standing in for the shared one, for trying the real-time
// windows by hand.
//
// Slot rows hold one record per share of the market, in the sample's share
// order: the slot's open in cents, high minus open, open minus low, close
// minus low, the volume in lots, then two zeros, each value followed by "/".

#include <string>
#include <utility>
#include <vector>

#include "common/dates.h"
#include "data/remote/online_tables.h"
#include "sample_data/options.h"

namespace sample {

struct RemoteOptions {
    Options market;      // the sample market to match (seed, shares, days, last day)
    common::Date today;  // the live day: its "mmdd" keys the slots, its date the picks
    int slots = 54;      // slots published so far (1..54)
};

struct RemoteData {
    std::vector<std::pair<std::string, std::string>> slots;  // date_no, data
    std::vector<remote::SectorRow> sectors;
    std::vector<remote::PickRow> daily_picks;
    std::vector<remote::PickRow> weekly_picks;
};

// Throws std::invalid_argument for a sample of fewer than two days.
RemoteData make_remote_data(const RemoteOptions& o);

// Creates the tables where missing and writes the data, replacing the rows of
// the same keys, dates and picks written before. Each server gets its tables:
// the slots on `quotes`, the ranking on `sectors`, the picks on `picks` (one
// server may serve all three).
remote::Status write_remote_data(const RemoteData& d, remote::Connection& quotes, remote::Connection& sectors,
                                 remote::Connection& picks);

}  // namespace sample
