#pragma once
// The query dialog of the high-turnover list (F_rep46_query "週轉率偏高"):
// the date and the turnover rate in percent, "3" at every opening. A text
// that is no number is warned of while it is typed; 查詢 takes only a rate
// of 0 or more (an empty field is "3") and writes rep46.txt: the date_key
// and the rate as typed, one quoted line each.

#include "ui/controls.h"
#include "ui/form.h"

namespace reports {

class F_rep46_query : public ui::Form {
public:
    F_rep46_query();

    ui::Label Label1{*this, "Label1", "查詢日期", {480, 360, 855, 255}};
    ui::CommandButton C_date1{*this, "C_date1", "", {1320, 285, 975, 345}};
    ui::Label Label2{*this, "Label2", "週轉率 >", {480, 840, 855, 255}};
    ui::TextBox Text1{*this, "Text1", {1320, 800, 615, 300}};
    ui::Label Label3{*this, "Label3", "%", {2010, 840, 255, 255}};
    ui::CommandButton C_ok{*this, "C_ok", "查詢", {435, 1440, 735, 330}};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消", {1380, 1440, 735, 330}};

    void C_date1_Click();
    void Text1_Change();
    void C_ok_Click();
    void C_cancle_Click();

protected:
    void Form_Load() override;
};

// Registers the dialog under its name.
void register_turnover_query();

}  // namespace reports
