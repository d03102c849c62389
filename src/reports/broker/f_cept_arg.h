#pragma once
// F_cept_arg "類股族群漲跌幅排行": one day's concept groups, business groups
// and sectors ranked by their members' average change, rising groups in
// MSF1 and falling groups in MSF2. Opens on the latest trading day (the
// newest date of user.fan's table 2330) with every kind ticked and the
// member threshold "1", and loads at once; a date picked with C_date, the
// kinds and the threshold apply at the next "查詢". A row click hands the
// group and the day the lists show to F_cept_dtl.

#include <array>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/list_controls.h"

namespace reports::broker {

class F_cept_arg : public ui::Form {
public:
    F_cept_arg();

    ui::Label Label1{*this, "Label1", "類股族群漲跌幅排行", {120, 150, 3600, 450}};
    ui::Label L_date{*this, "L_date", "", {3780, 150, 1920, 450}};
    ui::Label Label2{*this, "Label2", "查詢日期", {5820, 240, 840, 255}};
    ui::CommandButton C_date{*this, "C_date", "", {6660, 180, 1020, 360}};
    ui::Frame Frame1{*this, "Frame1", "資料範圍", {7800, 60, 3240, 660}};
    std::array<ui::CheckBox, 3> Chk_include{ui::CheckBox{Frame1, "Chk_include(0)", "族群概念股", {90, 300, 1200, 255}},
                                            ui::CheckBox{Frame1, "Chk_include(1)", "集團股", {1320, 300, 900, 255}},
                                            ui::CheckBox{Frame1, "Chk_include(2)", "類股", {2250, 300, 900, 255}}};
    ui::Label Label3{*this, "Label3", "總家數大於", {11160, 240, 1020, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {12180, 180, 720, 315}, ui::ComboStyle::dropdown_list};
    ui::CommandButton C_ok{*this, "C_ok", "查詢", {13020, 150, 960, 420}};
    ui::Grid MSF1{*this, "MSF1", {120, 960, 6900, 7680}};
    ui::Grid MSF2{*this, "MSF2", {7140, 960, 6900, 7680}};

    // The display date of the lists shown (empty before the first load).
    const std::string& lists_date() const { return lists_date_; }

    void C_date_Click();
    void C_ok_Click();
    void MSF1_Click() { grid_click(MSF1); }
    void MSF2_Click() { grid_click(MSF2); }
    void set_grid_head();

protected:
    void Form_Load() override;

private:
    void grid_click(ui::Grid& g);
    std::string lists_date_;
};

}  // namespace reports::broker
