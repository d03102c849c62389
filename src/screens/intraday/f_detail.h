#pragma once
// F_detail "個股走勢及成交明細": one stock's trading day. A query looks the
// entry up (a code, or part of a name, in user.fan's stkname), asks the
// outside intraday program of the chosen site for the day's trades through
// the mailbox (intraday_mailbox.h) and shows the day's quote figures, the
// trade list, the volume by trade size and by side, and the intraday chart
// (intraday_chart.h) with its optional pressure bands, volume by price and
// stop lines (stop_lines.h, which also store the day's five-minute bars).
//
// While a query waits for its answer every input of the window is blocked
// and "取消" ends the wait; closing the window ends it too. A query that
// does not get its answer leaves the window showing what it showed before,
// name included. Opened with a stock in detail_stk, the window queries it
// at once and empties detail_stk.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "screens/intraday/chart_labels.h"
#include "screens/intraday/intraday_chart.h"
#include "screens/intraday/intraday_mailbox.h"
#include "screens/intraday/stop_lines.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace screens::intraday {

class F_detail : public ui::Form {
public:
    F_detail();

    // ---- window state (the chart's part in `view`)
    IntradayView view;
    std::string shown_name;
    bool stop_lines_on = false;
    bool code_ready = false;
    std::vector<FiveMinBar> five_min_bars;
    std::vector<HalfHourBar> half_hour_bars;
    std::vector<ind::SarStop> stop_levels;
    // The wait for the outside program: poll interval and time-out.
    PollTiming poll_timing;
    bool waiting() const { return waiting_; }

    ui::Label Label2{*this, "Label2", "股票代號或名稱:", {240, 150, 1365, 255}};
    ui::TextBox T_stkno{*this, "T_stkno", {1605, 120, 735, 285}};
    ui::CommandButton C_find{*this, "C_find", "股", {2280, 120, 315, 315}};
    ui::CommandButton C_start{*this, "C_start", "查詢", {2760, 120, 1170, 255}};
    ui::CommandButton C_cancel{*this, "C_cancel", "取消", {4050, 120, 735, 255}};
    // As tall as the row above the title strip allows, the option buttons
    // clear of the caption.
    ui::Frame Frame1{*this, "Frame1", "下載", {6720, 0, 2535, 480}};
    ui::OptionButton Option1{Frame1, "Option1", "站台1", {120, 225, 1095, 225}};
    ui::OptionButton Option2{Frame1, "Option2", "站台2", {1320, 225, 1095, 225}};
    ui::CommandButton C_pres{*this, "C_pres", "壓力", {9480, 120, 495, 375}};
    ui::CommandButton C_sar{*this, "C_sar", "Sar", {9960, 120, 495, 375}};
    ui::CommandButton C_sep{*this, "C_sep", "分價", {10440, 120, 495, 375}};
    ui::Canvas P_top{*this, "P_top", {120, 480, 10815, 375}};
    TitleLabels title{P_top};
    ui::Label L_date{P_top, "L_date", "", {9120, 60, 1500, 255}};
    ui::Canvas P_lft{*this, "P_lft", {120, 840, 615, 5055}};
    ui::Canvas P_main{*this, "P_main", {720, 840, 6135, 5055}};
    ui::Grid MSF{*this, "MSF", {6840, 840, 4095, 6855}};
    // The size panel: a header cell per bucket, the buy and sale figures below.
    std::array<std::unique_ptr<ui::Label>, 4> L_bucket;
    ui::Label L_500_buy{*this, "L_500_buy", "-", {120, 6120, 600, 240}};
    ui::Label L_500_sale{*this, "L_500_sale", "-", {720, 6120, 600, 240}};
    ui::Label L_250_buy{*this, "L_250_buy", "-", {1320, 6120, 600, 240}};
    ui::Label L_250_sale{*this, "L_250_sale", "-", {1920, 6120, 600, 240}};
    ui::Label L_100_buy{*this, "L_100_buy", "-", {2520, 6120, 600, 240}};
    ui::Label L_100_sale{*this, "L_100_sale", "-", {3120, 6120, 600, 240}};
    ui::Label L_0_buy{*this, "L_0_buy", "-", {3720, 6120, 600, 240}};
    ui::Label L_0_sale{*this, "L_0_sale", "-", {4320, 6120, 600, 240}};
    ui::Canvas P_inout{*this, "P_inout", {4920, 5880, 1935, 255}};
    ui::Label L_out_caption{*this, "L_out_caption", "外", {4920, 6135, 240, 225}};
    ui::Label L_out{*this, "L_out", "0", {5160, 6135, 720, 225}};
    ui::Label L_in_caption{*this, "L_in_caption", "內", {5895, 6135, 240, 225}};
    ui::Label L_in{*this, "L_in", "0", {6135, 6135, 720, 225}};
    ui::Canvas P_under{*this, "P_under", {120, 6360, 6735, 855}};
    std::array<std::unique_ptr<ui::Label>, 10> Label10;
    QuoteFigures quote{P_under};
    ui::Label L_vib{P_under, "L_vib", "-", {3369, 465, 630, 300}};
    ui::Label L_last_c{P_under, "L_last_c", "-", {4716, 465, 630, 300}};
    ui::Label L_last_qty{P_under, "L_last_qty", "-", {6063, 465, 630, 300}};
    ui::Canvas P_chip{*this, "P_chip", {120, 7200, 6735, 495}};
    ChipLine chip{P_chip};

    void C_start_Click();
    void C_find_Click();
    void C_cancel_Click();
    void C_pres_Click();
    void C_sar_Click();
    void C_sep_Click();
    void T_stkno_KeyPress(int& key_ascii);

    void calc_limit_prices();
    void show_quote(const TradeAnswer& a);
    void load_tick_list();
    void calc_qty_by_prc();
    void draw_tick_chart();
    void build_5min_bars();
    void load_5min_bars();
    void make_30min_bars();
    void calc_stop_line();
    void draw_stop_lines();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;

private:
    class Wait;
    bool waiting_ = false;
    bool cancel_wait_ = false;
    std::string displayed_stk_;  // the stock whose day the window shows

    void run_query();
    bool look_up_entry(const std::string& entry);
    std::optional<TradeAnswer> wait_for_trades();
    void block_input(bool on);
    void show_previous_day();
    void fill_tick_grid();
    void redraw_chart();
    void toggle_switch(bool& flag);
};

}  // namespace screens::intraday
