#pragma once
// The query dialog of the ranking reports (F_rep1_query for the volume
// ranking, F_rep2_query for the turnover ranking: one class under both
// names, differing in caption and parameter file). It asks for the date or
// the range of dates (至 ticked), the ranking count (排行家數, typed or
// chosen) and the market, and answers through the report's parameter file
// and common::dialog_vars().query_ok, both written by 查詢 only. Every
// opening starts from the latest trading day, count "10", 上市上櫃.
//
// A count that is not a whole number from 1 to 1,500 is refused with a
// message and the dialog stays open. The two dates are put in order only
// when 至 is ticked.

#include <functional>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace reports {

class F_rep_query : public ui::Form {
public:
    // name "F_rep1_query", caption "成交量排行", parameter file "rep1.txt".
    F_rep_query(const std::string& name, const std::string& caption, const std::string& param_file);

    ui::Label Label1{*this, "Label1", "查詢日期", {240, 240, 855, 255}};
    ui::CommandButton C_date1{*this, "C_date1", "", {1080, 165, 975, 345}};
    ui::CheckBox Check1{*this, "Check1", "至", {2160, 225, 495, 255}};
    ui::CommandButton C_date2{*this, "C_date2", "", {2760, 150, 975, 345}};
    ui::Label Label2{*this, "Label2", "排行家數", {240, 720, 855, 255}};
    ui::ComboBox Combo1{*this, "Combo1", {1095, 720, 945, 300}};
    ui::Frame Frame1{*this, "Frame1", "選項", {225, 1080, 3750, 615}};
    ui::OptionButton Option1{Frame1, "Option1", "上市上櫃", {150, 240, 1035, 225}};
    ui::OptionButton Option2{Frame1, "Option2", "上市", {1200, 240, 735, 225}};
    ui::OptionButton Option3{Frame1, "Option3", "上櫃", {2040, 240, 750, 225}};
    ui::OptionButton Option4{Frame1, "Option4", "合併", {2880, 240, 735, 255}};
    ui::CommandButton C_ok{*this, "C_ok", "查詢", {1275, 1800, 735, 330}};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消", {2220, 1800, 735, 330}};

    void Check1_Click();
    void C_date1_Click();
    void C_date2_Click();
    void C_ok_Click();
    void C_cancle_Click();

protected:
    void Form_Load() override;

private:
    std::string param_file_;
};

// The latest trading day for a query dialog or report window to start from;
// empty, after a message, when comb.fan cannot be read.
std::string latest_query_date();

// The date picker for a query dialog's date button: a picked day becomes
// its caption; closing the picker without a pick leaves the caption.
void pick_query_date(ui::CommandButton& button);

// 查詢 of a query dialog: `write` writes the parameter file; then query_ok
// is set and the dialog closes. A write that fails is reported and the
// dialog stays open.
void accept_query(ui::Form& dialog, const std::function<void()>& write);

// Registers the query dialogs of the ranking reports by their names.
void register_query_forms();

}  // namespace reports
