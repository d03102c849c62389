#pragma once
// F_minuate "分鐘線": the minute-period chooser that floats over the chart
// while it shows minute bars. Eight buttons, 5 to 120 minutes; the white one
// is the chosen period (30 in a newly opened window). A click makes its
// button white and posts its period to the chart (minute_period), whose
// timer builds the bars. The chart keeps the white period in minute_white,
// so it reads the choice back when it loads another stock.

#include <array>

#include "ui/controls.h"
#include "ui/form.h"

namespace settings {

class F_minuate : public ui::Form {
public:
    F_minuate();

    ui::CommandButton C_5{*this, "C_5", "5", button_rect(0)};
    ui::CommandButton C_10{*this, "C_10", "10", button_rect(1)};
    ui::CommandButton C_15{*this, "C_15", "15", button_rect(2)};
    ui::CommandButton C_20{*this, "C_20", "20", button_rect(3)};
    ui::CommandButton C_30{*this, "C_30", "30", button_rect(4)};
    ui::CommandButton C_60{*this, "C_60", "60", button_rect(5)};
    ui::CommandButton C_90{*this, "C_90", "90", button_rect(6)};
    ui::CommandButton C_120{*this, "C_120", "120", button_rect(7)};

    // Posts the period, makes its button the white one and gives the focus
    // back to the chart.
    void choose_period(int minutes);

protected:
    void Form_Load() override;

private:
    static ui::Rect button_rect(int k) { return {30.0 + 450 * k, 30, 420, 330}; }
    void show_choice(int minutes);

    std::array<ui::CommandButton*, 8> buttons_;
};

}  // namespace settings
