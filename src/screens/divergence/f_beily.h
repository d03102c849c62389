#pragma once
// F_beily "指標背離偵測": scans every stock traded on a date for a divergence
// between price and one indicator (KD, MACD or RSI) over day, week or month
// bars, lists the hits, saves them as a .sel stock list or exports them to
// the shared stock list, and charts a clicked hit at the right (candles, the
// indicator pane and the divergence marked in magenta).
//
// A scan lets pending window events run once per stock so that "中止" works;
// meanwhile every setting, the date button and the result commands are
// disabled, so the scan's date and settings stay those of its start. The
// result list stays live: a click charts a hit from storage of its own and
// leaves the scan's working window alone. Results are kept without a limit;
// "匯出" hands the first 1,400 to the shared stock list.
//
// Result row k (0-based) is hit k + 1: hit_texts, hit_dates (the date code
// of the earlier peak or trough, as text) and hit_dirs (1 rising, 0
// falling) hold index 0 empty. "清除" empties the list only.

#include <string>
#include <vector>

#include "screens/divergence/divergence_bars.h"
#include "screens/divergence/divergence_chart.h"
#include "screens/divergence/divergence_scan.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace screens::divergence {

class F_beily : public ui::Form {
public:
    F_beily();

    // ---- window state
    std::string scan_date;  // date_key
    std::string scan_period = "d";
    std::string scan_ind = "kd";
    int kd_n = 9, macd_n = 6, fast_n = 6, slow_n = 9, rsi_n = 10;
    int scan_stop = 0;
    int hit_count = 0;
    std::vector<std::string> hit_texts{""}, hit_dates{""};
    std::vector<int> hit_dirs{0};
    std::string sel_text;
    bool scanning = false;
    DivergenceWork scan_work;   // the scan's working window
    DivergenceWork chart_work;  // the chart's

    // ---- settings column
    ui::Label L_general{*this, "L_general", "", {30, 60, 240, 3300}};
    ui::Label Label_date{*this, "Label_date", "日期", {330, 105, 420, 255}};
    ui::CommandButton C_date{*this, "C_date", "", {780, 60, 1560, 345}};
    ui::CheckBox Chk_stkc{*this, "Chk_stkc", "股價>=", {330, 480, 1080, 285}};
    ui::TextBox T_stkc{*this, "T_stkc", {1440, 480, 600, 285}};
    ui::Label Label_yuan{*this, "Label_yuan", "元", {2070, 510, 270, 255}};
    ui::CheckBox Chk_qty{*this, "Chk_qty", "成交量>=", {330, 840, 1080, 285}};
    ui::TextBox T_qty{*this, "T_qty", {1440, 840, 600, 285}};
    ui::Frame Frame_k{*this, "Frame_k", "K線種類", {330, 1200, 2010, 600}};
    ui::OptionButton Opt_day{Frame_k, "Opt_day", "日線", {60, 270, 630, 255}};
    ui::OptionButton Opt_week{Frame_k, "Opt_week", "週線", {690, 270, 630, 255}};
    ui::OptionButton Opt_mon{Frame_k, "Opt_mon", "月線", {1320, 270, 630, 255}};
    ui::Label Label_range{*this, "Label_range", "股票範圍", {330, 1920, 1200, 255}};
    ui::TextBox T_stk0{*this, "T_stk0", {330, 2220, 870, 285}};
    ui::Label Label_to{*this, "Label_to", "~", {1230, 2250, 240, 255}};
    ui::TextBox T_stk1{*this, "T_stk1", {1470, 2220, 870, 285}};
    ui::Label Label_time{*this, "Label_time", "時間參數:", {330, 2640, 960, 255}};
    ui::Label L_time{*this, "L_time", "100", {1290, 2640, 480, 255}};
    ui::Label Label_pct{*this, "Label_pct", "%", {1800, 2640, 240, 255}};
    ui::Slider Slider1{*this, "Slider1", {330, 2940, 2010, 420}};

    ui::Label L_kd{*this, "L_kd", "", {30, 3480, 240, 1020}};
    ui::OptionButton Opt_kd{*this, "Opt_kd", "KD背離偵測", {330, 3540, 2010, 285}};
    ui::Label Label_kd{*this, "Label_kd", "KD參數", {330, 3930, 1080, 255}};
    ui::TextBox T_KD{*this, "T_KD", {1440, 3900, 600, 285}};

    ui::Label L_macd{*this, "L_macd", "", {30, 4560, 240, 1500}};
    ui::OptionButton Opt_macd{*this, "Opt_macd", "MACD背離偵測", {330, 4620, 2010, 285}};
    ui::Label Label_macd{*this, "Label_macd", "MACD", {330, 5010, 1080, 255}};
    ui::TextBox T_macd{*this, "T_macd", {1440, 4980, 600, 285}};
    ui::Label Label_fast{*this, "Label_fast", "快速線", {330, 5370, 1080, 255}};
    ui::TextBox T_fast{*this, "T_fast", {1440, 5340, 600, 285}};
    ui::Label Label_slow{*this, "Label_slow", "慢速線", {330, 5730, 1080, 255}};
    ui::TextBox T_slow{*this, "T_slow", {1440, 5700, 600, 285}};

    ui::Label L_rsi{*this, "L_rsi", "", {30, 6120, 240, 780}};
    ui::OptionButton Opt_rsi{*this, "Opt_rsi", "RSI背離偵測", {330, 6180, 2010, 285}};
    ui::Label Label_rsi{*this, "Label_rsi", "RSI參數", {330, 6570, 1080, 255}};
    ui::TextBox T_rsi{*this, "T_rsi", {1440, 6540, 600, 285}};

    ui::CommandButton C_start{*this, "C_start", "開始搜尋", {60, 7020, 1110, 375}};
    ui::CommandButton C_stop{*this, "C_stop", "中止", {1230, 7020, 1110, 375}};
    ui::Label L_msg{*this, "L_msg", "", {60, 7455, 2280, 255}};
    ui::ListBox List1{*this, "List1", {60, 7740, 2280, 1770}};
    ui::CommandButton C_save{*this, "C_save", "存檔", {60, 9570, 735, 345}};
    ui::CommandButton C_exp{*this, "C_exp", "匯出", {825, 9570, 735, 345}};
    ui::CommandButton C_del{*this, "C_del", "清除", {1590, 9570, 750, 345}};

    // ---- chart area
    ui::Canvas Picture1{*this, "Picture1", {2400, 60, 12735, 375}};
    ui::Label L_date{Picture1, "L_date", "", {120, 0, 1680, 375}};
    ui::Label L_stk{Picture1, "L_stk", "", {1800, 0, 2895, 375}};
    ui::Canvas P_main_l{*this, "P_main_l", {2400, 420, 915, 5835}};
    ui::Canvas P_main_m{*this, "P_main_m", {3300, 420, 11835, 5835}};
    // The read-outs stay empty until a stock is drawn.
    ui::Label L_stk_date{P_main_m, "L_stk_date", "", {1740, 60, 1335, 255}};
    ui::Label L_stk_o{P_main_m, "L_stk_o", "", {3360, 60, 975, 255}};
    ui::Label L_stk_h{P_main_m, "L_stk_h", "", {4620, 60, 975, 255}};
    ui::Label L_stk_l{P_main_m, "L_stk_l", "", {5880, 60, 975, 255}};
    ui::Label L_stk_c{P_main_m, "L_stk_c", "", {7080, 60, 975, 255}};
    ui::Label L_stk_diff{P_main_m, "L_stk_diff", "", {8340, 60, 1875, 255}};
    ui::Canvas Picture4{*this, "Picture4", {2400, 6240, 915, 255}};
    ui::Canvas P_mid{*this, "P_mid", {3300, 6240, 11835, 255}};
    ui::Canvas P_qty_l{*this, "P_qty_l", {2400, 6480, 915, 2715}};
    ui::Canvas P_qty_m{*this, "P_qty_m", {3300, 6480, 11835, 2715}};
    ui::Label L_pt{P_qty_m, "L_pt", "", {360, 120, 1335, 480}};

    void C_start_Click();
    void C_stop_Click();
    void C_date_Click();
    void C_save_Click();
    void C_exp_Click();
    void C_del_Click();
    void Slider1_Click();
    void List1_Click();
    // The chart of the stock in sel_text for result row `row` (0-based).
    void draw_stk_chart(int row);

    // The settings the parameter fields and options give; false after
    // telling the user which field cannot be used.
    bool read_settings(ScanSettings& s);

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    // A parameter field checked on Enter and when it loses the focus.
    void check_field(ui::TextBox& box, const char* message);
    // Whether the field is empty or a number; else tells the user.
    bool field_ok(ui::TextBox& box, const char* message);
    void set_scanning(bool on);
    void record_hit(const Candidate& c, bool rising, int slot);
    std::vector<std::string> result_stocks() const;
    ScanSettings last_scan() const;
};

}  // namespace screens::divergence
