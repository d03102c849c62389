#pragma once
// F_sugest "個股雷達預警歷史資料": the alert radar history of one stock on
// its candlestick chart. Up to 60 day bars with a volume pane under them; on
// every day that table sugest flags, the alert's stars and its advice text
// (one character a line) in the volume pane and a grey line from the bar
// down to them. The focus date is a dark grey band behind its bar, in the
// middle of the bars when the data allows.
//
// The stock and focus date come from app::shell().sugest_stk ("code name")
// and sugest_date (a date_key): openers write both, unload an open instance
// and show it anew. An empty sugest_date opens on the latest trading day
// (the newest row of table 2330). A query ("查詢") looks the typed code up in
// stkname and draws it around the date of the date button; "←" and "→" move
// the focus date 11 trading days (not past the latest day); "┼" switches an
// XOR cross-hair whose read-outs show the bar under the mouse.
//
// A stock text whose code is not three or four digits, a code without a day
// table, a stock without bars or without a price range draws an empty chart.

#include <exception>
#include <optional>
#include <string>

#include "screens/alert_radar/sugest_chart.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace screens::alert_radar {

class F_sugest : public ui::Form {
public:
    F_sugest();

    // ---- window state
    std::string latest_date;
    std::string stk_code;
    SugestData chart;
    std::optional<SugestScale> scale;
    float bar_pitch = 0, price_floor = 0, y_per_price = 0;
    int cross_mode = 0;  // -1 on, 0 off
    int cross_x = -200, cross_y = -80;

    // ---- top row
    ui::Label L_date{*this, "L_date", "", {120, 0, 1680, 375}};
    ui::Label L_stk{*this, "L_stk", "", {1800, 0, 2895, 375}};
    ui::Label Label1{*this, "Label1", "查詢日期", {4200, 90, 840, 255}};
    ui::CommandButton C_date{*this, "C_date", "", {5040, 60, 975, 255}};
    ui::Label Label2{*this, "Label2", "股票代號", {6240, 90, 840, 255}};
    ui::TextBox T_stkno{*this, "T_stkno", {7080, 45, 735, 285}};
    ui::CommandButton C_find{*this, "C_find", "股", {7800, 45, 315, 285}};
    ui::CommandButton C_start{*this, "C_start", "查詢", {8280, 45, 1335, 285}};
    ui::Label Label4{*this, "Label4", "(本資料自民國93年1月1日起)", {9720, 90, 4800, 255}};
    ui::CommandButton C_cross{*this, "C_cross", "┼", {14640, 30, 375, 315}};

    // ---- price pane and its axis strip
    ui::Canvas P_main_m{*this, "P_main_m", {720, 360, 14295, 4215}};
    ui::Label L_stk_date{P_main_m, "L_stk_date", "", {240, 60, 1440, 255}};
    ui::Label L_stk_o{P_main_m, "L_stk_o", "", {1680, 60, 1080, 255}};
    ui::Label L_stk_h{P_main_m, "L_stk_h", "", {2760, 60, 1080, 255}};
    ui::Label L_stk_l{P_main_m, "L_stk_l", "", {3840, 60, 1080, 255}};
    ui::Label L_stk_c{P_main_m, "L_stk_c", "", {4920, 60, 1200, 255}};
    ui::Label L_stk_diff{P_main_m, "L_stk_diff", "", {6120, 60, 1860, 255}};
    ui::Label L_stk_qty{P_main_m, "L_stk_qty", "", {7980, 60, 2100, 255}};
    ui::CommandButton C_left{P_main_m, "C_left", "←", {0, 3960, 435, 240}};
    ui::CommandButton C_right{P_main_m, "C_right", "→", {13860, 3960, 435, 240}};
    ui::Canvas P_main_l{*this, "P_main_l", {0, 360, 735, 4215}};
    ui::Label L_price{P_main_l, "L_price", "", {60, 0, 615, 195}};

    // ---- month strip, volume pane and notice
    ui::Canvas Picture5{*this, "Picture5", {0, 4560, 735, 255}};
    ui::Canvas P_mid{*this, "P_mid", {720, 4560, 14295, 255}};
    ui::Canvas P_qty_m{*this, "P_qty_m", {720, 4800, 14295, 5355}};
    ui::Canvas P_qty_l{*this, "P_qty_l", {0, 4800, 735, 5355}};
    ui::Label Label11{P_qty_l, "Label11", "操　作　建　議", {120, 720, 375, 2535}};
    ui::Label Label3{*this,
                     "Label3",
                     "本系統資訊僅供參考，不可依此做為買賣之依據，使用者需自行負擔買賣之風險責任!!",
                     {0, 10200, 15015, 255}};

    // Clears and draws the chart of sugest_stk around sugest_date.
    void draw_sugest_chart();

    void C_date_Click();
    void C_find_Click();
    void C_start_Click();
    void T_stkno_KeyPress(int& key_ascii);
    void C_left_Click();
    void C_right_Click();
    void C_cross_Click();
    void P_main_m_MouseMove(int button, int shift, double x, double y);

protected:
    void Form_Load() override;

private:
    void draw_chart_content();
    // Draws the cross-hair marks at cross_x, cross_y with the XOR pen (a
    // second call removes them).
    void toggle_marks();
    // Walks the day table up to 11 rows from the focus date and redraws.
    void page(bool forward);
    void show_readouts(int slot);
    void clear_readouts();
};

// Shows the stock picker and puts the picked stock's code into `box`;
// a cancelled picker leaves it as it was.
void pick_stock_code(ui::TextBox& box);
// A read that failed, said in a message titled "注意".
void report_read_failure(const std::string& what, const std::exception& e);
// The stock text of a listed code (listed_stock); an unlisted code is told
// to the user as "股票代號錯誤!!" titled "注意", a failed read as such, and
// both give nothing.
std::optional<std::string> listed_stock_or_say(const std::string& code);

}  // namespace screens::alert_radar
