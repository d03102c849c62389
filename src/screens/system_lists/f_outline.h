#pragma once
// F_outline "多空單出場線": the modal choice between drawing the long-position
// and the short-position exit line, opened by a double-click on the chart's
// main pane. It answers in the chart's outline_ok (-1 when confirmed with
// 確定, else 0) and outline_side (1 long, -1 short); every opening starts
// with outline_ok 0 and the long line chosen.

#include "ui/controls.h"
#include "ui/form.h"

namespace screens::system_lists {

class F_outline : public ui::Form {
public:
    F_outline();

    ui::OptionButton Option1{*this, "Option1", "繪製多單出場線", {360, 240, 2400, 300}};
    ui::OptionButton Option2{*this, "Option2", "繪製空單出場線", {360, 660, 2400, 300}};
    ui::CommandButton C_ok{*this, "C_ok", "確定", {360, 1200, 1080, 390}};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消", {1680, 1200, 1080, 390}};

protected:
    void Form_Load() override;

private:
    void C_ok_Click();
};

}  // namespace screens::system_lists
