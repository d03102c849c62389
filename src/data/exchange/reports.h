#pragma once
// The fixed list of public reports the import asks for, and the reading of
// one answer. Each report is one request for one market and one date (the
// whole market at once): its item number in the download log (dload.p_seq),
// its site, the address it is asked at (a setting, sources.h), the first
// date it serves, and its reader, which checks an answer and fills its part
// of a MarketDay.
//
// An answer is outside input. A reader finds tables and columns by their
// header names, never by position alone, checks every row's length, checks
// that the date the answer echoes is the date asked for, and refuses the
// whole answer (nothing of it taken) with a message that names the report
// and what was wrong. A figure cell that reads as no number (a blank form,
// or text in a number column) is no value, not a refusal. Only codes of one
// to four letters or digits are kept; the others are counted in left_out.
//
// The event reports (TWT49U, TPEx exDailyQ) answer "no data" for a date
// without ex-rights events: their reader takes that as an empty list (data,
// no rows); whether a date had trading is told by the quotes of the two
// markets. Index figures are merged by name into MarketDay::indices (the
// quotes page gives closes, MI_5MINS_INDEX the open, high and low), so the
// order in which the two are read does not matter. MI_5MINS_INDEX's
// 09:00:00 row is the previous close: the day's open is the first row after
// it, its change is counted from it. The page helpers the readers share are
// in page_values.h. No Qt.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/dates.h"
#include "data/exchange/day_records.h"

namespace data::exchange {

enum class Site { twse, tpex };

enum class ReportId {
    twse_quotes,          // MI_INDEX ALLBUT0999: quotes, price indices, totals, breadth
    twse_institutional,   // T86 ALLBUT0999
    twse_margin,          // MI_MARGN ALL: per share and the market totals
    twse_day_trade,       // TWTB4U
    twse_valuation,       // BWIBBU_d
    twse_foreign,         // MI_QFIIS ALLBUT0999
    twse_ex_rights,       // TWT49U for the one date
    twse_index_intraday,  // MI_5MINS_INDEX: every index through the day (OHLC and hh:mm snapshots)
    twse_inst_amounts,    // BFI82U
    tpex_quotes,          // dailyQuotes
    tpex_institutional,   // insti/dailyTrade
    tpex_margin,          // margin/balance
    tpex_day_trade,       // intraday/stat
    tpex_valuation,       // peQryDate
    tpex_ex_rights,       // bulletin/exDailyQ
    tpex_indices,         // indexInfo/sectinx
    tpex_summary,         // afterTrading/highlight: totals and breadth
};

// How an answer was taken.
enum class AnswerKind {
    data,       // read: its part of the MarketDay is filled
    no_data,    // the exchange has nothing for the date (a holiday, a day without trading)
    too_early,  // the date is before the report's first day ("查詢日期小於…")
    too_late,   // the date is after today ("查詢日期大於今日")
    blocked,    // the site refused the client (the security page, HTML where JSON was asked)
    refused,    // malformed or not what was asked (wrong date echoed, missing header, row of the wrong length)
};

struct Answer {
    AnswerKind kind = AnswerKind::refused;
    std::string message;  // for blocked and refused: the report's name and what was wrong, in Chinese
    int rows = 0;         // rows taken (data)
    int left_out = 0;     // rows of codes the import does not keep (longer than four characters)
};

struct ReportDef {
    ReportId id;
    int seq;  // the item number in dload (p_seq), 5100 upwards
    Site site;
    Market market;
    const char* key;         // the report's name in sources.inf and in the log ("MI_INDEX")
    const char* caption;     // what the window shows ("上市每日收盤行情")
    common::Date first_day;  // the first date the report serves
    // The answer for `asked`, read into `day` (day.date is `asked`).
    Answer (*read)(std::string_view body, const common::Date& asked, MarketDay& day);
};

// Every report, in the order a day asks for them (the quotes of each market first).
std::span<const ReportDef> reports();
const ReportDef& report(ReportId id);
// nullptr for an unknown item number.
const ReportDef* report_by_seq(int seq);

// The largest answer a report may have; a longer one is refused.
inline constexpr std::uint64_t kMaxAnswerBytes = 24ull << 20;

}  // namespace data::exchange

namespace data::exchange {

// The current-state lists, read once a run (not per date).
struct ListAnswer {
    AnswerKind kind = AnswerKind::refused;
    std::string message;
    int rows = 0;
    int left_out = 0;  // codes the import does not keep (longer than four characters)
};
// An ISIN list page (Big5 / code page 950 HTML, isin.twse.com.tw C_public.jsp
// strMode=2 listed, 4 OTC): the shares and ETFs of the market with their
// industry; group headers, warrants and other securities are left out.
// What is read is added to `out` (a refused page adds nothing), so that both
// markets' lists can be read into one.
ListAnswer read_isin_list(std::string_view body_cp950, Market market, std::vector<SecurityInfo>& out);
// The company basics of open data (t187ap03_L listed, mopsfin_t187ap03_O OTC;
// JSON), added to `out` as read_isin_list adds.
ListAnswer read_company_profiles(std::string_view body, Market market, std::vector<CompanyProfile>& out);

}  // namespace data::exchange
