#pragma once
// The query dialogs of the signal lists with values beyond the date. Each
// opens on the latest trading day and the report's defaults; 查詢 writes the
// report's parameter file (quoted values, one a line) and sets
// common::dialog_vars().query_ok; 取消 writes nothing.
//
//   F_rep50_query  date, percentage of the day's volume (佔總成交量 ... %),
//                  "7" at opening and for an empty box
//   F_rep54_query  date, day count (日數, typed or chosen), investor group
//   F_rep57_query  date, investor group
//
// 查詢 refuses, with a message and the dialog left open, a percentage that
// is no number and a day count that is no whole number of days from 1 to
// 32,767.

#include <optional>
#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace reports {

class F_rep50_query : public ui::Form {
public:
    F_rep50_query();

    ui::Label Label1{*this, "Label1", "查詢日期", {480, 360, 855, 255}};
    ui::CommandButton C_date1{*this, "C_date1", "", {1320, 285, 975, 345}};
    ui::CommandButton C_ok{*this, "C_ok", "查詢", {435, 1440, 735, 330}};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消", {1380, 1440, 735, 330}};
    ui::Label Label2{*this, "Label2", "佔總成交量", {240, 900, 1095, 255}};
    ui::TextBox Text1{*this, "Text1", {1320, 840, 735, 330}};
    ui::Label Label3{*this, "Label3", "%", {2120, 900, 255, 255}};

    void C_date1_Click();
    void C_ok_Click();
    void C_cancle_Click();
    // Warns at once when the box holds text that is no number; the text
    // stays as typed.
    void Text1_Change();

protected:
    void Form_Load() override;
};

// The dialog of the investor-group lists: F_rep54_query (with the day count
// and five groups) or F_rep57_query (four groups, no code 4).
class F_rep_group_query : public ui::Form {
public:
    explicit F_rep_group_query(int number);

    ui::Label Label1{*this, "Label1", "查詢日期", {240, 240, 855, 255}};
    ui::CommandButton C_date1{*this, "C_date1", "", {1080, 165, 975, 345}};
    ui::CommandButton C_ok{*this, "C_ok", "查詢", {1095, 1740, 735, 330}};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消", {2220, 1740, 735, 330}};
    ui::Label Label2{*this, "Label2", "日數", {2280, 240, 495, 255}};
    ui::ComboBox Combo1{*this, "Combo1", {2820, 180, 945, 300}};
    ui::Frame Frame1{*this, "Frame1", "對象", {225, 720, 3750, 855}};
    ui::OptionButton Option1{Frame1, "Option1", "外資", {240, 240, 1035, 255}};
    ui::OptionButton Option2{Frame1, "Option2", "投信", {1320, 240, 1035, 255}};
    ui::OptionButton Option3{Frame1, "Option3", "自營商", {2400, 240, 1200, 255}};
    ui::OptionButton Option4{Frame1, "Option4", "主力庫存", {240, 540, 1035, 255}};
    ui::OptionButton Option5{Frame1, "Option5", "大單", {1320, 540, 1035, 255}};

    void C_date1_Click();
    void C_ok_Click();
    void C_cancle_Click();

protected:
    void Form_Load() override;

private:
    int number_;
    bool days_;
};

// The day count of a typed text: the number rounded to the nearest whole
// number (halves to the even one), from 1 to 32,767; nothing otherwise.
std::optional<int> parse_streak_days(std::string_view text);
extern const char* const kStreakDaysMessage;

// Registers F_rep50_query; F_rep54_query and F_rep57_query.
void register_share_query();
void register_group_queries();

}  // namespace reports
