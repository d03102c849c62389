#pragma once
// F_mio10buy "主力券商10日積極買超": for one day of mio10buy, every stock and
// main broker pair with the broker's ten-day equivalent net buying, its
// estimated cost, the stock's ten-day average volume and close, and the
// net-buying and profit-or-loss ratios, both markets in one list. Opens on
// the newest date ordered by stock; an ordering option re-runs the query at
// once, "查詢" re-runs it for the chosen date. Reads mio.fan, writes nothing.

#include "reports/broker/broker_lists.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/list_controls.h"

namespace reports::broker {

class F_mio10buy : public ui::Form {
public:
    F_mio10buy();

    BrokerNames broker_names;

    ui::Label L_sn{*this, "L_sn", "", {120, 150, 1560, 390}};
    ui::Label Label1{*this, "Label1", "日期", {1740, 180, 420, 255}};
    ui::ComboBox Cb_date{*this, "Cb_date", {2160, 120, 1080, 315}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "排序", {3360, 180, 420, 255}};
    ui::OptionButton Option1{*this, "Option1", "股票代號", {3780, 150, 1080, 255}};
    ui::OptionButton Option2{*this, "Option2", "券商", {4860, 150, 700, 255}};
    ui::OptionButton Option3{*this, "Option3", "買超比", {5580, 150, 880, 255}};
    ui::OptionButton Option4{*this, "Option4", "盈虧比", {6480, 150, 880, 255}};
    ui::CommandButton C_start{*this, "C_start", "查詢", {7440, 90, 840, 375}};
    ui::Grid MSF1{*this, "MSF1", {120, 600, 8535, 8895}};

    void C_start_Click();
    void set_grid_head();

protected:
    void Form_Load() override;

private:
    bool loaded_ = false;  // the options' clicks query only after the load
};

}  // namespace reports::broker
