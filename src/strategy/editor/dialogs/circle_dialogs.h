#pragma once
// The dialogs of the circle (213, F_inputA37: 圓, 圓弧, 扇形) and the ellipse
// (214, F_inputA38: 橢圓, 橢圓弧). The title comes from dlg_title; the name
// list and the coordinate boxes are those of the line dialogs. The angle
// boxes are enabled for the arcs and the sector only, and are checked and
// answered whatever the shape. A radius or axis ratio from the list is taken
// as it stands; a number must not be below 0.
//
// Answers (dlg_result is the centre's X; dlg_params by element):
//   both        1 X, 2 Y, 3 radius, 4 shape "0".."2", 5 angle 1, 6 angle 2
//   F_inputA37  7 width, 8 style, 9 colour, 10 pane
//   F_inputA38  7 axis ratio, 8 width, 9 style, 10 colour, 11 pane

#include <vector>

#include "strategy/editor/dialogs/drawing_dialog.h"
#include "strategy/editor/dialogs/param_dialog.h"

namespace strategy::dialogs {

class CircleDialog : public DrawingDialog {
public:
    ui::Label Label1{*this, "Label1", "圓心X軸", caption_place(0)};
    ui::ComboBox Cb1{*this, "Cb1", field_place(0)};
    ui::Label Label9{*this, "Label9", kRelativeBarNote, note_place(0)};
    ui::Label Label2{*this, "Label2", "圓心Y軸", caption_place(1)};
    ui::ComboBox Cb2{*this, "Cb2", field_place(1)};
    ui::Label Label3{*this, "Label3", "半徑", caption_place(2)};
    ui::ComboBox Cb3{*this, "Cb3", field_place(2)};
    ControlArray<ui::OptionButton> Opt_shp{"Opt_shp"};
    ui::Label Label4{*this, "Label4", "角度1", caption_place(4)};
    ui::ComboBox Cb4{*this, "Cb4", field_place(4)};
    ui::Label Label10{*this, "Label10", kRadianNote, note_place(4)};
    ui::Label Label5{*this, "Label5", "角度2", caption_place(5)};
    ui::ComboBox Cb7{*this, "Cb7", field_place(5)};
    ui::Label Label11{*this, "Label11", kRadianNote, note_place(5)};
    ui::Label Label6{*this, "Label6", "線條寬度"};
    ui::ComboBox Cb5{*this, "Cb5", {}, ui::ComboStyle::dropdown_list};
    ui::Label Label7{*this, "Label7", "線條樣式"};
    ui::ComboBox Cb6{*this, "Cb6", {}, ui::ComboStyle::dropdown_list};
    ui::Label Label8{*this, "Label8", "顏色"};
    ui::CommandButton C_color{*this, "C_color"};
    ui::Label Label12{*this, "Label12", "顯示視窗"};

    // Index 0 (the full shape) disables both angle boxes, any other enables them.
    void Opt_shp_Click(int index);

protected:
    // `shapes` are the captions of the shape options; the line rows start
    // below the fixed rows and `extra_rows` more.
    CircleDialog(const std::string& name, std::vector<std::string> shapes, int extra_rows, const char* x_message);
    // Fills the fields at their defaults and empties dlg_result; `pane` is
    // the dialog's pane choice.
    void load_shape(ui::ComboBox& pane);
    // The checks of the centre, radius and angles, in order.
    std::vector<FieldCheck> shape_checks() const;
    // Elements 1..6 and dlg_result.
    void answer_shape() const;
    // A radius-like field: a name, or a number not below 0.
    FieldCheck size_check(const ui::ComboBox& c, const char* not_number, const char* below_zero) const;
    // The row of the first line field (width).
    int line_row() const { return line_row_; }

private:
    int line_row_;
    const char* x_message_;
};

class F_inputA37 : public CircleDialog {
public:
    F_inputA37();
    ui::ComboBox Cb8{*this, "Cb8", {}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

class F_inputA38 : public CircleDialog {
public:
    F_inputA38();
    ui::Label Label13{*this, "Label13", "軸向比", caption_place(6)};
    ui::ComboBox Cb8{*this, "Cb8", field_place(6)};
    ui::Label Label14{*this, "Label14", "( >1 瘦長 , <1 扁平 , =1 正圓)", note_place(6)};
    ui::ComboBox Cb9{*this, "Cb9", {}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
