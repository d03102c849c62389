#pragma once
// F_daily_pan "大盤資訊": one trading day of the listed or the OTC market: the
// index with its change, high, low and two sub-indices; turnover, trades,
// orders and the counts of rising, falling and unchanged stocks; margin and
// short-sale totals; the three institutional groups' buying and selling; and
// the intraday chart of the index and the order book (market_chart.h).
//
// The window opens on the newest day of the trading calendar (table 2330)
// and runs the query; the date button picks a day and queries it at once,
// 查詢 queries the shown day for the market chosen. A day without its
// daily2 / daily3 row is reported and changes nothing shown.

#include <memory>
#include <string>
#include <vector>

#include "screens/market/market_chart.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace screens::market {

class F_daily_pan : public ui::Form {
public:
    F_daily_pan();

    std::string mkt_date_key;
    std::string mkt_date_text;
    float mkt_prev_close = 0;
    float mkt_max_dist = 0;
    PlotGeometry plot;

    ui::Label Label1{*this, "Label1", "日期", {240, 240, 450, 255}};
    ui::CommandButton C_date{*this, "C_date", "", {720, 120, 1095, 375}};
    ui::Frame Frame1{*this, "Frame1", "", {2160, 120, 2535, 375}};
    ui::OptionButton Option1{Frame1, "Option1", "集中市場", {60, 60, 1200, 255}};
    ui::OptionButton Option2{Frame1, "Option2", "櫃檯市場", {1320, 60, 1200, 255}};
    ui::CommandButton C_start{*this, "C_start", "查詢", {4920, 120, 1215, 375}};

    // Bands and panels (drawn first, so the labels lie on top).
    ui::Label L_band_title{*this, "L_band_title", "", {240, 600, 6615, 375}};
    ui::Label L_band_info{*this, "L_band_info", "", {6840, 600, 2295, 375}};
    ui::Label L_panel_info{*this, "L_panel_info", "", {6840, 960, 2295, 5295}};
    ui::Label L_band_margin{*this, "L_band_margin", "", {240, 6240, 4335, 255}};
    ui::Label L_panel_margin{*this, "L_panel_margin", "", {240, 6480, 4335, 1455}};
    ui::Label L_band_inst{*this, "L_band_inst", "", {4560, 6240, 4575, 255}};
    ui::Label L_panel_inst{*this, "L_panel_inst", "", {4560, 6480, 4575, 1455}};

    ui::Label L_title{*this, "L_title", "92/12/31  集中市場", {390, 660, 2115, 315}};
    ui::Label Label45{*this, "Label45", "大 盤 資 訊", {6900, 660, 2175, 255}};
    ui::Label Label43{*this, "Label43", "當 日 融 資 券", {300, 6240, 4215, 255}};
    ui::Label Label44{*this, "Label44", "法 人 買 賣 超", {4620, 6240, 4455, 255}};
    ui::Canvas P_main{*this, "P_main", {240, 960, 6615, 5295}};
    ui::Label L_lastc{P_main, "L_lastc", "", kRefLabelBox};
    ui::LineControl Line1{*this, "Line1", 4800, 7080, 9000, 7080};

    // Index block.
    ui::Label L_point{*this, "L_point", "-", {6960, 1320, 840, 255}};
    ui::Label L_point_diff{*this, "L_point_diff", "-", {7800, 1320, 600, 255}};
    ui::Label L_point_rate{*this, "L_point_rate", "-", {8400, 1320, 690, 255}};
    ui::Label L_point_h{*this, "L_point_h", "-", {7080, 1920, 900, 255}};
    ui::Label L_point_l{*this, "L_point_l", "-", {8040, 1920, 900, 255}};
    ui::Label L_point_n8{*this, "L_point_n8", "-", {7080, 2520, 900, 255}};
    ui::Label L_point_n3{*this, "L_point_n3", "-", {8040, 2520, 900, 255}};
    // Totals block.
    ui::Label L_ok_amt{*this, "L_ok_amt", "-", {7800, 2880, 720, 240}};
    ui::Label L_ok_num{*this, "L_ok_num", "-", {7680, 3120, 840, 240}};
    ui::Label L_ok_qty{*this, "L_ok_qty", "-", {7680, 3360, 840, 240}};
    ui::Label L_con_buy_num{*this, "L_con_buy_num", "-", {7680, 3720, 840, 240}};
    ui::Label L_con_sale_num{*this, "L_con_sale_num", "-", {7680, 3960, 840, 240}};
    ui::Label L_con_num_diff{*this, "L_con_num_diff", "-", {7680, 4200, 840, 240}};
    ui::Label L_con_buy_qty{*this, "L_con_buy_qty", "-", {7680, 4560, 840, 240}};
    ui::Label L_con_sale_qty{*this, "L_con_sale_qty", "-", {7680, 4800, 840, 240}};
    ui::Label L_con_qty_diff{*this, "L_con_qty_diff", "-", {7680, 5040, 840, 240}};
    ui::Label L_up{*this, "L_up", "-", {7800, 5400, 720, 240}};
    ui::Label L_down{*this, "L_down", "-", {7800, 5640, 720, 240}};
    ui::Label L_evn{*this, "L_evn", "-", {7800, 5880, 720, 240}};
    // Margin and short block.
    ui::Label L_ts_today{*this, "L_ts_today", "-", {1440, 6600, 700, 240}};
    ui::Label L_ts_last{*this, "L_ts_last", "-", {1440, 6840, 700, 240}};
    ui::Label L_ts_diff{*this, "L_ts_diff", "-", {1440, 7080, 700, 240}};
    ui::Label L_ts_buy{*this, "L_ts_buy", "-", {1440, 7320, 700, 240}};
    ui::Label L_ts_sale{*this, "L_ts_sale", "-", {1440, 7560, 700, 240}};
    ui::Label L_ch_today{*this, "L_ch_today", "-", {3480, 6600, 760, 240}};
    ui::Label L_ch_last{*this, "L_ch_last", "-", {3480, 6840, 760, 240}};
    ui::Label L_ch_diff{*this, "L_ch_diff", "-", {3480, 7080, 760, 240}};
    ui::Label L_ch_buy{*this, "L_ch_buy", "-", {3480, 7320, 760, 240}};
    ui::Label L_ch_sale{*this, "L_ch_sale", "-", {3480, 7560, 760, 240}};
    // Institutional block.
    ui::Label L_f_diff{*this, "L_f_diff", "-", {4800, 6840, 780, 240}};
    ui::Label L_t_diff{*this, "L_t_diff", "-", {5880, 6840, 780, 240}};
    ui::Label L_s_diff{*this, "L_s_diff", "-", {6960, 6840, 780, 240}};
    ui::Label L_all_diff{*this, "L_all_diff", "-", {8040, 6840, 780, 240}};
    ui::Label L_f_buy{*this, "L_f_buy", "-", {4800, 7200, 780, 240}};
    ui::Label L_t_buy{*this, "L_t_buy", "-", {5880, 7200, 780, 240}};
    ui::Label L_s_buy{*this, "L_s_buy", "-", {6960, 7200, 780, 240}};
    ui::Label L_all_buy{*this, "L_all_buy", "-", {8040, 7200, 780, 240}};
    ui::Label L_f_sale{*this, "L_f_sale", "-", {4800, 7560, 780, 240}};
    ui::Label L_t_sale{*this, "L_t_sale", "-", {5880, 7560, 780, 240}};
    ui::Label L_s_sale{*this, "L_s_sale", "-", {6960, 7560, 780, 240}};
    ui::Label L_all_sale{*this, "L_all_sale", "-", {8040, 7560, 780, 240}};

    void C_date_Click();
    void C_start_Click();

protected:
    void Form_Load() override;

private:
    std::vector<std::unique_ptr<ui::Label>> captions_;  // caption and unit labels

    void place_captions();
    bool listed() const { return Option1.value(); }
    void show_index_row(bool found, double close, double high, double low, double diff);
};

}  // namespace screens::market
