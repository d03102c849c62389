#pragma once
// A data folder filled from the exchanges' public data, as a user's first
// import leaves it: a new folder made as tovek_fill makes one, then the
// fixture market of both exchanges (support/exchange_market.h, some 20
// shares over 30 trading days of early 2023) imported through the real
// ImportRun from a loopback exchange (support/exchange_site.h), its lists
// read and its days recomputed. Every column no public source fills is
// empty (big orders, retail, inner and outer volume, the trust and dealer
// holdings, the index breadth; no wise marks, no broker flows, no ticks, no
// five-minute bars, no reports of the company filings).
//
// The import runs once per test program, into a temporary folder kept until
// the program ends; each call copies it into a test's DataFolder, in place
// of the empty databases it made:
//
//   test_support::DataFolder folder;
//   test_support::fill_from_public_data(folder);
//
// Throws std::runtime_error when the import did not finish.

#include "common/dates.h"
#include "support/data_folder.h"

namespace test_support {

// The day the import ran (the fixture market's last trading day) and the
// newest trading day it holds.
inline constexpr common::Date kPublicDataToday{2023, 2, 22};

void fill_from_public_data(DataFolder& folder);

}  // namespace test_support
