#pragma once
// F_cut_line "支撐/壓力線自動偵測": one stock's last 100 day or week bars as
// a candlestick chart with the support and resistance lines that the
// detection (sr_lines.h) finds, their prices by term in six result labels,
// a read-out of the bar under the mouse and an XOR cross-hair.
//
// The stock comes from a typed code (checked against the tables of
// user.fan before it names one), from stepping to the previous or next code
// of stkname (listed or OTC rows), or from the stocks that table cut_line
// flags with one of ten signals, in day or week columns. It opens on a stock
// handed in cut_line_stk (which it empties), else on the chart's stock
// (stk_list slot 0). The day and week series stay loaded for the stock last
// drawn, so switching the period reads nothing.

#include <optional>
#include <string>
#include <vector>

#include "screens/support/sr_lines.h"
#include "screens/support/sr_series.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace screens::support {

// A signal kind of Cb1: its caption and the cut_line columns for day and week.
struct CutLineSignal {
    const char* caption;
    const char* day_column;
    const char* week_column;
};
inline constexpr CutLineSignal kCutLineSignals[] = {
    {"疑似W底型態", "dw", "ww"},       {"疑似M頭型態", "dm", "wm"},       {"接近中長線壓力", "mk1", "mk11"},
    {"接近中長線支撐", "mk2", "mk12"}, {"突破中長線壓力", "mk3", "mk13"}, {"跌破中長線支撐", "mk4", "mk14"},
    {"接近壓力線", "mk5", "mk15"},     {"接近支撐線", "mk6", "mk16"},     {"進入收歛尾端", "mk7", "mk17"},
    {"進入平行軌道", "mk8", "mk18"},
};

// The codes flagged in one cut_line column on the table's newest day, by code.
std::vector<std::string> read_flagged_codes(const std::string& column);

class F_cut_line : public ui::Form {
public:
    F_cut_line();

    // ---- window state
    bool day_mode = true;
    std::string stk_code;
    int cross_x = -80, cross_y = -80;
    // The flagged stocks: Cb2 lists exactly these; flag_pos counts from 1.
    std::vector<std::string> flag_stks;
    int flag_pos = 0;
    int flag_count() const { return static_cast<int>(flag_stks.size()); }
    SrSeries series;
    SrBars shown_bars{};
    int shown_first = kSrSlots + 1;  // the oldest slot of shown_bars that holds a bar
    std::optional<ChartGeometry> geometry;
    SrDetection detection;

    // ---- top band
    ui::Label L_stkno{*this, "L_stkno", "", {60, 90, 1560, 255}};
    ui::Label Label7{*this, "Label7", "支撐/壓力線自動偵測", {1680, 90, 2040, 255}};
    ui::CommandButton C_day{*this, "C_day", "日線", {3780, 60, 540, 300}};
    ui::CommandButton C_week{*this, "C_week", "週線", {4320, 60, 540, 300}};
    ui::ComboBox Cb1{*this, "Cb1", {4920, 60, 1740, 300}, ui::ComboStyle::dropdown_list};
    ui::CommandButton C_up{*this, "C_up", "△", {6720, 60, 300, 300}};
    ui::ComboBox Cb2{*this, "Cb2", {7020, 60, 900, 300}, ui::ComboStyle::dropdown_list};
    ui::CommandButton C_down{*this, "C_down", "▽", {7920, 60, 300, 300}};
    ui::Label Label8{*this, "Label8", "股票代號", {8340, 90, 780, 255}};
    ui::CommandButton C_last{*this, "C_last", "△", {9120, 60, 300, 300}};
    ui::TextBox T_stkno{*this, "T_stkno", {9420, 60, 735, 300}};
    ui::CommandButton C_next{*this, "C_next", "▽", {10155, 60, 300, 300}};
    ui::CommandButton C_ok{*this, "C_ok", "查詢", {10620, 60, 1080, 300}};

    // ---- read-out row
    ui::Label Label_date{*this, "Label_date", "日期", {60, 420, 420, 255}};
    ui::Label L_date{*this, "L_date", "", {480, 420, 1020, 255}};
    ui::Label Label_o{*this, "Label_o", "開盤", {1560, 420, 420, 255}};
    ui::Label L_o{*this, "L_o", "", {1980, 420, 840, 255}};
    ui::Label Label_h{*this, "Label_h", "最高", {2880, 420, 420, 255}};
    ui::Label L_h{*this, "L_h", "", {3300, 420, 840, 255}};
    ui::Label Label_l{*this, "Label_l", "最低", {4200, 420, 420, 255}};
    ui::Label L_l{*this, "L_l", "", {4620, 420, 840, 255}};
    ui::Label Label_c{*this, "Label_c", "收盤", {5520, 420, 420, 255}};
    ui::Label L_c{*this, "L_c", "", {5940, 420, 840, 255}};
    ui::Label Label_diff{*this, "Label_diff", "漲跌", {6840, 420, 420, 255}};
    ui::Label L_diff{*this, "L_diff", "", {7260, 420, 1800, 255}};
    ui::Label Label_qty{*this, "Label_qty", "成交量", {9120, 420, 600, 255}};
    ui::Label L_qty{*this, "L_qty", "", {9720, 420, 1260, 255}};

    // ---- chart band
    ui::Canvas P_main_l{*this, "P_main_l", {0, 720, 735, 6135}};
    ui::Canvas P_main_m{*this, "P_main_m", {720, 720, 10455, 6135}};
    ui::Canvas P_main_r{*this, "P_main_r", {11160, 720, 735, 6135}};

    // ---- result rows
    ui::Label Label_s_p{*this, "Label_s_p", "短線壓力:", {60, 6900, 840, 240}};
    ui::Label Label_m_p{*this, "Label_m_p", "中線壓力:", {3900, 6900, 840, 240}};
    ui::Label Label_l_p{*this, "Label_l_p", "長線壓力:", {7980, 6900, 840, 240}};
    ui::Label L_s_p{*this, "L_s_p", "", {900, 6900, 2955, 240}};
    ui::Label L_m_p{*this, "L_m_p", "", {4800, 6900, 2955, 240}};
    ui::Label L_l_p{*this, "L_l_p", "", {8760, 6900, 2955, 240}};
    ui::Label Label_s_s{*this, "Label_s_s", "短線支撐:", {60, 7140, 840, 240}};
    ui::Label Label_m_s{*this, "Label_m_s", "中線支撐:", {3900, 7140, 840, 240}};
    ui::Label Label_l_s{*this, "Label_l_s", "長線支撐:", {7980, 7140, 840, 240}};
    ui::Label L_s_s{*this, "L_s_s", "", {900, 7140, 2955, 240}};
    ui::Label L_m_s{*this, "L_m_s", "", {4800, 7140, 2955, 240}};
    ui::Label L_l_s{*this, "L_l_s", "", {8760, 7140, 2955, 240}};

    void C_ok_Click();
    void T_stkno_KeyPress(int& key_ascii);
    void C_last_Click();
    void C_next_Click();
    void Cb1_Click();
    void C_up_Click();
    void C_down_Click();
    void Cb2_Click();
    void C_day_Click();
    void C_week_Click();
    void P_main_m_MouseMove(int button, int shift, double x, double y);

    // The redraw of the stock in T_stkno.
    void find_cut_lines();
    // Whether the code names a day table of user.fan.
    static bool stk_table_exists(const std::string& code);
    // The read-out row for one slot of shown_bars.
    void show_bar_info(int slot);

protected:
    void Form_Load() override;

private:
    void step_code(bool next);
    void step_flag(int delta);
    void set_period(bool day);
    void clear_areas();
    void show_results();
    // Set while the window fills or moves its own lists: their clicks are not the user's.
    bool filling_ = false;
};

}  // namespace screens::support
