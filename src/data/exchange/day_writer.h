#pragma once
// Writes what the public pages said of one date into the data folder, where
// the program's readers look for it:
//   comb.fan  alldata (one row per share and day), stkname (names, market 1
//             or 2, new listings), daily2 / daily3 (market totals of the
//             listed and OTC market), day_class (indices at hh:mm), div
//             (ex-rights and ex-dividend events), profile, and the download
//             log dload (the rows of the reports written);
//   user.fan  the per-code day tables (shares, "000", "001", the sector
//             indices), stkname.
// Volumes become lots (shares / 1000), money NT dollars, as the tables hold
// them. A column that no page of the day filled is left as it is (a new row:
// empty, NULL), never written as 0: its readers take an empty cell as no
// data. Codes longer than four characters are left out and counted.
//
// One transaction per database: the date is either in whole or not at all in
// each file; comb.fan's transaction carries the dload rows of the reports
// written, so a log row says done only when its figures are in. A report
// whose part of a MarketDay is not flagged (has_...) leaves its columns as
// they stand, so that a report read later (a correction, a report published
// in the evening) rewrites only its own columns.
//
// The limit state stk_ud and the change of an "X" day come from the share's
// previous close (common/price_limits.h) where the page does not give them:
// alldata's, read for every share in one query a date (the day table's for
// a code alldata has no close of). A price or change the writer reckons is
// to the cent, a rate to the hundredth, as the pages write them.
//
// The rows go in through kept statements, one per table and set of columns
// (alldata, stkname, the log); each per-code day table gets its row by a
// plain insert (an update when the row is there), its statements kept too
// for the dates that follow (DayWriter). stkname rows are written only
// where the name or market changed. No Qt.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/exchange/day_records.h"
#include "data/exchange/reports.h"

namespace data::exchange {

struct DayWritten {
    int shares = 0;        // share rows written (both markets)
    int indices = 0;       // index rows written
    int left_out = 0;      // codes not kept (longer than four characters)
    int new_listings = 0;  // codes new to stkname
};

// The dload row of a report handled for a date: done with its figures, a day
// without trading, or before the report's first day.
struct LogMark {
    ReportId report;
    std::string how;  // p_prg: the report's key, "holiday:" key, "early:" key
};

// Writes one date (both markets' MarketDay, either may be absent from
// `days`), with the log rows `marks`, into the data folder `data_dir`
// (comb.fan and user.fan must exist). Every MarketDay must be of `date`
// (std::invalid_argument otherwise). The dload rows get p_ok "Y", p_prg the
// mark's `how` and p_time `now` ("yyyy-mm-dd hh:mm:ss"; empty: the local
// time now). Writing a date again with the same records gives the same rows.
// Throws db::Error when a database cannot be written: nothing of the date is
// then in either file (user.fan commits first, so a failure of comb.fan's
// commit itself can leave the day tables written without their log rows;
// the date is then asked again and written over).
//
// What goes where:
//  - the quotes: alldata's and the day table's prices, change, volume in
//    lots (shares / 1000, fractional lots kept), turnover, stk_ud, the day
//    table's stk_num and stk_mark, and stkname (name, market 1 or 2) in both
//    files. A share without a trade gets a flat bar at the previous close;
//    the change of an "X" day (no comparison) is the close less the
//    ex-rights reference of the day's ex-rights row, else less the previous
//    close (0 for a first day). stk_ud: "4" closed at the limit up, "5" at
//    the limit down, "1" touched the limit up and left it, "2" the same for
//    the limit down, "" none; the limits are those of the reference price.
//    stk_mark is "X" when the quotes page or the ex-rights report names the
//    day, "" when both were read and neither does;
//  - the valuation: stk_brate (the quotes page's P/E when it was not read);
//  - institutional trading (lots), foreign holding (f_total, f_rate, the
//    day table's f_baln), margin (ts_*, ch_*, alldata's m_diff usage rate),
//    day trading (ts_ch_baln; 0 for a share of the market traded that day
//    and not in the day-trade list), each only in its own columns;
//  - the indices: "000" / "001" and the sector codes of index_code(), the
//    close and change of the closing report, the open, high and low of the
//    intraday one, the market's volume, turnover and trades from the totals;
//    stkname rows with market 0; day_class / otc_class rows at each hh:mm of
//    the snapshots (the day's rows written again);
//  - daily2 / daily3: totals, breadth, margin totals (NT$ thousands as
//    published), institutional amounts (listed NT$, OTC NT$ thousands);
//  - div: one row a share on its ex-rights day (div_1 cash a share, div_2
//    free shares as NT$ a share at par, 盈餘 and 公積 together).
DayWritten write_day(const std::filesystem::path& data_dir, const common::Date& date,
                     const std::vector<MarketDay>& days, const std::vector<LogMark>& marks, std::string_view now = {});

// The writer of the dates of one run, one after the other: each write() is
// write_day() of its date (one transaction per database, the date whole or
// not at all, user.fan committed first), but the databases stay open from
// the first date to close() (or the writer's end), as one write operation:
// the statements of the tables, what was read of the files (their tables,
// the names of stkname) and the page cache are kept from one date to the
// next, and the log is copied back into each file after several dates and
// at the end, not after every date (a cut-off run leaves whole dates in
// the log, which the next open of the file takes as written). A write that
// fails leaves nothing of its date, as write_day's, and the writer reads
// the files afresh for the next one. The writer is used by one thread.
class DayWriter {
public:
    explicit DayWriter(std::filesystem::path data_dir);
    DayWriter(const DayWriter&) = delete;
    DayWriter& operator=(const DayWriter&) = delete;
    ~DayWriter();

    DayWritten write(const common::Date& date, const std::vector<MarketDay>& days, const std::vector<LogMark>& marks,
                     std::string_view now = {});
    // Lets go of the databases: the log copied back into each file. The
    // next write() opens them again.
    void close();

private:
    struct Kept;
    DayWritten write_date(const common::Date& date, const std::vector<MarketDay>& days,
                          const std::vector<LogMark>& marks, const std::string& when);
    std::filesystem::path data_dir_;
    std::unique_ptr<Kept> kept_;
};

// The current-state lists: stkname's names and markets, the sector classes,
// profile. Rows of codes not in the lists stay.
void write_lists(const std::filesystem::path& data_dir, const std::vector<SecurityInfo>& securities,
                 const std::vector<CompanyProfile>& profiles);

// The strategy platform's universe files of the folder from its stock
// master: stk1000.inf the four-digit shares (stkname market 1 or 2, codes
// of four digits) by their newest day's volume in alldata, largest first,
// up to kFirstListPlaces of them; stk2000.inf the rest of the stocks. Each
// file is written whole under a temporary name and moved into place.
// Throws db::Error, common::FileError.
inline constexpr int kFirstListPlaces = 1000;
void write_universe_lists(const std::filesystem::path& data_dir);

// The code of the day table an index of a page goes to ("000", "001", "011"..),
// or "" when the import keeps no table of it.
std::string index_code(Market market, std::string_view index_name);

}  // namespace data::exchange
