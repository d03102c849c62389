#pragma once
// The queries of the fundamentals pages over comb.fan: the company profile,
// revenue and earnings, the quarterly balance sheet and income statement,
// the financial forecast and the directors' holdings. No Qt: each function
// takes an open connection and the texts of the page's boxes and returns
// what the page shows, or nothing when the lookup finds no company.
//
// Lookup of a company: a row of the page's table whose code equals the stock
// text exactly, or whose stkname name contains it. The text goes in as a
// parameter; its own "%" and "_" match only themselves, and a text that is
// empty or blank finds nothing (it would otherwise match every company).
//
// Period keys end in two digits (the month of stk_ym, the quarter of rep_ys)
// after a ROC year of any length ("9206", "11203"): the year is everything
// before those two digits, and keys are ordered by the year as a number, so
// ROC 100 comes after 99 and a year box "11" means year 11, not 110 to 119.
//
// A column without a value reads as 0 in the revenue figures; elsewhere it
// is handed on as std::nullopt for the page to show as it chooses.
//
// Throws db::Error when the database cannot be read.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/db/connection.h"

namespace reports::fund {

// The year of a period key ("9206" -> 92, "11203" -> 112); nothing when the
// key is shorter than three characters or its year is not a number.
std::optional<int> key_year(const std::string& key);
// The last two characters of a period key as a number; nothing when they are
// not digits.
std::optional<int> key_period(const std::string& key);
// False for an empty or blank stock text, which finds nothing.
bool is_lookup_text(const std::string& stock_text);

// ---- company profile

struct Profile {
    std::string code;
    std::string name;                // "" when the code is not in stkname
    std::string capital;             // fd1 as its number text; "" without a value
    std::array<std::string, 12> fd;  // [2] .. [11]: fd2 .. fd11 as stored
};
std::optional<Profile> query_profile(db::Connection& c, const std::string& stock_text);

// ---- revenue and earnings

struct MonthEntry {
    double revenue = 0;       // incm_this
    double growth = 0;        // rate_year
    double total = 0;         // total_year
    double total_growth = 0;  // growth of total_year over total_last_year, 0 without a base
    double achievement = 0;   // total over the year's forecast revenue, current year only
};
struct QuarterEntry {
    double profit = 0;       // the quarter's own profit
    double growth = 0;       // over the same quarter a year earlier
    double achievement = 0;  // share of the year's forecast reached
};
struct ChartMonth {
    double revenue = 0;
    std::string ym;  // stk_ym
};
struct RevenueReport {
    std::string code;
    std::string name;
    int year = 0;  // the current year (of the company's newest month)
    // [1..12] the previous year's months, [13..24] the current year's.
    std::array<MonthEntry, 25> months{};
    // Every month of the company, oldest first, and the largest revenue
    // among them (never below zero).
    std::vector<ChartMonth> series;
    double series_max = 0;
    double forecast_revenue = 0;
    double forecast_eps = 0;
    double forecast_pretax = 0;  // the four quarters of the forecast together
    // [1..4] two years back, [5..8] the previous year, [9..12] the current year.
    std::array<QuarterEntry, 13> pretax{};
    std::array<QuarterEntry, 13> aftertax{};
};
// One company is resolved first (the newest report1 month of the lookup);
// every later figure is that company's. A quarter's own profit is its
// accumulated profit less that of the last quarter row of the same year
// read before it.
std::optional<RevenueReport> query_revenue(db::Connection& c, const std::string& stock_text);

// ---- quarterly balance sheet (report2) and income statement (report3)

enum class SheetTable { balance, income };
struct QuarterSheet {
    std::string code;
    std::string name;
    std::string year;  // as the key holds it ("92", "112")
    std::string bank;  // layout code of the newest row (balance sheet only)
    // [quarter 1..4][line 1..21]: fld_<line> of that quarter's row.
    std::array<std::array<std::optional<double>, 22>, 5> cells{};
};
// The newest year of the company found (or the year typed, when year_text is
// not blank), then every quarter of that year.
std::optional<QuarterSheet> query_quarter_sheet(db::Connection& c, SheetTable table, const std::string& stock_text,
                                                const std::string& year_text);

enum class BalanceLayout { general, financial, bank };
// "D" and "N" general, "Y" financial, any other code bank.
BalanceLayout balance_layout(const std::string& bank);
// The row captions 1..21 of a layout ([0] unused; "" for a row without one).
const std::array<const char*, 22>& balance_row_labels(BalanceLayout layout);
// The number pattern of a balance-sheet line: the net worth per share has
// two decimals, every amount none.
const char* balance_pattern(BalanceLayout layout, int line);

// ---- financial forecast (report4)

struct Forecast {
    std::string code;
    std::string name;
    std::string year;              // rep_year
    std::vector<double> versions;  // fld_1 of the year, ascending
    // figures[i][2..12]: fld_2 .. fld_12 of versions[i].
    std::vector<std::array<std::optional<double>, 13>> figures;
};
// The company and year of the newest forecast found (or of the year typed,
// when year_text is not blank), with every version of that year.
std::optional<Forecast> query_forecast(db::Connection& c, const std::string& stock_text, const std::string& year_text);

// ---- holdings of directors and supervisors (mhold)

struct Holding {
    std::string position;  // m_position
    std::string person;    // m_people
    std::string qty;       // hold_qty as stored ("" without a value)
    std::string rate;      // hold_rate as stored
};
struct Holdings {
    std::string name;           // stkname name of the code
    std::vector<Holding> rows;  // ordered by title
};
// The code must match exactly; nothing when it has no holdings rows.
std::optional<Holdings> query_holdings(db::Connection& c, const std::string& code);

}  // namespace reports::fund
