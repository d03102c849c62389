#pragma once
// F_dss "策略選股": four daily selections side by side.
//   top left     in/out flow surge (MSF1) and plunge (MSF2), date C_date1
//   bottom left  alert radar (MSF3), date C_date2
//   top right    trend-line breaks up (MSF4) and down (MSF5), latest day
//   bottom right institutions trapped (MSF6) and absolute buying (MSF7),
//                latest day, filled at load only
// The load finds the latest trading day (newest row of table 2330), writes
// it on both date buttons and runs the four selections. A "搜尋" button
// reruns its panel with the panel's date and filters.
//
// The stars and the share header "百分比" are drawn at 7 points; each grid's
// font steps down from 9 points (to 7) until its widest texts ("100%", a
// three-digit average cost "115.00") show whole at the set column widths.
//
// An empty threshold box counts as 0; a listed stock whose day table or day
// row is missing is left out; a click on the header or on an empty grid does
// nothing. A database that cannot be read stops the panel's run with a
// message and leaves its grids empty.
//
// Hand-offs: a double click on MSF1, MSF2, MSF6 or MSF7 shows the stock in
// the chart window; a click on MSF3 opens the alert-radar history F_sugest
// anew on the stock and on the panel's date; a click on MSF4 or MSF5 opens
// the support/resistance screen F_cut_line anew on the stock.

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace reports::strategy_pick {

class F_dss : public ui::Form {
public:
    F_dss();

    std::string data_date;      // date_key of the latest trading day
    std::string sel_date_key;   // date_key of the run
    std::string sel_date_text;  // its screen form

    ui::Label L_title1{*this, "L_title1", "進  出  貨  指  標  選  股", {480, 180, 6555, 315}};
    ui::Label Label2{*this, "Label2", "日期", {240, 600, 435, 255}};
    ui::CommandButton C_date1{*this, "C_date1", "930101", {660, 540, 795, 255}};
    ui::CheckBox Ch_flt1{*this, "Ch_flt1", "成交量>=10日均量", {1560, 540, 1935, 255}};
    ui::CheckBox Ch_flt2{*this, "Ch_flt2", "股價大於5元", {3360, 540, 1395, 255}};
    ui::CheckBox Ch_flt3{*this, "Ch_flt3", "成交量>=", {4740, 540, 1095, 255}};
    ui::TextBox T_qty1{*this, "T_qty1", {5760, 540, 675, 270}};
    ui::CommandButton C_start1{*this, "C_start1", "搜尋", {6540, 540, 975, 255}};
    ui::Label Label3{*this, "Label3", "進  出  貨  量  暴  增", {300, 900, 3315, 255}};
    ui::Label Label1{*this, "Label1", "進  出  貨  量  暴  減", {4020, 900, 3315, 255}};
    ui::Grid MSF1{*this, "MSF1", {120, 1140, 3735, 4035}};
    ui::Grid MSF2{*this, "MSF2", {3840, 1140, 3735, 4035}};

    ui::Label L_title2{*this, "L_title2", "個  股  雷  達  預  警  選  股", {540, 5280, 6555, 315}};
    ui::Label Label4{*this, "Label4", "日期", {240, 5700, 435, 255}};
    ui::CommandButton C_date2{*this, "C_date2", "930101", {660, 5640, 795, 255}};
    ui::CheckBox Ch_flt4{*this, "Ch_flt4", "訊號強度>=", {1560, 5640, 1215, 255}};
    ui::TextBox T_qty2{*this, "T_qty2", {2820, 5640, 255, 270}};
    ui::Label Label5{*this, "Label5", "顆星", {3120, 5700, 435, 255}};
    ui::CommandButton C_start2{*this, "C_start2", "搜尋", {6540, 5640, 975, 255}};
    ui::Grid MSF3{*this, "MSF3", {120, 6000, 7455, 3855}};

    ui::Label L_title3{*this, "L_title3", "趨  勢  線  選  股", {7920, 180, 6975, 315}};
    ui::CheckBox Ch_flt5{*this, "Ch_flt5", "成交量>=10日均量", {7800, 540, 1815, 255}};
    ui::CheckBox Ch_flt6{*this, "Ch_flt6", "股價大於5元", {9720, 540, 1395, 255}};
    ui::CheckBox Ch_flt7{*this, "Ch_flt7", "成交量>=", {11220, 540, 1095, 255}};
    ui::TextBox T_qty3{*this, "T_qty3", {12360, 540, 675, 270}};
    ui::CommandButton C_start3{*this, "C_start3", "搜尋", {14100, 540, 975, 255}};
    ui::Label Label99{*this, "Label99", "突  破  中  長  線  壓  力", {7860, 900, 3315, 255}};
    ui::Label Label9{*this, "Label9", "跌  破  中  長  線  支  撐", {11640, 900, 3315, 255}};
    ui::Grid MSF4{*this, "MSF4", {7680, 1140, 3735, 4035}};
    ui::Grid MSF5{*this, "MSF5", {11400, 1140, 3735, 4035}};

    ui::Label L_title4{*this, "L_title4", "法  人  買  超  選  股", {7920, 5280, 6975, 315}};
    ui::Label Label6{*this, "Label6", "法  人  籌  碼  套  牢  個  股", {7920, 5640, 3315, 255}};
    ui::Label Label7{*this, "Label7", "法  人  絕  對  買  超", {11580, 5640, 3315, 255}};
    ui::Grid MSF6{*this, "MSF6", {7680, 5880, 3735, 3975}};
    ui::Grid MSF7{*this, "MSF7", {11400, 5880, 3735, 3975}};

    void C_date1_Click();
    void C_date2_Click();
    void C_start1_Click();  // in/out flow
    void C_start2_Click();  // alert radar
    void C_start3_Click();  // trend-line breaks
    void sel_by_wise_chip();
    void MSF3_Click();
    void T_qty_KeyPress(ui::TextBox& box, int& key_ascii);
    void T_qty_LostFocus(ui::TextBox& box);

protected:
    void Form_Load() override;

private:
    void set_grid_heads();
    // Shows the stock of the grid's current row in the chart window.
    void show_in_chart(ui::Grid& g);
    // Opens the support/resistance screen anew on the current row's stock.
    void show_cut_line(ui::Grid& g);
    void fill_in_out(ui::Grid& g, const std::string& flag);
    void fill_cut_line(ui::Grid& g, const std::string& flag_column);
};

}  // namespace reports::strategy_pick
