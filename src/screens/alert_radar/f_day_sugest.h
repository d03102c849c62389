#pragma once
// F_day_sugest "個股預警雷達": the alert radar of one trading day, one row a
// flagged stock in code order: the stock ("code name"), the alert's strength
// as a row of "☆" and its advice text. The list opens on the latest trading
// day (the newest row of table 2330); the date button picks another day. At
// least 30 rows always show: empty filler rows follow a short list.
//
// A click on a row, or a typed or picked code and "查詢", opens the stock's
// history F_sugest anew on the list's date (app::shell().sugest_stk and
// sugest_date). Only a code of three or four digits that stkname of
// user.fan lists opens it: a click on a filler row or the header does
// nothing, an unlisted code says "股票代號錯誤!!".

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace screens::alert_radar {

class F_day_sugest : public ui::Form {
public:
    F_day_sugest();

    std::string list_date;   // date_key
    std::string shown_date;  // screen form

    ui::Label L_date{*this, "L_date", "", {360, 120, 4095, 375}};
    ui::Label Label1{*this, "Label1", "查詢日期", {4560, 180, 840, 255}};
    ui::CommandButton C_date{*this, "C_date", "", {5400, 120, 975, 255}};
    ui::Label Label2{*this, "Label2", "股票代號", {6600, 180, 840, 255}};
    ui::TextBox T_stkno{*this, "T_stkno", {7440, 120, 735, 270}};
    ui::CommandButton C_find{*this, "C_find", "股", {8160, 120, 315, 270}};
    ui::CommandButton C_start{*this, "C_start", "查詢", {8640, 120, 1335, 270}};
    ui::Grid MSF1{*this, "MSF1", {240, 480, 9855, 9855}};
    ui::Label Label3{*this,
                     "Label3",
                     "本系統資訊僅供參考，不可依此做為買賣之依據，使用者需自行負擔買賣之風險責任!!",
                     {240, 10320, 9855, 255}};

    // Empties the grid to its header row and writes the headers and widths.
    void set_grid_head();
    // Fills the grid with the alerts of list_date and sets the title.
    void load_sugest_day();

    void C_date_Click();
    void MSF1_Click();
    void C_find_Click();
    void C_start_Click();
    void T_stkno_KeyPress(int& key_ascii);

protected:
    void Form_Load() override;
};

// Opens the history window anew on a stock text and date_key.
void open_sugest_history(const std::string& stock_text, const std::string& date_key);

}  // namespace screens::alert_radar
