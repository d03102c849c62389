#pragma once
// F_inputA29: the For loop. Inputs: dlg_spec = the 26 numeric-variable
// names joined by "|" (the loop variables, in code order); dlg_result = the
// program's custom names joined by "/".
//
// Cb1 (choose only) offers the loop variables, the first chosen; Cb2, Cb3 and
// Cb4 (start, end and step; typed or chosen) offer "Va".."Vz" and the custom
// names as given, and start as "1", "10" and "1".
//
// 確定: each of start, end and step must be a number, a numeric variable
// ("Va".."Vz") or one of the custom names, else "For迴圈的初始值、結束值及
// STEP必須是數字或變數!!" and the dialog stays open. Answers: dlg_result = 99 +
// the position of Cb1's text among the loop variables ("100" for the first,
// "100" also for a text not listed); dlg_result2, dlg_extra[0], dlg_extra[1]
// = start, end and step as typed, a custom name followed by "#". Loading
// empties all four; 取消 answers nothing. Enter and Esc act in Cb1.

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class F_inputA29 : public ParamDialog {
public:
    F_inputA29();

    ui::Label Label2{*this, "Label2", "For迴圈設定", {120, 120, 3120, 255}};
    ui::Label Label1{*this, "Label1", "變數", {120, 540, 1000, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1200, 480, 2040, 300}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb2{*this, "Cb2", {1200, 900, 2040, 300}};
    ui::Label Label3{*this, "Label3", "結束值", {120, 1380, 1000, 255}};
    ui::ComboBox Cb3{*this, "Cb3", {1200, 1320, 2040, 300}};
    ui::Label Label4{*this, "Label4", "STEP", {120, 1800, 1000, 255}};
    ui::ComboBox Cb4{*this, "Cb4", {1200, 1740, 2040, 300}};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;

private:
    std::vector<std::string> loop_vars_;
    std::vector<std::string> custom_names_;

    // The text, with "#" appended when it is one of the custom names.
    std::string answered(const std::string& text) const;
    bool is_loop_operand(const std::string& text) const;
};

}  // namespace strategy::dialogs
