#pragma once
// F_score "多空評分表": the bull/bear scores of table signal for one date
// (the date button C_date, in the screen form 1070625; at load signal's newest date). The
// left list (MSF1) holds the stocks scoring 0 or more, the right one (MSF2)
// those below 0, both by score (strongest first) or by code. A row shows the
// close, change and volume of the date, the score, the turning strength as
// stars (a strength that is not a number shows none) and the surge flag. A
// click opens the quick view, a double-click hands the stock to the chart.
// The main window's window menu opens it.

#include <string>

#include "screens/daily_watch/signal_tables.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace screens::daily_watch {

class F_score : public ui::Form {
public:
    F_score();

    ui::Frame Frame1{*this, "Frame1", "選項", {420, 60, 14535, 555}};
    ui::Label Label1{Frame1, "Label1", "報表日期", {180, 240, 855, 255}};
    ui::CommandButton C_date{Frame1, "C_date", "", {1080, 180, 1035, 315}};
    ui::Label Label2{Frame1, "Label2", "排序方式", {2400, 240, 855, 255}};
    ui::OptionButton Opt1{Frame1, "Opt1", "依分數大小", {3300, 210, 1500, 255}};
    ui::OptionButton Opt2{Frame1, "Opt2", "依股票代號", {4920, 210, 1500, 255}};
    ui::Label Label3{*this, "Label3", "多　頭　積　分　個　股", {360, 660, 7215, 435}};
    ui::Label Label4{*this, "Label4", "空　頭　積　分　個　股", {7740, 660, 7215, 435}};
    ui::Grid MSF1{*this, "MSF1", {360, 1080, 7215, 8595}};
    ui::Grid MSF2{*this, "MSF2", {7740, 1080, 7215, 8595}};

    void load_bull_score() { load_list(true); }
    void load_bear_score() { load_list(false); }
    void set_grid_head();

protected:
    void Form_Load() override;

private:
    void load_list(bool bull);
    void C_date_Click();
    void MSF_Click(ui::Grid& g);
};

}  // namespace screens::daily_watch
