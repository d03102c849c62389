#pragma once
// The query dialog of the reports: one class under each report's dialog
// name (F_rep1_query, F_rep8_query, ...), showing the controls for the
// values of the report's parameter file (ParamKind) and no others: the date
// (C_date1), a second date after a 至 box (Check1) or after a 至 label
// (Label3, two days always), the ranking count (排行家數, typed or chosen)
// and the market options (上市上櫃 / 上市 / 上櫃 / 合併, or 上市 / 上櫃 /
// 合併). It answers through the report's parameter file and
// common::dialog_vars().query_ok, both written by 查詢 only. Every opening
// starts from the latest trading day (the first date of two days from as
// many trading days before it as the report opens on), count "10" and the
// report's default market.
//
// 查詢 refuses, with a message and the dialog left open, a count that is
// not a whole number from 1 to 1,500 (or the report's own bound) and two
// days that are the same day.
// The two dates are put in order only when they are a range.

#include <functional>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "reports/frame/rep_files.h"
#include "ui/list_controls.h"

namespace reports {

class F_rep_query : public ui::Form {
public:
    // name "F_rep1_query", caption "成交量排行", parameter file "rep1.txt";
    // the option selected at opening (1 to 4) and the trading days before
    // the latest on which the first of two days opens.
    F_rep_query(const std::string& name, const std::string& caption, const std::string& param_file,
                ParamKind params = ParamKind::ranking, int default_option = 1, int start_days_back = 0,
                int max_top = kRepSelEntries);

    ui::Label Label1{*this, "Label1", "查詢日期", {240, 240, 855, 255}};
    ui::CommandButton C_date1{*this, "C_date1", "", {1080, 165, 975, 345}};
    ui::CheckBox Check1{*this, "Check1", "至", {2160, 225, 495, 255}};
    ui::Label Label3{*this, "Label3", "至", {2280, 240, 375, 255}};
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
    ParamKind params_;
    ParamLayout layout_;
    int default_option_;
    int start_days_back_;
    int max_top_;
};

// The latest trading day in its screen form (1131220), where a query dialog
// opens; "" (after a message) when the database cannot tell.
std::string latest_query_date();
// Shows the date picker; the picked date, when one is picked, becomes the
// button's caption.
void pick_query_date(ui::CommandButton& button);

// A query dialog's answer: writes the report's parameter file through
// `write` (given its path), then sets query_ok and closes the dialog; a file
// that cannot be written is reported and the dialog stays open.
void answer_query(ui::Form& dialog, const std::string& param_file,
                  const std::function<void(const std::string& path)>& write);

// Registers the query dialogs of the ranking reports by their names.
void register_query_forms();
// Registers the query dialog of a report under its query_form name.
void register_query_form(const ReportDef& def, const std::string& caption);

}  // namespace reports
