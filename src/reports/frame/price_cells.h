#pragma once
// The cells of a stock's prices in the daily lists and rankings, each with
// the colours of its rule. The previous close (the base) is held in single
// precision, as stored, and every up/down test compares with it:
//   above: red; below: dark green RGB(0,80,0); equal: black.
// The limit codes of alldata.stk_ud: "4" closed at the limit up, "5" closed
// at the limit down, "1" touched the limit up, "2" touched the limit down.
// No Qt here.

#include <optional>
#include <string>

#include "reports/frame/report_def.h"

namespace reports {

// The previous close of a close and its change: close - change in single
// precision.
double base_price(double close, double change);

// The colour of a figure against the base: red above, dark green below,
// black equal.
Rgb trend_color(double v, double base);

// Rank (the row's number) and stock ("code name", the name trimmed; the
// code and a blank without a name), blue-grey on white.
ReportCell rank_cell(int rank);
ReportCell stock_cell(const std::string& code, const std::string& name);

// A price as "###0.00" in the colour of its trend, on white.
ReportCell price_cell(double price, double base);
// The close with the marks of a limit close: on red for "4", on deep green
// for "5", then white text where the close rose (limit up) or fell (limit
// down).
ReportCell close_cell(double close, double base, const std::string& ud);
// "△" and the change when the close rose, "▽" and the change without its
// sign when it fell, "　0.00" when flat; in the close's trend colour.
ReportCell change_cell(double change, double close, double base);
// A percentage "##0.00%" (the sign kept) in the close's trend colour; empty
// when the base is 0 (no previous close to compare with).
ReportCell percent_cell(double percent, double close, double base);
// The high and low of a day with the marks of a limit close ("4"/"5"):
// above the base at a limit up the high is white on red; the low is so only
// when it equals the close. Below the base at a limit down the low is white
// on deep green; the high is so only when it equals the close.
ReportCell high_cell_closed_limit(double high, double close, double base, const std::string& ud);
ReportCell low_cell_closed_limit(double low, double close, double base, const std::string& ud);
// The high and low with the marks of a touched limit: a high above the base
// is white on red when the limit up was touched ("1"); a low below the base
// is white on deep green when the limit down was touched ("2").
ReportCell high_cell_touched_limit(double high, double base, const std::string& ud);
ReportCell low_cell_touched_limit(double low, double base, const std::string& ud);
// The first cells of a day's quote in the lists of one day: the row number,
// the stock, the close (close_cell) and the change (change_cell). A quote
// without its close or change (a stock without its day row) gets blank
// price cells: no trend can be told from it.
ReportRow quote_cells(int number, const std::string& code, const std::string& name, std::optional<double> close,
                      std::optional<double> change, const std::string& ud);
// lots_cell, or a blank cell when the day has no figure.
ReportCell lots_or_blank(std::optional<double> lots, Rgb fore);

// A value in dollars as "###0.000" hundred millions (blue-grey on white).
ReportCell value_cell(double dollars);
// A count as stored, written bare (blue-grey on white).
ReportCell count_cell(double n);
// A quantity in lots rounded to a whole number, written bare, in `fore` on white.
ReportCell lots_cell(double lots, Rgb fore);
// A text in blue-grey on white.
ReportCell info_cell(std::string text);

}  // namespace reports
