#pragma once
// The solver's search: narrows every listed and OTC stock (stkname rows with
// a market above 0, in the table's order) down to those that fit every fact,
// condition after condition in the order entered: the company facts, then
// the facts of single trading days, then the candle sequence. A condition
// that no stock meets ends the search with no result. No Qt.
//
// Each condition probes comb.fan (and, for the last trade and the limit
// within a half hour, the stock's five-minute table in minuate.fan) for one
// candidate at a time, every value bound as a parameter. A value condition
// (capital, P/E, revenue and its rates, gross margin, EPS, the day's prices,
// volume, margin, short and institutional figures) leaves a note of the value
// found for each stock that passed it; a result row carries its stock's
// notes in the order the conditions were applied.
//
// Work files (data folder, quoted texts one a line, code page 950):
// "yellow.dat" holds the candidates (all stocks at the start, then the
// survivors of each condition that left any); "mech.dat" the notes as pairs
// of lines, code then note, emptied at the start.
//
// The company facts of the revenue rates, ranks, gross margin, EPS and P/E
// read the stock's row of the latest trading day; the revenue fact reads the
// monthly revenue row whose year-month (ROC year and two-digit month, read as
// a number) is `revenue_month`. Limit prices follow the dated price-limit
// rule of common/price_limits.h.
//
//   auto comb = db::open_db(db::Database::comb);
//   auto minuate = db::open_db(db::Database::minuate);
//   auto rows = run_solver_search(comb, minuate, facts, {"A70625", "10705"}, files);

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/solver/solver_facts.h"

namespace db {
class Connection;
}

namespace screens::solver {

struct ResultRow {
    std::string code, name;  // name empty when stkname has none
    std::vector<std::string> notes;

    // The stock as stock lists carry it: code, one blank, name.
    std::string stock() const;
    // The row the result list shows: code, blank, name (a three-character
    // name followed by "　"), blank, then each note followed by "　".
    std::string text() const;
};

struct SearchDates {
    std::string last_trade_date;  // date_key of the latest trading day
    std::string revenue_month;    // calc_report_periods of it
};

struct WorkFiles {
    std::filesystem::path yellow, mech;
};

// Runs the search; the stocks that fit every fact in candidate order, none
// when a condition left no stock. Throws db::Error, common::FileError.
std::vector<ResultRow> run_solver_search(db::Connection& comb, db::Connection& minuate, const SolverConditions& c,
                                         const SearchDates& dates, const WorkFiles& files);

// One day bar of alldata; a column that is null stays empty and fails every
// test that needs it.
struct DayBar {
    std::optional<double> o = {}, h = {}, l = {}, c = {}, diff = {}, qty = {};
};

// Whether a bar has the named candle shape ("純陽線", "十字線", "陰棒無下引線",
// ...); a name that is no shape holds for no bar.
bool candle_shape_holds(std::string_view shape, const DayBar& bar);

}  // namespace screens::solver
