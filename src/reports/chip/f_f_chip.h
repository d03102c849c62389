#pragma once
// F_f_chip "法人籌碼估算": the stocks carrying the latest day's institutional
// chip marks (table wise) for a chosen institution and kind of mark, or the
// chip-advantage stocks, in a list that is saved as a stock-list file or
// handed to the shared stock list; beside it one stock's estimated holdings
// by price level (table pres), drawn for a clicked row or a stock looked up by
// code or name, with a line following the mouse.
//
// The list holds at most 800 stocks (the user is told when a day has more);
// a chart reads at most 100 price levels.

#include <string>
#include <vector>

#include "reports/chip/chip_chart.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace reports::chip {

inline constexpr int kMaxListed = 800;

class F_f_chip : public ui::Form {
public:
    F_f_chip();

    ui::Shape Shape_red{*this, "Shape_red", ui::ShapeKind::rectangle, {3240, 120, 6735, 375}};
    ui::Shape Shape_white{*this, "Shape_white", ui::ShapeKind::rectangle, {3240, 480, 6735, 495}};
    ui::Shape Shape_cyan{*this, "Shape_cyan", ui::ShapeKind::rectangle, {3240, 960, 6735, 375}};
    ui::ComboBox Combo1{*this, "Combo1", {240, 120, 975, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Combo2{*this, "Combo2", {1200, 120, 1455, 300}, ui::ComboStyle::dropdown_list};
    ui::CommandButton C_start{*this, "C_start", "開始搜尋", {240, 480, 2415, 375}};
    ui::ListBox List1{*this, "List1", {240, 840, 2415, 7440}};
    ui::CommandButton C_wise{*this, "C_wise", "具籌碼優勢個股", {240, 8280, 2415, 375}};
    ui::CommandButton C_save{*this, "C_save", "存檔", {240, 8760, 855, 375}};
    ui::CommandButton C_stk_tmp{*this, "C_stk_tmp", "匯出", {1080, 8760, 855, 375}};
    ui::CommandButton C_cls{*this, "C_cls", "清除", {1920, 8760, 735, 375}};
    ui::Label Label2{*this, "Label2", std::string(33, '=') + "籌碼分佈" + std::string(32, '='), {3360, 240, 6615, 255}};
    ui::Label L_stk_title{*this, "L_stk_title", "", {3360, 600, 1695, 375}};
    ui::Label Label4{*this, "Label4", "立即查詢", {5100, 600, 855, 255}};
    ui::TextBox Text1{*this, "Text1", {5940, 600, 735, 270}};
    ui::CommandButton C_find{*this, "C_find", "股", {6660, 600, 315, 255}};
    ui::CommandButton C_stk{*this, "C_stk", "查詢", {7020, 600, 735, 255}};
    ui::Label Label5{*this, "Label5", "(請輸入股票代號或名稱)", {7860, 600, 2055, 255}};
    ui::Label Label3_4{*this, "Label3_4", "股價", {3360, 1080, 495, 255}};
    ui::Label Label3_0{*this, "Label3_0", "外資", {4080, 1080, 495, 255}};
    ui::Label Label3_1{*this, "Label3_1", "投信", {5520, 1080, 495, 255}};
    ui::Label Label3_2{*this, "Label3_2", "自營商", {6840, 1080, 735, 255}};
    ui::Label Label3_3{*this, "Label3_3", "三大法人", {8280, 1080, 735, 255}};
    ui::Canvas P_price{*this, "P_price", {3240, 1320, 735, 7815}};
    ui::Canvas P_main{*this, "P_main", {3960, 1320, 6015, 7815}};
    ui::Label L_now{*this, "L_now", "目前-> 股價", {2760, 2040, 615, 615}};
    // The note stands just under the chart, not over its last row of pixels.
    ui::Label Label6{*this, "Label6", "*本表中之數值皆為估算值，並非實際買賣數量。", {3960, 9135, 3975, 255}};

    const std::string& data_date() const { return data_date_; }
    const std::vector<std::string>& listed() const { return sel_stks_; }
    int track_y() const { return track_y_; }

    // Draws the holdings of chip_stk_no on data_date.
    void draw_chip_by_prc();

protected:
    void Form_Load() override;

private:
    void C_start_Click();
    void C_wise_Click();
    void List1_Click();
    void C_stk_Click();
    void C_find_Click();
    void C_save_Click();
    void C_stk_tmp_Click();
    void C_cls_Click();
    void P_main_MouseMove(double y);

    void select(const std::string& condition);
    void clear_chart();
    std::vector<std::string> entries() const;

    std::string data_date_;
    std::string today_roc_;
    std::vector<std::string> sel_stks_;
    std::string chip_stk_no_;
    std::string chip_stk_name_;
    int track_y_ = -80;
};

}  // namespace reports::chip
