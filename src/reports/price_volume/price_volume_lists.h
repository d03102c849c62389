#pragma once
// The signal lists: for one trading day, the stocks that carry one screening
// mark of wisescan, in two lists side by side, each row with the day's quote
// from alldata. Every list is a description on the report frame (date-only
// query, rows from the data) over one computation:
//
//   two lists by mark value   golden/death cross (22), BIAS high/low (33),
//                             above/below all averages (40), all averages
//                             rising/falling (41), rising/falling on volume (36)
//   one mark split by market  volume burst (34), doji (37): stkname.market 1
//                             goes to list 1, 2 to list 2, any other market or
//                             no stkname row to neither
//
// A marked stock without an alldata row on the day is left out; a missing
// bias or ma10 leaves its cell blank unless the report leaves such rows out
// (skip_incomplete). The pattern lists (reports/pattern) are descriptions
// over the same computation. No Qt here.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "reports/frame/report_def.h"

namespace reports {

enum class SignalCell {
    row_no,      // the row's number within its list
    stock,       // code, one blank, the trimmed name
    close,       // shared with the rankings (price_cells.h)
    change,      // the same
    change_pct,  // 100 * change / previous close, "##0.00%"
    volume,      // lots, a bare whole number
    bias,        // "##0.00" in the list's colour
    ma10,        // the 10-day average volume, a bare whole number
    label,       // the list's signal text
    figure,      // the report's figure column, a bare whole number
    figure_pct,  // the same as a percentage, "##0.00%"
};

// What selects a stock: its mark equal to the list's mark, or the report's
// figure column above (or at least at) a bound.
enum class SignalTest { mark_equals, figure_above, figure_at_least };

struct SignalListRule {
    std::string mark;            // the mark value of the list (two-list reports)
    double min_lots = -1;        // stk_qty must be above it; below 0: no condition
    std::string label = {};      // label cell text
    Rgb color = palette::red;    // label and bias colour
    bool lots_or_equal = false;  // stk_qty may also equal min_lots
};

struct SignalReport {
    const char* mark_column;  // a fixed wisescan column, never user text
    SignalTest test = SignalTest::mark_equals;
    double bound = 0;     // of the figure tests, unless the query asks for another
    bool ranked = false;  // highest figure first, code order among equals
    bool split_by_market = false;
    // Two lists by mark value; a split report uses the first for its one query.
    std::array<SignalListRule, 2> lists;
    std::vector<SignalCell> cells;
    Rgb ma10_color = palette::red;
    // A marked stock whose close, change or volume of the day, or whose ma10
    // when the row shows it, is missing is left out of its list: its row
    // cannot be formed. Otherwise a missing figure reads as 0 (ma10: blank).
    bool skip_incomplete = false;
};

// The rows of list 1 or 2 of `report` on `date`; `bound`, when given,
// replaces the report's bound of a figure test. Throws db::Error.
std::vector<ReportRow> signal_list(db::Connection& comb, const SignalReport& report, const std::string& date, int list,
                                   std::optional<double> bound = {});

// The computation of a signal report's lists on the frame.
template <const SignalReport* R>
std::vector<ReportRow> signal_list_of(db::Connection& comb, const RepQuery& q, const ListSpec& list) {
    return signal_list(comb, *R, q.date, list.list);
}

// The six columns of most signal lists: "No.", "股　　票", "成交價", "漲跌",
// "成交量" and the report's own last one.
std::vector<ReportColumn> signal_columns(const std::string& last_header);

// The columns of a list split by market: the stock column's header is the
// list's name (上市股票 / 上櫃股票).
std::vector<ReportColumn> split_signal_columns(const std::string& last_header);

// A signal list window "F_rep_N": the date-only query "F_repN_query", rows as
// many as the longer list, the page box's "必須為數字!!", and rows below
// the end of a list that take no clicks.
ReportDef signal_list_def(int number, std::string caption, std::string window_caption, std::string save_word,
                          std::vector<ReportColumn> columns, ComputeList compute);

extern const SignalReport kGoldenDeathCrossSignals;
extern const SignalReport kBiasSignals;
extern const SignalReport kAboveBelowAllMaSignals;
extern const SignalReport kAllMaRisingFallingSignals;
extern const SignalReport kVolumeBurstSignals;
extern const SignalReport kOnVolumeSignals;
extern const SignalReport kDojiSignals;

// The report windows F_rep_22, F_rep_33, F_rep_40, F_rep_41, F_rep_34,
// F_rep_36 and F_rep_37.
extern const ReportDef kGoldenDeathCross;
extern const ReportDef kBiasHighLow;
extern const ReportDef kAboveBelowAllMa;
extern const ReportDef kAllMaRisingFalling;
extern const ReportDef kVolumeBurst;
extern const ReportDef kOnVolume;
extern const ReportDef kDoji;

// Registers the seven windows and their query dialogs.
void register_signal_lists();

}  // namespace reports
