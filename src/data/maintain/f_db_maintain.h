#pragma once
// The database maintenance dialog "資料庫維護": eight day counts of data to
// keep, and the start of the maintenance program that removes older data.

#include <array>
#include <memory>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace data {

class F_db_maintain : public ui::Form {
public:
    F_db_maintain();

    // Today's date as the maintenance program receives it (ROC digits).
    std::string maint_today;

    // T_day(0) to T_day(7) with their captions Label1 and the labels Label2
    // "天"; 0-3 the left column, 4-7 the right one.
    std::array<std::unique_ptr<ui::Label>, 8> Label1;
    std::array<std::unique_ptr<ui::TextBox>, 8> T_day;
    std::array<std::unique_ptr<ui::Label>, 8> Label2;
    ui::CommandButton C_ok{*this, "C_ok", "立即執行資料庫維護", {1200, 2400, 2400, 420}};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消", {3960, 2400, 1440, 420}};

    void T_day_LostFocus(int index);
    void C_ok_Click();
    void C_cancle_Click();

protected:
    void Form_Load() override;
};

// Registers F_db_maintain.
void register_db_maintain_form();

}  // namespace data
