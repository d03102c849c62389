#pragma once
// The query dialog of the single-date reports (F_rep16_query, ... one class
// under every name, differing in caption and parameter file). It opens on
// the latest trading day; 查詢 writes the date on the button as the only
// record of the report's parameter file and sets
// common::dialog_vars().query_ok; 取消 writes nothing.

#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace reports {

class F_rep_date_query : public ui::Form {
public:
    // name "F_rep16_query", caption "KD高/低檔交叉", parameter file "rep16.txt".
    F_rep_date_query(const std::string& name, const std::string& caption, const std::string& param_file);

    ui::Label Label1{*this, "Label1", "查詢日期", {480, 360, 855, 255}};
    ui::CommandButton C_date1{*this, "C_date1", "", {1320, 285, 975, 345}};
    ui::CommandButton C_ok{*this, "C_ok", "查詢", {435, 960, 735, 330}};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消", {1380, 960, 735, 330}};

    void C_date1_Click();
    void C_ok_Click();
    void C_cancle_Click();

protected:
    void Form_Load() override;

private:
    std::string param_file_;
};

// Registers the date-only query dialog of report `number` as
// "F_rep<number>_query" with the given caption.
void register_date_query(int number, const std::string& caption);

}  // namespace reports
