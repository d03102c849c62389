#pragma once
// F_fig "回測績效走勢圖": how the last single-stock back-test earned its
// result. The cumulative profit after each trade is drawn as a line over a
// grid with labelled axes, with a purple square at every new high; 列印
// prints the chart. The back-test area's 獲利走勢圖 button shows it (not
// modally); showing it again while open only brings it to the front.
//
// The chart is drawn once, 200 ms after the window opens, from the trades of
// the strategy platform's last single-stock run as they are then (a later
// run does not change the open window). Fewer than two trades show
// "無回測資料" and close the window without drawing.
//
// Printing puts the picture on one page at its top-left corner, on the
// printer the last printer dialog chose (the desktop's default printer
// before any), without a dialog of its own; a printer file already there is
// replaced only when the user says so. When there is no printer or the
// printout fails, "列印失敗!!" is shown with the reason, and nothing else
// happens.

#include <vector>

#include "strategy/platform/position_book.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace strategy::platform {

class F_fig : public ui::Form {
public:
    F_fig();

    ui::Canvas P_m{*this, "P_m", {0, 0, 11295, 7455}};
    ui::CommandButton C_print{*this, "C_print", "列印", {60, 7140, 795, 255}};
    ui::Timer Timer1{*this, "Timer1", 200};

    // The trades the chart is drawn from (a test's or another caller's);
    // otherwise those of the platform window's last run.
    void use_trades(std::vector<Trade> trades) { trades_ = std::move(trades), own_trades_ = true; }

    void Timer1_Timer();
    void C_print_Click();

protected:
    void Form_Load() override;

private:
    std::vector<Trade> trades_;
    bool own_trades_ = false;

    void draw(const std::vector<Trade>& trades);
};

// Registers F_fig by its name.
void register_profit_chart();

}  // namespace strategy::platform
