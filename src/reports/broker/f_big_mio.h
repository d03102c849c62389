#pragma once
// F_big_mio "主力券商積極買賣超": for one day of mdiff, every stock and main
// broker pair with the broker's one-day and three-day net and each as a
// percentage of the stock's ten-day average volume; listed stocks in MSF1,
// OTC stocks in MSF2. Opens on the newest date, ordered by stock; "查詢"
// refills both lists for the chosen date and ordering (the options act only
// through it). Reads mio.fan, writes nothing.

#include "reports/broker/broker_lists.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/list_controls.h"

namespace reports::broker {

class F_big_mio : public ui::Form {
public:
    F_big_mio();

    BrokerNames broker_names;

    ui::Label L_sn{*this, "L_sn", "", {120, 120, 5100, 390}};
    ui::Label Label1{*this, "Label1", "日期", {5400, 180, 480, 255}};
    ui::ComboBox Cb_date{*this, "Cb_date", {5880, 120, 1200, 315}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "排序", {7320, 180, 480, 255}};
    ui::OptionButton Option1{*this, "Option1", "股票代號", {7800, 150, 1200, 255}};
    ui::OptionButton Option2{*this, "Option2", "券商", {9060, 150, 900, 255}};
    ui::CommandButton C_start{*this, "C_start", "查詢", {10080, 90, 900, 375}};
    ui::Grid MSF1{*this, "MSF1", {120, 600, 7215, 8895}};
    ui::Grid MSF2{*this, "MSF2", {7470, 600, 7215, 8895}};

    void C_start_Click();
    void set_grid_head();

protected:
    void Form_Load() override;
};

}  // namespace reports::broker
