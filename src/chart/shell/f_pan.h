#pragma once
// The chart window "看盤畫面": a document window of the main frame that shows
// one stock at a time. Its state (bar tables, counts, view, flags) is
// chart_state() (chart/chart_state.h); the window holds the controls and the
// event handlers. Procedures of the chart's other parts take the window as
// their first argument and live in their own folders (render/, osc/, tools/,
// notes/, online/ ...).
//
// Opening the window (Form_Load) gives every value its start value, reads
// the chart's settings files, builds the indicator list and the intraday time
// tables, loads the stock of stk_list slot 0 and posts "chg_wall", which the
// command poller turns into the first drawing. Each step of the opening runs
// on its own: a missing settings file gives its default, and a step that
// fails does not keep the later ones from running.

#include <array>
#include <string>
#include <vector>

#include "chart/frame_marks.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/list_controls.h"
#include "ui/timer.h"

namespace chart {

class f_pan : public ui::Form {
public:
    f_pan();

    // Loads cur_stk into the day, week and month series, sets the code,
    // name and fundamentals labels and shows the current period again. A
    // stock that cannot be loaded is told in a message; the chart then keeps
    // showing what it showed. True when the stock was loaded.
    //
    // Who draws the panes for the stock loaded: a caller that draws them
    // right after the load has the period switch draw nothing (its picture
    // would be replaced before anything shows it); a caller that does not
    // draw (the opening, the online refresh) has the switch draw them.
    enum class LoadDrawing { by_caller, in_switch };
    bool load_stk(LoadDrawing drawing);
    // The end of a load, whole or of the online refresh's tail: the current
    // period shown again (drawn as `drawing` says), the chip pane's buffers
    // asked for afresh and the info panel refreshed.
    void show_loaded_period(LoadDrawing drawing);

    // Reads main.inf and fills pane_top from the frame layout numbers.
    void compute_pane_tops();

    // What the opening found wrong in the settings files (also told to the
    // user in one message at the end of the opening).
    const std::vector<std::string>& startup_problems() const { return startup_problems_; }

    // What the drawings of the main pane compute for their later stages
    // (chart/frame_marks.h); the main-chart drawer hands it to each of them.
    FrameMarks frame_marks;

    // ---- timers
    ui::Timer Timer1{*this, "Timer1", 100, true};  // the command and keyboard poller
    ui::Timer Timer5{*this, "Timer5", 0, true};    // one shot: the side panel's layout

    // ---- panes
    ui::Canvas P_back{*this, "P_back", {500, 0, 14400, 9000}};  // the wallpaper holder
    ui::Canvas P_info{*this, "P_info", {1700, 400, 2000, 3000}};
    // The other panes of the frame (placed by their painters, render/panes.h).
    ui::Canvas P_top{*this, "P_top", {500, 0, 14400, 330}};
    ui::Canvas P_main_l{*this, "P_main_l", {500, 331, 1100, 5000}};
    ui::Canvas P_main_r{*this, "P_main_r", {12795, 331, 1900, 5000}};
    ui::Canvas P_mid{*this, "P_mid", {500, 5331, 14125, 200}};
    ui::Canvas P_d1_l{*this, "P_d1_l", {500, 5531, 1100, 1000}};
    ui::Canvas P_d1_m{*this, "P_d1_m", {1600, 5531, 11150, 1000}};
    ui::Canvas P_d1_r{*this, "P_d1_r", {12795, 5531, 1900, 1000}};
    ui::Canvas P_d2_l{*this, "P_d2_l", {500, 6531, 1100, 1000}};
    ui::Canvas P_d2_m{*this, "P_d2_m", {1600, 6531, 11150, 1000}};
    ui::Canvas P_d2_r{*this, "P_d2_r", {12795, 6531, 1900, 1000}};
    ui::Canvas P_d3_l{*this, "P_d3_l", {500, 7531, 1100, 1000}};
    ui::Canvas P_d3_m{*this, "P_d3_m", {1600, 7531, 11150, 1000}};
    ui::Canvas P_d3_r{*this, "P_d3_r", {12795, 7531, 1900, 1000}};
    ui::Canvas P_d4_l{*this, "P_d4_l", {500, 8531, 1100, 1000}};
    ui::Canvas P_d4_m{*this, "P_d4_m", {1600, 8531, 11150, 1000}};
    ui::Canvas P_d4_r{*this, "P_d4_r", {12795, 8531, 1900, 1000}};
    ui::Canvas P_comp_l{*this, "P_comp_l", {500, 9600, 1100, 0}};
    ui::Canvas P_comp_m{*this, "P_comp_m", {1600, 9600, 11400, 0}};
    ui::Canvas P_comp_r{*this, "P_comp_r", {13000, 9600, 1900, 0}};
    ui::Canvas P_main_m{*this, "P_main_m", {1100, 331, 11000, 5000}};  // the main price pane

    // ---- navigation and period buttons (navigation.cpp)
    ui::CommandButton C_day{*this, "C_day", "日", {12200, 400, 375, 255}};
    ui::CommandButton C_week{*this, "C_week", "週", {12200, 660, 375, 255}};
    ui::CommandButton C_month{*this, "C_month", "月", {12200, 920, 375, 255}};
    ui::CommandButton C_minuate{*this, "C_minuate", "分", {12200, 1180, 375, 255}};
    ui::CommandButton C_rev{*this, "C_rev", "權", {12200, 1440, 375, 255}};
    ui::CommandButton C_prev{*this, "C_prev", "<", {12200, 1800, 375, 255}};
    ui::CommandButton C_next{*this, "C_next", ">", {12600, 1800, 375, 255}};
    ui::CommandButton C_add{*this, "C_add", "+", {12200, 2060, 375, 255}};
    ui::CommandButton C_sub{*this, "C_sub", "-", {12600, 2060, 375, 255}};
    ui::CommandButton C_top{*this, "C_top", "|<", {12200, 2420, 375, 255}};
    ui::CommandButton C_bb{*this, "C_bb", "<<", {12600, 2420, 375, 255}};
    ui::CommandButton C_ff{*this, "C_ff", ">>", {12200, 2680, 375, 255}};
    ui::CommandButton C_last{*this, "C_last", ">|", {12600, 2680, 375, 255}};

    // ---- title and quote read-outs
    ui::Label L_stkno{*this, "L_stkno", "", {600, 30, 600, 255}};
    ui::Label L_stkname{*this, "L_stkname", "", {1230, 30, 1500, 255}};
    ui::Label L_date{*this, "L_date", "", {2760, 30, 1000, 255}};
    ui::Label L_o{*this, "L_o", "開", {3800, 30, 250, 255}};
    ui::Label L_o_num{*this, "L_o_num", "", {4060, 30, 700, 255}};
    ui::Label L_h{*this, "L_h", "高", {4800, 30, 250, 255}};
    ui::Label L_h_num{*this, "L_h_num", "", {5060, 30, 700, 255}};
    ui::Label L_l{*this, "L_l", "低", {5800, 30, 250, 255}};
    ui::Label L_l_num{*this, "L_l_num", "", {6060, 30, 700, 255}};
    ui::Label L_c{*this, "L_c", "收", {6800, 30, 250, 255}};
    ui::Label L_c_num{*this, "L_c_num", "", {7060, 30, 700, 255}};
    ui::Label L_diff{*this, "L_diff", "", {7800, 30, 1400, 255}};  // "▲20.00 1.99%"
    ui::Label L_qty{*this, "L_qty", "量", {9240, 30, 250, 255}};
    ui::Label L_qty_num{*this, "L_qty_num", "", {9500, 30, 900, 255}};
    ui::Label L_k_stylus{*this, "L_k_stylus", "", {10500, 30, 900, 255}};
    ui::Label L_wait{*this, "L_wait", "連線中...", {11500, 30, 1000, 255}};
    // The ex-rights notice on the main pane (the drawing sets its top and
    // shows it; it sizes itself to its text).
    ui::Label L_rev{P_main_m, "L_rev", "", {200, 180, 5400, 255}};
    // The name labels of the main pane (candlestick patterns, price levels),
    // parked above the pane by each drawing of the main chart.
    ui::Label L_kline[12]{
        {P_main_r, "L_kline(0)", "", {0, -380, 1000, 240}},  {P_main_r, "L_kline(1)", "", {0, -380, 1000, 240}},
        {P_main_r, "L_kline(2)", "", {0, -380, 1000, 240}},  {P_main_r, "L_kline(3)", "", {0, -380, 1000, 240}},
        {P_main_r, "L_kline(4)", "", {0, -380, 1000, 240}},  {P_main_r, "L_kline(5)", "", {0, -380, 1000, 240}},
        {P_main_r, "L_kline(6)", "", {0, -380, 1000, 240}},  {P_main_r, "L_kline(7)", "", {0, -380, 1000, 240}},
        {P_main_r, "L_kline(8)", "", {0, -380, 1000, 240}},  {P_main_r, "L_kline(9)", "", {0, -380, 1000, 240}},
        {P_main_r, "L_kline(10)", "", {0, -380, 1000, 240}}, {P_main_r, "L_kline(11)", "", {0, -380, 1000, 240}}};

    // ---- the right panel P_main_r (its painter sets the tops from the
    // panel's height): tips, fundamentals, stop-loss and strategy-program
    // controls, the main chart's settings and the stock-change buttons
    ui::Label L_tip[3]{{P_main_r, "L_tip(0)", "", {90, 4330, 1875, 255}},
                       {P_main_r, "L_tip(1)", "", {90, 4550, 1860, 255}},
                       {P_main_r, "L_tip(2)", "", {90, 4770, 1860, 255}}};
    ui::Label L_stk_num{P_main_r, "L_stk_num", "個股股本:", {120, 2817, 2175, 255}};
    ui::Label L_eps{P_main_r, "L_eps", "本益比值:", {120, 3057, 2175, 255}};
    ui::Label L_mon_incm{P_main_r, "L_mon_incm", "月營收比:", {120, 3297, 2175, 255}};
    ui::Label L_net_val{P_main_r, "L_net_val", "每股淨值:", {120, 3537, 2175, 255}};
    ui::Label L_f_rate{P_main_r, "L_f_rate", "外資持股:", {120, 4017, 2175, 255}};
    ui::Label L_ips{P_main_r, "L_ips", "每股盈餘:", {120, 3777, 2175, 255}};
    ui::Label L_mao{P_main_r, "L_mao", "季毛利率:", {120, 3937, 2175, 255}};
    ui::Label L_t6{P_main_r, "L_t6", "停損管控", {180, 1900, 855, 195}};
    ui::ComboBox Cb_t6{P_main_r, "Cb_t6", {1080, 1850, 795, 315}, ui::ComboStyle::dropdown_list};
    ui::CommandButton C_prg1_t{P_main_r, "C_prg1_t", "┬", {60, 2245, 375, 255}};
    ui::CommandButton C_prg1{P_main_r, "C_prg1", "", {420, 2245, 1515, 255}};
    ui::CommandButton C_prg1_s{P_main_r, "C_prg1_s", "選擇策略", {60, 2500, 1035, 255}};
    ui::CommandButton C_prg1_c{P_main_r, "C_prg1_c", "清除", {1080, 2500, 855, 255}};
    ui::Timer Timer_prg{*this, "Timer_prg", 0, false};  // a program run postponed by a burst of drawings
    ui::CommandButton C_main{P_main_r, "C_main", "", {1500, 4745, 375, 255}};
    ui::CommandButton C_chgstk{P_main_r, "C_chgstk", " 換股", {900, 4745, 615, 255}};
    ui::Label L_light3{*this, "L_light3", "", {13000, 3200, 1000, 255}};
    ui::CommandButton C_light3{*this, "C_light3", "切換", {14050, 3180, 700, 300}};

    // ---- the cross-hair value labels of panes 0..5, in the right boxes of
    // panes 0..4 (element 5 is only hidden)
    ui::Label L_cross[6]{
        {P_main_r, "L_cross(0)", "", {60, -380, 900, 240}}, {P_d1_r, "L_cross(1)", "", {60, -380, 900, 240}},
        {P_d2_r, "L_cross(2)", "", {60, -380, 900, 240}},   {P_d3_r, "L_cross(3)", "", {60, -380, 900, 240}},
        {P_d4_r, "L_cross(4)", "", {60, -380, 900, 240}},   {*this, "L_cross(5)", "", {0, 0, 900, 240}}};

    // ---- the cross-hair lines (element 0 in P_main_m, element k in sub-pane
    // k), parked above their panes until the cross-hair moves
    ui::LineControl Ln_v[5]{{P_main_m, "Ln_v(0)", -80, 60, -80, 5000},
                            {P_d1_m, "Ln_v(1)", -80, 60, -80, 1000},
                            {P_d2_m, "Ln_v(2)", -80, 60, -80, 1000},
                            {P_d3_m, "Ln_v(3)", -80, 60, -80, 1000},
                            {P_d4_m, "Ln_v(4)", -80, 60, -80, 1000}};
    ui::LineControl Ln_h[5]{{P_main_m, "Ln_h(0)", 50, -80, 11000, -80},
                            {P_d1_m, "Ln_h(1)", 50, -80, 11000, -80},
                            {P_d2_m, "Ln_h(2)", 50, -80, 11000, -80},
                            {P_d3_m, "Ln_h(3)", 50, -80, 11000, -80},
                            {P_d4_m, "Ln_h(4)", 50, -80, 11000, -80}};
    // ---- the sub-pane legends (osc/tec_legend.h): labels 5 (p - 1) .. 5 (p - 1)
    // + 4 stand one below the other in the right panel of sub-pane p
    ui::Label L_d_data[20]{
        {P_d1_r, "L_d_data(0)", "", {240, 120, 2175, 255}},   {P_d1_r, "L_d_data(1)", "", {240, 360, 2175, 255}},
        {P_d1_r, "L_d_data(2)", "", {240, 600, 2175, 255}},   {P_d1_r, "L_d_data(3)", "", {240, 840, 2175, 255}},
        {P_d1_r, "L_d_data(4)", "", {240, 1080, 2175, 255}},  {P_d2_r, "L_d_data(5)", "", {240, 120, 2175, 255}},
        {P_d2_r, "L_d_data(6)", "", {240, 360, 2175, 255}},   {P_d2_r, "L_d_data(7)", "", {240, 600, 2175, 255}},
        {P_d2_r, "L_d_data(8)", "", {240, 840, 2175, 255}},   {P_d2_r, "L_d_data(9)", "", {240, 1080, 2175, 255}},
        {P_d3_r, "L_d_data(10)", "", {240, 120, 2175, 255}},  {P_d3_r, "L_d_data(11)", "", {240, 360, 2175, 255}},
        {P_d3_r, "L_d_data(12)", "", {240, 600, 2175, 255}},  {P_d3_r, "L_d_data(13)", "", {240, 840, 2175, 255}},
        {P_d3_r, "L_d_data(14)", "", {240, 1080, 2175, 255}}, {P_d4_r, "L_d_data(15)", "", {240, 120, 2175, 255}},
        {P_d4_r, "L_d_data(16)", "", {240, 360, 2175, 255}},  {P_d4_r, "L_d_data(17)", "", {240, 600, 2175, 255}},
        {P_d4_r, "L_d_data(18)", "", {240, 840, 2175, 255}},  {P_d4_r, "L_d_data(19)", "", {240, 1080, 2175, 255}}};
    // ---- the main-chart legend in P_main_r (elements 1..7; 0 is not used)
    ui::Label L_main_data[8]{{P_main_r, "L_main_data(0)", "", {120, -380, 1700, 240}},
                             {P_main_r, "L_main_data(1)", "", {120, 100, 1700, 240}},
                             {P_main_r, "L_main_data(2)", "", {120, 340, 1700, 240}},
                             {P_main_r, "L_main_data(3)", "", {120, 580, 1700, 240}},
                             {P_main_r, "L_main_data(4)", "", {120, 820, 1700, 240}},
                             {P_main_r, "L_main_data(5)", "", {120, 1060, 1700, 240}},
                             {P_main_r, "L_main_data(6)", "", {120, 1300, 1700, 240}},
                             {P_main_r, "L_main_data(7)", "", {120, 1540, 1700, 240}}};

    // ---- the strategy program's drawing in the chart: element k the number
    // of its drawing objects in chart k (0 the main pane, 1..3 sub-panes) and
    // its title for sub-pane k
    std::array<int, 4> script_chart_flags{};
    std::array<std::string, 4> script_pane_texts{};

    // ---- side column
    ui::CommandButton C_tmp_stk{*this, "C_tmp_stk", "暫存區", {14725, 4700, 375, 1500}};
    ui::ScrollBar VScroll1{*this, "VScroll1", ui::Orientation::vertical, {14725, 6300, 375, 2600}};
    ui::TextBox T_tec_num{*this, "T_tec_num", {14725, 9000, 375, 300}};
    ui::ComboBox Cb_onl{*this, "Cb_onl", {17130, 0, 1200, 300}, ui::ComboStyle::dropdown_list};

    // ---- the online side panel (chart/online/): the quote grid of the
    // scratch list with its buttons and filter, the concept-group and sector
    // grids (hidden until switched on), and the feed's status line
    ui::CommandButton C_onl_stk{*this, "C_onl_stk", "股票", {15100, 0, 700, 300}};
    ui::CommandButton C_stk_onl{*this, "C_stk_onl", "開始", {15835, 0, 800, 300}};
    ui::Label Label1{*this, "Label1", "篩選", {16680, 45, 420, 255}};
    ui::Grid MSF1{*this, "MSF1", {15100, 5100, 6900, 3000}};
    ui::Canvas P_cept{*this, "P_cept", {15100, 5100, 6900, 6000}};
    ui::Grid MSF_con1{P_cept, "MSF_con1", {0, 330, 3400, 5670}};
    ui::Grid MSF_con0{P_cept, "MSF_con0", {3450, 330, 3400, 5670}};
    ui::CommandButton C_cept{P_cept, "C_cept", "開始顯示", {0, 0, 900, 300}};
    std::array<ui::CheckBox, 2> Chk_cept{ui::CheckBox{P_cept, "Chk_cept(0)", "概念股", {960, 30, 900, 255}},
                                         ui::CheckBox{P_cept, "Chk_cept(1)", "集團股", {1900, 30, 900, 255}}};
    ui::Label L_cept{P_cept, "L_cept", "", {2850, 45, 4000, 255}};
    ui::Timer Timer7{*this, "Timer7", 0, true};  // the concept panel's refresh
    ui::Timer Timer8{*this, "Timer8", 0, true};  // the sector panel's refresh
    ui::Canvas P_class{*this, "P_class", {15100, 8000, 6900, 3000}};
    ui::Label L_class{P_class, "L_class", "", {60, 0, 4000, 255}};
    ui::Grid MSF_class{P_class, "MSF_class", {0, 270, 6900, 2950}};
    ui::Label L_online_msg{*this, "L_online_msg", "", {12600, 30, 4000, 255}};

    // ---- online switch, carousel and tool buttons (tool_buttons.cpp,
    // online_switch.cpp, carousel.cpp)
    ui::Timer Timer3{*this, "Timer3", 5000, false};  // the carousel
    ui::Timer Timer4{*this, "Timer4", 5000, false};  // the online reload
    ui::CommandButton C_online{*this, "C_online", "即", {12200, 3040, 375, 255}};
    ui::CommandButton C_loop{*this, "C_loop", "輪", {12600, 3040, 375, 255}};
    ui::CommandButton C_tec_sub{*this, "C_tec_sub", "▼", {14725, 9300, 375, 255}};
    ui::CommandButton C_tec_add{*this, "C_tec_add", "▲", {14725, 8745, 375, 255}};
    ui::CommandButton C_color{*this, "C_color", "前景色", {12200, 3300, 775, 255}};
    ui::CommandButton C_tec_setup{*this, "C_tec_setup", "設定", {12200, 3560, 775, 255}};
    ui::CommandButton C_wall{*this, "C_wall", "桌面", {12200, 3820, 775, 255}};
    // ---- display modes and strategy presets (tools/display_modes.cpp): two
    // columns of toggle buttons beside the button column, lit by the
    // main-chart drawer while their flag is on
    ui::CommandButton C_pana{*this, "C_pana", "A", {13100, 400, 375, 255}};
    ui::CommandButton C_pan1{*this, "C_pan1", "1", {13100, 660, 375, 255}};
    ui::CommandButton C_pan2{*this, "C_pan2", "2", {13100, 920, 375, 255}};
    ui::CommandButton C_pan3{*this, "C_pan3", "3", {13100, 1180, 375, 255}};
    ui::CommandButton C_pan4{*this, "C_pan4", "4", {13100, 1440, 375, 255}};
    ui::CommandButton C_pan5{*this, "C_pan5", "5", {13100, 1700, 375, 255}};
    ui::CommandButton C_pan6{*this, "C_pan6", "6", {13100, 1960, 375, 255}};
    ui::CommandButton C_pan7{*this, "C_pan7", "7", {13100, 2220, 375, 255}};
    ui::CommandButton C_light{*this, "C_light", "燈", {13100, 2580, 375, 255}};
    ui::CommandButton C_comb{*this, "C_comb", "導", {13100, 2840, 375, 255}};
    ui::CommandButton C_sar{*this, "C_sar", "SAR", {13500, 400, 375, 255}};
    ui::CommandButton C_ma{*this, "C_ma", "MA", {13500, 660, 375, 255}};
    ui::CommandButton C_bol{*this, "C_bol", "保", {13500, 920, 375, 255}};
    ui::CommandButton C_qty_prc{*this, "C_qty_prc", "量", {13500, 1180, 375, 255}};
    ui::CommandButton C_bali{*this, "C_bali", "指", {13500, 1440, 375, 255}};
    ui::CommandButton C_trd{*this, "C_trd", "趨", {13500, 1700, 375, 255}};
    ui::CommandButton C_cci_bali{*this, "C_cci_bali", "均", {13500, 1960, 375, 255}};
    ui::CommandButton C_signal{*this, "C_signal", "進", {13500, 2220, 375, 255}};
    ui::CommandButton C_put{*this, "C_put", "空", {13500, 2480, 375, 255}};
    ui::CommandButton C_pres{*this, "C_pres", "參", {13500, 2740, 375, 255}};
    ui::CommandButton C_fbuy{*this, "C_fbuy", "法", {13500, 3000, 375, 255}};
    // ---- tool switches and view buttons (tools/tool_switches.cpp,
    // tools/view_buttons.cpp): two columns under the display modes, placed
    // by place_tool_buttons
    ui::CommandButton C_cross{*this, "C_cross", "十", {13100, 3400, 375, 255}};
    ui::CommandButton C_line{*this, "C_line", "線", {13500, 3400, 375, 255}};
    ui::CommandButton C_unlock{*this, "C_unlock", "解", {13100, 3660, 375, 255}};
    ui::CommandButton C_cls{*this, "C_cls", "清", {13500, 3660, 375, 255}};
    ui::CommandButton C_gold{*this, "C_gold", "黃", {13100, 3920, 375, 255}};
    ui::CommandButton C_fib{*this, "C_fib", "費", {13500, 3920, 375, 255}};
    ui::CommandButton C_pq{*this, "C_pq", "分", {13100, 4180, 375, 255}};
    ui::CommandButton C_hist{*this, "C_hist", "史", {13500, 4180, 375, 255}};
    ui::CommandButton C_trade{*this, "C_trade", "力", {13100, 4440, 375, 255}};
    ui::CommandButton C_zoom_in{*this, "C_zoom_in", "放", {13100, 4800, 375, 255}};
    ui::CommandButton C_zoom_out{*this, "C_zoom_out", "縮", {13500, 4800, 375, 255}};
    ui::CommandButton C_b1{*this, "C_b1", "◀", {13100, 5060, 375, 255}};
    ui::CommandButton C_f1{*this, "C_f1", "▶", {13500, 5060, 375, 255}};
    ui::CommandButton C_sel_stock{*this, "C_sel_stock", "選", {13100, 5320, 375, 255}};
    ui::CommandButton C_info{*this, "C_info", "!", {13500, 5320, 375, 255}};
    ui::CommandButton C_info_setup{*this, "C_info_setup", "設", {13100, 5580, 375, 255}};
    // The heading of the key-information panel, on its heading band.
    ui::Label L_info_head{P_info, "L_info_head", "重要資訊", {60, 0, 1800, 240}};
    // The settings buttons of the sub-panes, at each right panel's corner.
    ui::CommandButton C_d1{P_d1_r, "C_d1", "", {1500, 745, 375, 255}};
    ui::CommandButton C_d2{P_d2_r, "C_d2", "", {1500, 745, 375, 255}};
    ui::CommandButton C_d3{P_d3_r, "C_d3", "", {1500, 745, 375, 255}};
    ui::CommandButton C_d4{P_d4_r, "C_d4", "", {1500, 745, 375, 255}};
    // The tall buttons of the left panel P_main_l (vertical captions; its
    // painter stacks them up from the panel's bottom).
    ui::CommandButton C_program2{P_main_l, "C_program2", "週線選股", {90, 4145, 315, 855}};
    ui::CommandButton C_t5{P_main_l, "C_t5", "選股5", {90, 3290, 315, 855}};
    ui::CommandButton C_tovek4{P_main_l, "C_tovek4", "選股4", {90, 2435, 315, 855}};
    ui::CommandButton C_sig{P_main_l, "C_sig", "系統選股", {90, 1580, 315, 855}};
    ui::CommandButton C_program{P_main_l, "C_program", "ＡＩ選股", {90, 725, 315, 855}};
    ui::CommandButton C_000_ana{P_main_l, "C_000_ana", "大盤研判", {90, -130, 315, 855}};

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Unload(bool& cancel) override;  // saves the chart files (saved_files.cpp)
    std::vector<std::string> save_at_close() override;
    // The chart's keys (keyboard.cpp): gathered here, acted on by the poller.
    void Form_KeyDown(int& key_code, int shift) override;
    void Form_KeyUp(int& key_code, int shift) override;
    void Form_KeyPress(int& key_ascii) override;

private:
    // Event handlers of other parts of the chart.
    void Timer1_Timer();      // the command and keyboard poller
    void Timer5_Timer();      // the side panel's deferred layout
    void VScroll1_Change();   // a new first indicator of the sub-panes
    void T_tec_num_Change();  // a typed number of sub-panes

public:
    // The period switches.
    void C_day_Click();
    void C_week_Click();
    void C_month_Click();
    void C_minuate_Click();
    // Stock navigation (navigation.cpp): the next or previous share in code
    // order that traded on the latest trading day (button 1 forwards, any
    // other backwards), walking and editing stk_list, the scratch list.
    void step_stk(int button);
    void C_next_Click();
    void C_prev_Click();
    void C_add_Click();
    void C_sub_Click();
    void C_tmp_stk_Click();
    // Paging the view.
    void C_ff_Click();
    void C_bb_Click();
    void C_last_Click();
    void C_top_Click();
    // The ex-rights restoration button.
    void C_rev_Click();
    // The display-mode toggles and strategy presets (tools/display_modes.cpp).
    // Each switches its flags, writes its hints into L_tip and redraws.
    void C_sar_Click();
    void C_ma_Click();
    void C_bol_Click();
    void C_qty_prc_Click();
    void C_bali_Click();
    void C_trd_Click();
    void C_cci_bali_Click();
    void C_signal_Click();
    void C_put_Click();
    void C_pres_Click();
    void C_pan7_Click();
    void C_fbuy_Click();
    void C_light_Click();  // the traffic light
    void C_comb_Click();   // the integrated view
    void C_pana_Click();
    void C_000_ana_Click();  // the next-day index commentary board
    void C_pan1_Click();
    void C_pan2_Click();
    void C_pan3_Click();
    void C_pan4_Click();
    void C_pan5_Click();
    void C_pan6_Click();
    // Connects the display-mode buttons and gives them their tooltips.
    void wire_display_modes();
    // A sensitivity chosen from the list: the chart draws again with it.
    void Cb_t6_Click();
    // Whether the traffic light judges its turns with the sensitive setting.
    bool light_sensitive() const { return Cb_t6.text() == "靈敏"; }
    // The cross-hair tool's lock release and the clearing of the user lines.
    void C_unlock_Click();
    void C_cls_Click();
    // The tool switches (tools/tool_switches.cpp): each switches its tool's
    // flags, lamps and hints; the mouse handlers below use the tools.
    void C_cross_Click();
    void C_line_Click();
    void C_gold_Click();
    void C_fib_Click();
    void C_pq_Click();
    void C_hist_Click();
    void C_trade_Click();
    // View navigation and the toolbar dialogs (tools/view_buttons.cpp).
    void C_zoom_in_Click();
    void C_zoom_out_Click();
    void C_f1_Click();
    void C_b1_Click();
    void C_sel_stock_Click();
    void C_info_Click();
    void C_info_setup_Click();
    // The mouse on the panes (tools/pane_mouse.cpp; the double click in
    // tools/exit_line.cpp). Button 1 left, 2 right; shift the whole key mask
    // (1 Shift, 2 Ctrl, 4 Alt); x, y in twips of the pane.
    void P_main_m_MouseDown(int button, int shift, double x, double y);
    void P_main_m_MouseUp(int button, int shift, double x, double y);
    void P_main_m_MouseMove(int button, int shift, double x, double y);
    void P_main_m_DblClick();
    void P_d_m_MouseDown(int n, int button, int shift, double x, double y);  // sub-pane n = 1..4
    // Connects the tool switches, the view buttons and the pane mouse.
    void wire_tool_switches();
    // Online switch, carousel and tool buttons.
    void C_online_Click();
    void Timer4_Timer();
    // The online side panel (chart/online/quote_grid.cpp): edit the scratch
    // list, switch the quote grid's refresh, a row clicked.
    void C_onl_stk_Click();
    void C_stk_onl_Click();
    void MSF1_Click();
    // The change-stock command (chart/online/change_stock.cpp): a typed stock
    // shown at the view's end date with its right margin.
    void C_chgstk_Click();
    // Connects the side panel's controls (chart/online/quote_grid.cpp).
    void wire_online_panel();
    void C_loop_Click();
    void Timer3_Timer();
    // Starts the carousel with a step of step_ms, its button lit, or stops
    // it, its button plain.
    void set_carousel(bool on, int step_ms = 0);
    void C_tec_sub_Click();
    void C_tec_add_Click();
    void C_color_Click();
    void C_tec_setup_Click();
    void C_wall_Click();
    void C_main_Click();
    void C_d_Click(int n);  // C_d1_Click .. C_d4_Click
    void C_sig_Click();
    void C_program_Click();
    void C_program2_Click();
    void C_tovek4_Click();
    void C_t5_Click();
    // Connects the tool buttons and Timer3, Timer4 (tool_buttons.cpp).
    void wire_tool_buttons();

    // The desk settings, at start-up and again after the desk dialog:
    // desk_setup from intable.fng, the wallpaper path moved onto the current
    // data drive and loaded into P_back (an unreadable picture empties it),
    // C_tmp_stk's back colour and frame_color. What cannot be read is added
    // to `problems`; an item that is not a colour leaves its target as it is.
    void load_desk_setup(std::vector<std::string>& problems);
    // Which read-out labels take their desk colours. At start-up every
    // caption, value and tip label does, and the fundamentals labels get a
    // fixed grey. After the desk dialog only the captions, the code, name,
    // date, period and volume labels do, and the fundamentals labels take
    // their desk item; the tips keep theirs and the price values take the
    // colours of their moves when the read-outs are painted.
    enum class DeskLabels { start_up, desk_changed };
    void colour_desk_labels(DeskLabels when);

private:
    // Steps of Form_Load.
    void set_start_values();
    void prepare_side_controls();
    void read_comb_settings();
    void apply_desk_setup();
    void load_first_stock();
    void show_day_period();
    void read_pane_count();
    void read_overlay_settings();
    void fill_time_tables();
    void read_refresh_list();
    // Connects the navigation buttons to their handlers (navigation.cpp).
    void wire_navigation();
    // Runs one step; a failure is noted and the opening goes on.
    template <class Fn>
    void step(const char* what, Fn&& fn);

    std::vector<std::string> startup_problems_;
};

}  // namespace chart
