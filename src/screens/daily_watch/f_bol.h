#pragma once
// F_bol "股價盤整個股監控": the consolidation watch of table bol. The left
// list (MSF1) holds the stocks still in consolidation (mark "N"), the right
// one (MSF2) those leaving it (mark "Y"), each ordered by code or by today's
// channel-width ratio. A row shows its day bar of bol_date (kstylus's newest
// date), yesterday's and today's ratio, highlighted when the channel widened
// by a point or more. Clicks mark rows (one list of at most 500 for both
// grids, kept across re-sorts) and open the quick view; "匯出" exports the
// marks into stk_list; a double-click hands the stock to the chart.
//
// bol carries no date of its own: it holds the newest trading day's watch.
// When kstylus's newest date is not the trading calendar's newest day (2330),
// the day bars would be of another day than the watch, and the window says
// so when it opens.

#include <string>

#include "screens/daily_watch/signal_tables.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace screens::daily_watch {

class F_bol : public ui::Form {
public:
    F_bol();

    ui::Frame Frame1{*this, "Frame1", "排序", {420, 60, 7095, 555}};
    ui::OptionButton Opt1{Frame1, "Opt1", "依股票代號", {180, 210, 1500, 255}};
    ui::OptionButton Opt2{Frame1, "Opt2", "依保歷加通道寬度比", {2040, 210, 2400, 255}};
    ui::Frame Frame2{*this, "Frame2", "排序", {7800, 60, 5895, 555}};
    ui::OptionButton Opt3{Frame2, "Opt3", "依股票代號", {180, 210, 1500, 255}};
    ui::OptionButton Opt4{Frame2, "Opt4", "依保歷加通道寬度比", {2040, 210, 2400, 255}};
    ui::CommandButton C_tmp{*this, "C_tmp", "匯出", {14100, 180, 855, 375}};
    ui::Label Label3{*this, "Label3", "", {360, 660, 7215, 435}};
    ui::Label Label4{*this, "Label4", "", {7740, 660, 7215, 435}};
    ui::Grid MSF1{*this, "MSF1", {360, 1080, 7215, 8595}};
    ui::Grid MSF2{*this, "MSF2", {7740, 1080, 7215, 8595}};

    std::string bol_date;
    std::string shown_date;
    MarkedStocks marked_stks;

    void load_bol_watch() { load_list(false); }
    void load_bol_alert() { load_list(true); }
    void set_grid_head();

protected:
    void Form_Load() override;

private:
    void load_list(bool alert);
    void MSF_Click(bool alert);
};

}  // namespace screens::daily_watch
