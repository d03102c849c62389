#pragma once
// The oscillator signal lists: single-date reports that list, for one
// trading day, the stocks whose screening marks or indicator values in
// wisescan give a signal, as two lists side by side. Each is a ReportDef on
// the report frame with a date-only query dialog (F_repN_query) and a
// description below; they differ in the two lists' conditions and order
// and in the value cells after the five quote cells.
//
// A list is the wisescan rows of the date that meet its condition, each
// with its day's quote in alldata and its name in stkname, in the list's
// order, at most kRepSelEntries (1,500) rows. A wisescan row without a
// quote is left out (it has no close, change or volume to show). The split
// list deals the stocks of one condition to list 1 (listed, market "1") and
// list 2 (OTC, market "2"); a stock of another market or without a stkname
// row is in neither. No Qt here.

#include <array>
#include <string>
#include <vector>

#include "reports/frame/report_def.h"

namespace reports {

// How a value cell takes its fore colour.
enum class ValueInk {
    per_list,      // fore[0] in list 1, fore[1] in list 2
    non_negative,  // fore[0] when the value is >= 0, else fore[1]
    positive,      // fore[0] when the value is > 0, else fore[1]
};

// How a value cell shows its wisescan value.
enum class ValueForm {
    two_decimals,  // "##0.00"
    plain,         // the stored single-precision number as plain text: 1520, 1520.5
    fixed_text,    // text[0] in list 1, text[1] in list 2, whatever the values
};

struct ValueColumn {
    std::string header;
    double width = 0;
    std::string field{};  // the wisescan column (a fixed name, never user text)
    ValueForm form = ValueForm::two_decimals;
    ValueInk ink = ValueInk::per_list;
    std::array<Rgb, 2> fore{palette::red, palette::green};
    std::array<std::string, 2> text{};
};

struct OscSignalReport {
    int number = 0;                // N of F_rep_N, F_repN_query, repN*.txt
    std::string caption;           // window, dialog and title
    std::string list_file_word{};  // after MMDD in a saved list's proposed name
    std::string page_message = "必須為數字!!";
    std::array<double, 5> widths{0.05, 0.2, 0.15, 0.15, 0.15};  // the five quote columns
    std::string stock_header = "股　　票";                      // empty: the split lists' market names
    // The wisescan conditions and orders of list 1 and 2, fixed SQL texts.
    std::array<std::string, 2> conditions;
    std::array<std::string, 2> orders;
    bool split_by_market = false;  // one condition (conditions[0]) dealt by market
    std::vector<ValueColumn> values;
};

// The rows of list `list.list` (1 or 2) of the report on q.date. Throws db::Error.
std::vector<ReportRow> osc_signal_list(const OscSignalReport& report, db::Connection& comb, const RepQuery& q,
                                       const ListSpec& list);

// The descriptions of the signal lists, and their report windows.
const std::vector<OscSignalReport>& osc_signal_reports();
const ReportDef& osc_signal_report_def(int number);

// Registers the report windows and their query dialogs by name.
void register_osc_signal_lists();

}  // namespace reports
