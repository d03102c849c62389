#pragma once
// The query dialog of the signal lists (F_rep22_query, F_rep33_query, ...:
// one class under each list's name, differing in caption and parameter
// file). It asks for one day: the date button starts on the latest trading
// day and takes a day from the date picker. 查詢 writes the day as a
// date_key, the one quoted record of the list's parameter file, and only
// then sets common::dialog_vars().query_ok; 取消 writes nothing.

#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace reports {

class F_sig_query : public ui::Form {
public:
    // name "F_rep22_query", caption "均線黃金/死亡交叉", parameter file "rep22.txt".
    F_sig_query(const std::string& name, const std::string& caption, const std::string& param_file);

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

// Registers one query dialog under `name`.
void register_sig_query(const std::string& name, const std::string& caption, const std::string& param_file);

}  // namespace reports
