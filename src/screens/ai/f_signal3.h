#pragma once
// The manual AI pick ("AI選股運算"): records one pick for the chart's stock
// in dbo.ai, or in dbo.ai2 with "週線" ticked. The entry is the close of the
// newest of the chart's last five shown bars dated on or before the chosen
// date, the stop the low (long) or high (short) of the bar before it; with no
// such pair of bars, or over a closed pick, nothing is written and a message
// says why. "列表" lists the open picks dated on or after the chosen date.
// No command opens it; the main window closes it at the end.

#include <string>
#include <vector>

#include "data/remote/online_tables.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace screens::ai {

class F_signal3 : public ui::Form {
public:
    F_signal3();

    ui::Label Label1{*this, "Label1", "查詢日期", {120, 120, 900, 255}};
    ui::CommandButton C_date{*this, "C_date", "", {1050, 60, 1200, 360}};
    ui::OptionButton Opt1[2]{{*this, "Opt1(0)", "多單", {2400, 90, 800, 300}},
                             {*this, "Opt1(1)", "空單", {3240, 90, 800, 300}}};
    ui::CheckBox Chk_wk{*this, "Chk_wk", "週線", {4080, 90, 800, 300}};
    ui::CommandButton C_ok{*this, "C_ok", "確定", {4980, 60, 1000, 360}};
    ui::CommandButton C_list{*this, "C_list", "列表", {6060, 60, 1000, 360}};
    ui::Label Label5{*this, "Label5", "AI  多 訊 個 股", {60, 540, 4500, 255}};
    ui::Label Label6{*this, "Label6", "AI  空 訊 個 股", {4620, 540, 4500, 255}};
    ui::ListBox List4{*this, "List4", {60, 840, 4500, 3600}};
    ui::ListBox List5{*this, "List5", {4620, 840, 4500, 3600}};

    void C_ok_Click();
    void load_open_picks();

protected:
    void Form_Load() override;

private:
    void C_date_Click();
    remote::PickTable table() const;

    std::vector<remote::PickRow> open_long_, open_short_;
};

}  // namespace screens::ai
