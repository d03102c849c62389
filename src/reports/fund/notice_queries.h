#pragma once
// The queries of the notice lists over comb.fan and user.fan: ex-rights and
// ex-dividend notices (div), coming shareholder meetings (stkmeet) and the
// major shareholders' transfer filings (msale) of the last 20 trading days,
// each joined with stkname for the company's name. No Qt.
//
// The trading calendar is the day table of the reference stock (common::kReferenceStock) in user.fan, newest first.
// Filing dates of msale are ROC dates in plain digits, six before ROC year
// 100 and seven from then on; they are compared and ordered as numbers, so a
// range from ROC 99 into 100 holds the filings of both years.
//
// Throws db::Error when a database or table cannot be read.

#include <optional>
#include <string>
#include <vector>

#include "data/db/connection.h"

namespace reports::fund {

// The newest `count` stk_date keys of the calendar, newest first (fewer when
// the table is shorter).
std::vector<std::string> trading_days(db::Connection& user, int count);

// A date_key in plain ROC digits ("A70625" -> "1070625", "941227" stays);
// the text unchanged when it is no date key.
std::string roc_digits(const std::string& key);

// The date cell of the lists: year, month and day joined by " / "
// ("941227" -> "94 / 12 / 27"). A key from ROC year 100 on, or a seven-digit
// ROC date, shows its year in digits ("B30530" and "1130530" -> "113 / 05 / 30").
// Any other text is shown as it stands.
std::string date_cell(const std::string& date);

// The stock cell: an ideographic space, the code, a blank and the name.
std::string stock_cell(const std::string& code, const std::string& name);

struct DivNotice {
    std::string code, name;
    std::string date;        // div_date
    std::string notice;      // what the row announces
    std::string figures[5];  // div_1 .. div_5 as text ("" without a value)
};
// The notice of a row's flags ("1" = set); the first set flag wins, none
// set is an ex-rights / ex-dividend date.
const char* div_notice_text(const std::string& stop_ch, const std::string& last_ch, const std::string& stop_ts,
                            const std::string& recover_day);
// Every div row with a code, by date then code, or by code then date.
std::vector<DivNotice> query_div_notices(db::Connection& comb, bool by_date);

struct Meeting {
    std::string code, name, date, addr, purpose, kind;
};
// Meetings on or after `latest` (a date_key; "" lists every meeting), by date.
std::vector<Meeting> query_meetings(db::Connection& comb, const std::string& latest);

struct Transfer {
    std::string date;  // sale_date as stored
    std::string code, name, qty, people, position;
};
// Filings dated from `first` to `last` (ROC digits, both included), by date
// then code. The stored date is a date key ("B40624", "991231") or the plain
// ROC digits; a row whose date reads as neither is left out.
std::vector<Transfer> query_transfers(db::Connection& comb, const std::string& first, const std::string& last);

}  // namespace reports::fund
