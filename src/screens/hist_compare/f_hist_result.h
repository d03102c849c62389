#pragma once
// F_hist_result "大盤歷史線形比對": takes the 1 to 10 index bars the chart
// marked (app::shell().range_dates and range_bars), codes their shape, and
// searches the index's history for the periods of the same shape, exactly
// or within a tolerance of 1 or 2 on every code. It lists the matches by
// their first and last date, counts how the index closed one and three
// trading days after them (up or down, by size), and draws the sample and
// the chosen match among its 80 days with volumes. Reads comb.fan and
// user.fan, writes nothing.
//
// Showing the window again after the chart marked another range takes the
// new range (the labels, the codes and the sample chart follow it).

#include <array>
#include <string>

#include "screens/hist_compare/hist_search.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace screens::hist {

class F_hist_result : public ui::Form {
public:
    F_hist_result();

    // ---- window state
    Sample sample;  // sample_codes, sample_prices, sample_high, sample_low
    int sample_bars = 0;
    std::array<std::string, 2> sample_dates;
    std::vector<std::string> hit_periods;  // entry k - 1: the k-th match, first and last date key joined
    std::string sel_period;

    ui::CommandButton Command4{*this, "Command4", "比對條件", {120, 60, 3000, 300}};
    ui::Label Label1{*this, "Label1", "選取範圍:", {240, 480, 900, 255}};
    ui::Label L_dte0{*this, "L_dte0", "", {1140, 480, 840, 255}};
    ui::Label Label2{*this, "Label2", "~", {1980, 480, 180, 255}};
    ui::Label L_dte1{*this, "L_dte1", "", {2160, 480, 840, 255}};
    ui::Label Label3{*this, "Label3", "K線數目:", {240, 840, 900, 255}};
    ui::Label L_knum{*this, "L_knum", "", {1140, 840, 600, 255}};
    ui::Label Label4{*this, "Label4", "比對期間:", {240, 1200, 900, 255}};
    ui::TextBox T_dur0{*this, "T_dur0", {1140, 1155, 840, 300}};
    ui::Label Label6{*this, "Label6", "~", {1980, 1200, 180, 255}};
    ui::TextBox T_dur1{*this, "T_dur1", {2160, 1155, 840, 300}};
    ui::Frame Frame1{*this, "Frame1", "比對方式", {180, 1560, 2940, 1200}};
    ui::OptionButton Option1{Frame1, "Option1", "完全比對 (相似度最高)", {120, 270, 2700, 255}};
    ui::OptionButton Option2{Frame1, "Option2", "模糊比對 1 (容許誤差+1)", {120, 570, 2700, 255}};
    ui::OptionButton Option3{Frame1, "Option3", "模糊比對 2 (容許誤差+2)", {120, 870, 2700, 255}};

    ui::CommandButton Command3{*this, "Command3", "比對結果分析", {3240, 60, 3180, 300}};
    ui::Label Label5{*this, "Label5", "搜尋結果:　共", {3360, 480, 1260, 255}};
    ui::Label L_ans_num{*this, "L_ans_num", "", {4620, 480, 600, 255}};
    ui::Label Label7{*this, "Label7", "筆比對成功", {5220, 480, 1200, 255}};
    ui::Label Label8{*this, "Label8", "0--------30--------60--------", {4500, 900, 1980, 255}};
    ui::Label Label9{*this, "Label9", "次日漲", {3240, 1260, 540, 255}};
    ui::Label Label10{*this, "Label10", "次日跌", {3240, 1620, 540, 255}};
    ui::Label L_31{*this, "L_31", "三日漲", {3240, 1980, 540, 255}};
    ui::Label L_32{*this, "L_32", "三日跌", {3240, 2340, 540, 255}};
    std::array<ui::Label, 4> L_next_up{counter_row("L_next_up", 1260)};
    std::array<ui::Label, 4> L_next_down{counter_row("L_next_down", 1620)};
    std::array<ui::Label, 4> L_3day_up{counter_row("L_3day_up", 1980)};
    std::array<ui::Label, 4> L_3day_down{counter_row("L_3day_down", 2340)};

    ui::CommandButton Command1{*this, "Command1", "比對成功日期", {6540, 60, 1800, 300}};
    ui::ListBox List1{*this, "List1", {6540, 360, 1800, 2400}};
    ui::CommandButton Command2{*this, "Command2", "比對樣板", {8400, 60, 1935, 300}};
    ui::Canvas P_samp{*this, "P_samp", {8400, 360, 1935, 1860}};
    ui::CommandButton C_start{*this, "C_start", "開始搜尋", {8400, 2340, 1935, 420}};

    ui::Canvas P_top{*this, "P_top", {120, 2880, 10215, 255}};
    ui::Label L_dur{P_top, "L_dur", "", {0, 0, 10215, 255}};
    ui::Canvas P_main_l{*this, "P_main_l", {120, 3120, 735, 4215}};
    ui::Canvas P_main_m{*this, "P_main_m", {840, 3120, 9495, 4215}};
    ui::Canvas Picture5{*this, "Picture5", {120, 7320, 735, 255}};
    ui::Canvas P_mid{*this, "P_mid", {840, 7320, 9495, 255}};
    ui::Canvas P_qty_l{*this, "P_qty_l", {120, 7560, 735, 1215}};
    ui::Canvas P_qty_m{*this, "P_qty_m", {840, 7560, 9495, 1215}};
    ui::Label Label11{P_qty_l, "Label11", "成交量", {0, 60, 720, 1100}};

    void C_start_Click();
    void List1_Click();
    // Codes the marked range and draws it (the load's steps).
    void code_sample_bars();
    void draw_sample_bars();
    void draw_hit_chart();
    // Coming to the front after the chart marked another range takes it.
    void Form_Activate() override;

protected:
    void Form_Load() override;

private:
    std::array<ui::Label, 4> counter_row(const std::string& name, double top);
    void take_marked_range();
    void show_counts(const HistResult& r);
};

// Registers F_hist_result by its name.
void register_hist_result();

}  // namespace screens::hist
