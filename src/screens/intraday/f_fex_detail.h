#pragma once
// F_fex_detail "期指走勢及成交明細": one trading day of one index-futures
// contract, read from the local databases only: the contract's day row in
// user.fan (quote and open interest), its trades in detail.fan (the trade
// grid, the volume of each minute from 08:45 to 13:45 and the volume by
// price) and the intraday chart with its optional pressure bands, spot
// index and volume by price.
//
// The contract list holds the codes that have a day row on the newest day of
// table 222; the day starts there and the date button picks another. The
// grid and the volume tables are rebuilt only after a new contract or day
// was chosen; the switches redraw from the kept tables.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "screens/intraday/chart_labels.h"
#include "screens/intraday/intraday_chart.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/list_controls.h"

namespace screens::intraday {

// The 60 contract codes in list order: kinds 2, 3, 4, 5, 8, months 01 to 12.
std::array<std::string, 60> futures_codes();
// The day_class column of the spot index a contract follows ("cls_ms",
// "cls_23", "cls_28"); none for kind 5 and anything else.
std::optional<std::string> spot_column(std::string_view code);
// The spot index of a day from 09:01 on, in time order. Throws db::Error.
std::vector<MinutePoint> read_spot_index(const std::string& column, std::string_view date);
// Twips per point for the pane's height; 999999 when the range is not
// positive.
float futures_price_scale(double pane_height, float price_top, float price_bottom);

// The day row of a contract.
struct FuturesDay {
    std::string open, high, low, close, change, volume, open_interest;  // as stored
    float o = 0, h = 0, l = 0, c = 0, diff = 0;
};

class F_fex_detail : public ui::Form {
public:
    F_fex_detail();

    // ---- window state (the chart's part in `view`)
    IntradayView view;
    std::string shown_name;
    bool spot_index_on = false;
    bool list_stale = true;

    ui::ComboBox Combo1{*this, "Combo1", {120, 120, 2175, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label1{*this, "Label1", "查詢日期:", {2400, 165, 945, 255}};
    ui::CommandButton C_date{*this, "C_date", "", {3360, 120, 1095, 300}};
    ui::CommandButton C_start{*this, "C_start", "查詢", {4560, 120, 1095, 300}};
    ui::CommandButton C_normal{*this, "C_normal", "現貨", {8880, 120, 495, 375}};
    ui::CommandButton C_pres{*this, "C_pres", "壓力", {9375, 120, 495, 375}};
    ui::CommandButton C_sep{*this, "C_sep", "分價", {9870, 120, 495, 375}};
    ui::Canvas P_top{*this, "P_top", {120, 480, 10215, 375}};
    TitleLabels title{P_top};
    ui::Label L_date{P_top, "L_date", "", {8400, 60, 1700, 255}};
    ui::Canvas P_lft{*this, "P_lft", {120, 840, 615, 5055}};
    ui::Canvas P_main{*this, "P_main", {720, 840, 6135, 5055}};
    ui::Grid MSF{*this, "MSF", {6840, 840, 3495, 6405}};
    ui::Canvas P_under{*this, "P_under", {120, 5940, 6735, 855}};
    std::array<std::unique_ptr<ui::Label>, 10> Label10;
    QuoteFigures quote{P_under};
    ui::Label L_pnt{P_under, "L_pnt", "-", {3369, 465, 630, 300}};
    ui::Label L_pnt_diff{P_under, "L_pnt_diff", "-", {4716, 465, 630, 300}};
    ui::Label L_un_num{P_under, "L_un_num", "-", {6063, 465, 630, 300}};
    ui::Canvas P_chip{*this, "P_chip", {120, 6795, 6735, 495}};
    ChipLine chip{P_chip};

    void Combo1_Click();
    void C_date_Click();
    void C_start_Click();
    void C_normal_Click();
    void C_pres_Click();
    void C_sep_Click();

    void calc_limit_prices();
    void show_quote(const FuturesDay& d);
    void load_tick_list();
    void calc_qty_by_prc();
    void draw_tick_chart();

protected:
    void Form_Load() override;

private:
    bool quote_shown_ = false;  // close_price is the shown day's close

    void run_query();
    std::optional<FuturesDay> read_day_row() const;
    void clear_day_figures();
    void show_trade_date();
};

}  // namespace screens::intraday
