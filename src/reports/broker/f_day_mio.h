#pragma once
// F_day_mio "券商別股票進出": what one broker traded of each stock on one
// day, from its day table sn<number>: MSF1 the stocks it bought at least as
// much of as it sold, MSF2 those it sold more of. Opens with nothing chosen
// and two ruled, empty lists; "查詢" finds the broker by name (the lowest
// number 1 to 200 carrying it, else "券商名稱錯誤") and fills both lists for
// the chosen date and ordering. The dates offered are those of broker 2's
// table. Reads mio.fan, writes nothing.

#include "reports/broker/broker_lists.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/list_controls.h"

namespace reports::broker {

class F_day_mio : public ui::Form {
public:
    F_day_mio();

    BrokerNames broker_names;

    ui::Label L_sn{*this, "L_sn", "", {60, 150, 2160, 330}};
    ui::Label Label1{*this, "Label1", "券商", {2280, 180, 420, 255}};
    ui::ComboBox Cb_sn{*this, "Cb_sn", {2700, 120, 1260, 315}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "日期", {4020, 180, 420, 255}};
    ui::ComboBox Cb_date{*this, "Cb_date", {4440, 120, 1020, 315}, ui::ComboStyle::dropdown_list};
    ui::Label Label3{*this, "Label3", "排序", {5520, 180, 420, 255}};
    ui::OptionButton Option1{*this, "Option1", "買賣超", {5940, 150, 960, 255}};
    ui::OptionButton Option2{*this, "Option2", "代號", {6960, 150, 780, 255}};
    ui::CommandButton C_start{*this, "C_start", "查詢", {7860, 90, 840, 375}};
    ui::Grid MSF1{*this, "MSF1", {120, 600, 4575, 8895}};
    ui::Grid MSF2{*this, "MSF2", {4800, 600, 4575, 8895}};

    void C_start_Click();
    void set_grid_head();

protected:
    void Form_Load() override;
};

}  // namespace reports::broker
