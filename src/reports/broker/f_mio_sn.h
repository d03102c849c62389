#pragma once
// F_mio_sn "股票別券商進出": for one stock, the brokers that traded it most
// over the last three broker-data days, and how one broker's position in it
// built up over the last 40 broker-data days, drawn under the stock's
// candles and volume of the same days. The chosen broker's running net is
// re-based on the day of the red button under the chart; the mouse over a
// pane reads out the day under it. Reads mio.fan and user.fan, writes
// nothing. Opened with a stock in detail_stk it queries that stock at once.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "reports/broker/stock_flow.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace reports::broker {

class F_mio_sn : public ui::Form {
public:
    F_mio_sn();

    // ---- window state
    std::string sn_from_date, sn_rank_date, sn_stk_no, sn_stk_name;
    SnDays sn_days{};
    SnNets sn_net{};
    std::array<std::string, kSnBrokers + 1> sn_names;
    int sn_base_day = 30;
    int sn_broker_max = kSnBrokers;
    bool sn_loaded = false;
    long sn_cursor_x = -80;
    NetRange sn_range;
    SnScale sn_scale_;

    ui::Label L_stkno{*this, "L_stkno", "", {240, 60, 1815, 315}};
    ui::Label Label2{*this, "Label2", "立即查詢", {2280, 120, 855, 195}};
    ui::TextBox T_stkno{*this, "T_stkno", {3120, 60, 735, 285}};
    ui::CommandButton C_find{*this, "C_find", "股", {3840, 60, 315, 315}};
    ui::CommandButton C_start{*this, "C_start", "查詢", {4320, 60, 615, 315}};
    ui::Label Label3{*this, "Label3", "(請輸入股票代號或名稱)", {5040, 120, 2055, 195}};
    ui::Canvas P_main_l{*this, "P_main_l", {0, 360, 735, 3375}};
    ui::Canvas P_main_m{*this, "P_main_m", {720, 360, 9615, 3375}};
    ui::Canvas P_main_r{*this, "P_main_r", {10320, 360, 1575, 3375}};
    ui::Canvas Picture5{*this, "Picture5", {0, 3720, 735, 255}};
    ui::Canvas P_mid{*this, "P_mid", {720, 3720, 9615, 255}};
    ui::Canvas Picture1{*this, "Picture1", {10320, 3720, 1575, 255}};
    ui::Canvas P_qty_l{*this, "P_qty_l", {0, 3960, 735, 855}};
    ui::Canvas P_qty_m{*this, "P_qty_m", {720, 3960, 9615, 855}};
    ui::Canvas P_qty_r{*this, "P_qty_r", {10320, 3960, 1575, 855}};
    ui::Canvas P_sn_l{*this, "P_sn_l", {0, 4800, 735, 5175}};
    ui::Canvas P_sn_m{*this, "P_sn_m", {720, 4800, 9615, 5175}};
    ui::Canvas P_sn_r{*this, "P_sn_r", {10320, 4800, 1575, 5175}};
    std::array<std::unique_ptr<ui::CommandButton>, kSnDays + 1> C_z;  // 1..40

    ui::Label L_stk_date{P_main_r, "L_stk_date", "", {120, 120, 1335, 255}};
    ui::Label L_stk_o{P_main_r, "L_stk_o", "", {120, 360, 1335, 255}};
    ui::Label L_stk_h{P_main_r, "L_stk_h", "", {120, 600, 1335, 255}};
    ui::Label L_stk_l{P_main_r, "L_stk_l", "", {120, 840, 1335, 255}};
    ui::Label L_stk_c{P_main_r, "L_stk_c", "", {120, 1080, 1335, 255}};
    ui::Label L_stk_diff{P_main_r, "L_stk_diff", "", {120, 1320, 1335, 255}};
    ui::Label L_stk_qty{P_qty_r, "L_stk_qty", "", {120, 120, 1335, 255}};
    ui::Label L_total{P_sn_r, "L_total", "", {120, 120, 1335, 255}};
    ui::Label L_sqty{P_sn_r, "L_sqty", "", {120, 360, 1335, 255}};
    ui::ListBox List1{P_sn_r, "List1", {0, 660, 1455, 4380}};
    ui::Label L_mname{P_sn_m, "L_mname", "", {240, 120, 1815, 375}};

    void C_start_Click();
    void C_find_Click();
    void List1_Click();
    void C_z_Click(int index);

    // Drawing.
    void draw_sn_chart();
    void calc_sn_cum();
    void get_sn_scale();
    void clear_sn_panes();
    void show_bar_info(double x);

protected:
    void Form_Load() override;

private:
    void show_day(int d);
    void show_broker_day(int b, int d);
    void move_cursor_line(long x);
    void clear_read_outs();
};

}  // namespace reports::broker
