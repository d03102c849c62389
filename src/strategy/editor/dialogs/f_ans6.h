#pragma once
// F_ans6 "即時篩選結果": the small always-on-top window that shows the hits of
// the real-time scan, one row per stock, while the user watches the chart.
// The chart window opens it (command word "show_ans6") and makes it topmost;
// the scan writes its rows at every result cycle; a click on a row shows that
// stock in the chart.
//
// The scan's entry: show_rows(hits) replaces the rows by the hits of one
// result cycle (clear_rows() then add_row() for each, which is the same).
// A hit whose stock text begins with "~" is not shown. Column 0 holds the
// stock text, white on black, or white on red when the hit is new (not among
// the previous cycle's hits); columns 1..6 the six display values. A value
// arrives as the scan keeps it, a mark followed by the text; the cell shows
// characters 2..31 of it, coloured by the mark:
//   "@"  red above the hit's reference value (the close), green below it,
//        white equal;
//   "^"  red above 0, green below 0, white at 0;
//   "%"  as "^", the text followed by "%";
//   "#", "$"  white.
// A value without a mark ("ERR", or "0" for a change percent the scan could
// not compute) is shown whole, in white.
//
// The header is built once per opening, 100 ms after the window loads: "股票"
// and the six display fields' names as the scan window's choosers show them
// then (ans6_link().display_fields). Rows written before that are removed by
// it; the next cycle writes them again.
//
// A click on a row hands the text of its column 0 to the platform
// (ans6_link().float6), which checks that it is a stock (code 1101..9998)
// before it shows it; anything else, the header's "股票" included, is
// ignored there.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/grid.h"
#include "ui/timer.h"

namespace strategy {

inline constexpr int kDisplayFields = 6;

// One hit of a result cycle.
struct ScanHitRow {
    std::string stock;                               // the code followed by the name
    bool is_new = false;                             // not among the previous cycle's hits
    std::array<std::string, kDisplayFields> values;  // marked value texts ("@12.5", "^-0.3", "%1.5", "ERR")
    double reference = 0;                            // the close, which the "@" marks compare with
};

// What the window shares with the strategy platform.
struct Ans6Link {
    // -1 while F_ans6 is loaded, 0 otherwise; the scan reads it so as not to
    // ask the chart window to open it twice.
    int ans6_open = 0;
    // The names of the six display fields (the texts of Cb_fc(0..5)).
    std::function<std::array<std::string, kDisplayFields>()> display_fields;
    // Shows the stock of a clicked row (float6 of the platform).
    std::function<void(const std::string& stock)> float6;
};
Ans6Link& ans6_link();

// A display value's cell: the shown text and its colour.
struct Ans6Cell {
    std::string text;
    ui::Color color;
};
Ans6Cell ans6_cell(const std::string& marked, double reference);

class F_ans6 : public ui::Form {
public:
    static constexpr int kCols = kDisplayFields + 1;

    F_ans6();

    ui::Grid MSF1{*this, "MSF1", {0, 0, 7155, 11175}};
    ui::Timer Timer1{*this, "Timer1", 100};

    // Cuts the grid back to its header row.
    void clear_rows();
    // Appends the hit as the next row (a "~" hit is skipped).
    void add_row(const ScanHitRow& hit);
    // The rows of one result cycle, replacing those shown.
    void show_rows(const std::vector<ScanHitRow>& hits);

    void Timer1_Timer();
    void MSF1_Click();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
};

}  // namespace strategy
