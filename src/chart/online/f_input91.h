#pragma once
// The quote-host dialog "報價主機選擇" that the chart's online switch shows
// modally before it goes online: which quote host feeds the chart (主機1 the
// remote server's five-minute slots, 主機2 the outside quote pages) and, in a
// minute period, whether today's stored rows are continued or loaded again.
//
// Dialog protocol (common/dialog_protocol.h): in, dlg_extra[1] "Y" when the
// chart shows a minute period ("N" disables the data-mode choice); out,
// dlg_result "1" (主機1) or "2" (主機2) and dlg_result2 "1" (接續下載) or "2"
// (重新下載), dlg_result empty when cancelled.
//
// Shown modally: ui::show_form_modal("F_input91").

#include "ui/controls.h"
#include "ui/form.h"

namespace chart {

class F_input91 : public ui::Form {
public:
    F_input91();

    ui::Label Label1{*this, "Label1", "報 價 主 機 選 擇", {120, 120, 3360, 300}};
    ui::Frame Frame1{*this, "Frame1", "即時主機", {120, 540, 1620, 1140}};
    ui::Frame Frame2{*this, "Frame2", "資料", {1860, 540, 1620, 1140}};
    ui::OptionButton Opt1[4]{{Frame1, "Opt1(0)", "主機1", {180, 300, 1300, 300}},
                             {Frame1, "Opt1(1)", "主機2", {180, 700, 1300, 300}},
                             {Frame2, "Opt1(2)", "接續下載", {180, 300, 1350, 300}},
                             {Frame2, "Opt1(3)", "重新下載", {180, 700, 1350, 300}}};
    ui::CommandButton C_ok{*this, "C_ok", "確定", {600, 1860, 1095, 375}};
    ui::CommandButton C_cancle{*this, "C_cancle", "取消", {1905, 1860, 1095, 375}};

protected:
    void Form_Load() override;

private:
    void C_ok_Click();
    void C_cancle_Click();
};

}  // namespace chart
