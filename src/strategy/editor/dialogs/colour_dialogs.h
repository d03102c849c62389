#pragma once
// The dialogs of the bar colours (243, F_input55 "K線顏色設定") and the
// background colour (244, F_input56 "背景顏色設定"): colour buttons only,
// nothing to refuse. They open with the focus on 確定; Enter on a colour
// button confirms and Esc cancels. The load empties dlg_result only.
//
// Answers, colours as numbers (red + 256 × green + 65536 × blue):
//   F_input55  dlg_result the body colour; dlg_params 1 the outline flag,
//              2 the outline colour (also when the outline is off), 3 the
//              shadows' colour
//   F_input56  dlg_result the background colour

#include "strategy/editor/dialogs/drawing_dialog.h"
#include "strategy/editor/dialogs/param_dialog.h"

namespace strategy::dialogs {

class F_input55 : public DrawingDialog {
public:
    F_input55();
    ui::Label Label1{*this, "Label1", "K線顏色設定"};
    ui::Label Label2{*this, "Label2", "K棒棒身", caption_place(0)};
    ui::CheckBox Chk1{*this, "Chk1", "加外框", wide_place(1)};
    ui::Label Label3{*this, "Label3", "外框顏色", caption_place(2)};
    ui::Label Label4{*this, "Label4", "上下影線", caption_place(3)};
    ControlArray<ui::CommandButton> C_color{"C_color"};

    void C_color_Click(int index) { pick_button_colour(C_color(index)); }
    // Ticked: the outline colour and its caption are enabled.
    void Chk1_Click();

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

class F_input56 : public DrawingDialog {
public:
    F_input56();
    ui::Label Label1{*this, "Label1", "背景顏色設定"};
    ui::Label Label2{*this, "Label2", "背景顏色", caption_place(0)};
    ui::CommandButton C_color{*this, "C_color", "", field_place(0)};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
