#pragma once
// The stock-code entry: a small modal window in which the user types a
// stock's code or part of its name. "確定" (or Enter) looks the text up in the
// stock master of user.fan (the code equal to the text, or the name holding
// it) and puts the first stock found into stk_list slot 0 as "code  name";
// a text of fewer than two characters, or one that finds nothing, is
// reported with "股票代號錯誤!!" and leaves slot 0 alone. The window closes
// after "確定" in every case; "取消" (or Esc) closes it without change.
//
// Shown modally: ui::show_form_modal("F_keyin_stk").

#include "ui/controls.h"
#include "ui/form.h"

namespace app {

class F_keyin_stk : public ui::Form {
public:
    F_keyin_stk();

    ui::Label Label1{*this, "Label1", "股票代號或名稱", {120, 180, 1455, 255}};
    ui::TextBox Text1{*this, "Text1", {1680, 120, 1455, 330}};
    ui::CommandButton Command1{*this, "Command1", "確定", {480, 660, 1095, 375}};
    ui::CommandButton Command2{*this, "Command2", "取消", {1800, 660, 1095, 375}};

protected:
    void Form_KeyPress(int& key_ascii) override;

private:
    void Command1_Click();
    void Command2_Click();
    void Text1_KeyPress(int& key_ascii);
};

}  // namespace app
