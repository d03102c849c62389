#pragma once
// F_trade1 "大盤多空力道分析圖": the market's bull and bear power between two
// days: a strip with both totals and their difference, and one row per
// 10-point band of the index with the bull and bear values as bars left and
// right of a centre line and the net as a filled bar. Opens on the range
// the chart handed over in app::shell().range_dates (else on the newest day
// of 2330), computes at once, recomputes with 查詢, and closes itself when
// another window becomes active, except while its date picker is open. Reads
// comb.fan and user.fan.

#include "reports/broker/market_power.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace reports::broker {

class F_trade1 : public ui::Form {
public:
    F_trade1();

    bool picking_date = false;
    MarketPower power;  // of the last computation

    ui::Label Label1{*this, "Label1", "起始日", {120, 180, 600, 255}};
    ui::CommandButton C_date1{*this, "C_date1", "", {720, 120, 855, 255}};
    ui::Label Label2{*this, "Label2", "終止日", {1800, 180, 600, 255}};
    ui::CommandButton C_date2{*this, "C_date2", "", {2400, 120, 855, 255}};
    ui::CommandButton C_ok{*this, "C_ok", "查詢", {3600, 120, 1335, 255}};
    ui::Canvas P_ttl{*this, "P_ttl", {120, 480, 4815, 375}};
    ui::Canvas P_dtl{*this, "P_dtl", {120, 960, 4815, 8415}};

    void C_date1_Click();
    void C_date2_Click();
    void C_ok_Click();

protected:
    void Form_Load() override;
    void Form_Deactivate() override;

private:
    void pick_date(ui::CommandButton& b);
    void draw(long close_band);
};

}  // namespace reports::broker
