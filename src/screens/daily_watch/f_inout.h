#pragma once
// F_inout "進出貨指標指標彙整報表": the in/out-flow codes of bali for the
// report date (kstylus's newest date; bali's own newest date when kstylus is
// empty). Stocks whose fourth code place is a sell mark fill the left list
// (MSF1), all others the right one (MSF2), each row with its day bar and the
// decoded code: yesterday's and today's candle kind and signal. Only the
// bali rows of the report date are read, so the day bars and the codes are
// always of one day. A stock missing from stkname shows its code. Clicks
// mark rows (at most 500, one list for both grids) and open the quick view;
// "匯出" exports the marks; a double-click hands the stock to the chart. The
// lists are built once, when the window loads.

#include <string>

#include "screens/daily_watch/signal_grid.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace screens::daily_watch {

class F_inout : public ui::Form {
public:
    F_inout();

    ui::Label Label3{*this, "Label3", "", {240, 180, 7335, 375}};
    ui::Label Label4{*this, "Label4", "", {7740, 180, 6135, 375}};
    ui::CommandButton C_tmp{*this, "C_tmp", "匯出", {14100, 150, 855, 375}};
    ui::Grid MSF1{*this, "MSF1", {240, 600, 7335, 9135}};
    ui::Grid MSF2{*this, "MSF2", {7740, 600, 7335, 9135}};

    std::string inout_date;
    std::string shown_date;
    MarkedStocks marked_stks;

    void load_inout_lists();
    void set_grid_head();

protected:
    void Form_Load() override;

private:
    // Rows `from` to `to` (exclusive) of the read into grid g.
    void fill(ui::Grid& g, const QuotedRows<InoutRow>& list, std::size_t from, std::size_t to, ui::Color stock_back);
    void MSF_Click(ui::Grid& g);
};

}  // namespace screens::daily_watch
