#pragma once
// The dialogs of the text (215, F_inputA39 "顯示文字") and information row
// (220, F_inputA43 "顯示資訊") statements. The builder hands in dlg_spec
// (the numeric variables' names joined by "|"), dlg_title (those and the
// string variables' names joined by "|") and dlg_result (the custom names
// joined by "/"). The number fields list dlg_spec's names, the text field
// dlg_title's, each followed by the custom names with their "#". The font
// button and the colour buttons set a sample label, from which the answers
// are read. Number fields are answered as typed; a text of the list is
// answered as "&" and the name (it names a variable), any other as typed.
// The load empties dlg_result only.
//
// Answers (dlg_result is element 1):
//   1 X or the row number, 2 Y (F_inputA39), 3 the font size as three
//   digits ("009"), 4 bold "1"/"0", 5 italic "1"/"0", 6 the text, 7 the
//   font name, 8 the text colour, 9 the background colour (F_inputA43),
//   10 the pane digit (F_inputA39) or the alignment 0 left, 1 centre,
//   2 right (F_inputA43); dlg_result2 (F_inputA43) "1" to show the last
//   bar's value only, else "0".

#include <string>
#include <vector>

#include "strategy/editor/dialogs/drawing_dialog.h"
#include "strategy/editor/dialogs/param_dialog.h"

namespace strategy::dialogs {

inline constexpr const char* kSampleText = "字型範例 ABC 123";

// The text field, the sample and the font button of both dialogs.
class TextSampleDialog : public DrawingDialog {
public:
    ui::CommandButton C_font{*this, "C_font", "字型設定"};
    ui::Shape Shape1{*this, "Shape1"};
    ui::Label L_sample{*this, "L_sample", kSampleText};

    // The font dialog gives the sample its font name, size, bold and italic.
    void C_font_Click();

protected:
    // The sample fills rows `sample_row` and the next, beside the font button.
    TextSampleDialog(const std::string& name, int rows, int sample_row);
    // Builds both lists from the dialog variables.
    void load_lists();
    // The text list as the text field's items, the field left empty.
    void fill_texts(ui::ComboBox& c) const;
    // Sample back to its starting font, in `text` on `ground`.
    void reset_sample(ui::Color text, ui::Color ground);
    // Elements 3..8 from the sample and the text field.
    void answer_sample(const ui::ComboBox& text) const;

private:
    std::vector<std::string> texts_;
};

class F_inputA39 : public TextSampleDialog {
public:
    F_inputA39();
    ui::Label Label1{*this, "Label1", "定位X軸", caption_place(0)};
    ui::ComboBox Cb1{*this, "Cb1", field_place(0)};
    ui::Label Label4{*this, "Label4", kRelativeBarNote, note_place(0)};
    ui::Label Label2{*this, "Label2", "定位Y軸", caption_place(1)};
    ui::ComboBox Cb2{*this, "Cb2", field_place(1)};
    ui::Label Label3{*this, "Label3", "文字", caption_place(2)};
    ui::ComboBox Cb3{*this, "Cb3", field_place(2)};
    ui::CommandButton C_color{*this, "C_color", "顏色", caption_place(4)};
    ui::Label Label5{*this, "Label5", "顯示視窗", caption_place(5)};
    ui::ComboBox Cb7{*this, "Cb7", field_place(5), ui::ComboStyle::dropdown_list};

    // The sample's text takes the chosen colour; the button stays white.
    void C_color_Click();

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

class F_inputA43 : public TextSampleDialog {
public:
    F_inputA43();
    ui::Label Label1{*this, "Label1", "資訊列序號", caption_place(0)};
    ui::ComboBox Cb1{*this, "Cb1", field_place(0)};
    ui::Label Label3{*this, "Label3", "文字", caption_place(1)};
    ui::ComboBox Cb3{*this, "Cb3", field_place(1)};
    ui::Label Label4{*this, "Label4", "文字顏色", caption_place(4)};
    ui::CommandButton C_color{*this, "C_color", "", field_place(4)};
    ui::Label Label5{*this, "Label5", "背景顏色", caption_place(5)};
    ui::CommandButton C_color2{*this, "C_color2", "", field_place(5)};
    ui::Label Label6{*this, "Label6", "文字位置", caption_place(6)};
    ControlArray<ui::OptionButton> Opt1{"Opt1"};
    ui::CheckBox Chk_last{*this, "Chk_last", "只顯示最後一根K線的數值", wide_place(7)};

    // The button's face and the sample's text take the chosen colour.
    void C_color_Click();
    // The button's face and the ground behind the sample take the chosen colour.
    void C_color2_Click();

protected:
    void dlg_form_load() override;
    void dlg_ok() override;
};

}  // namespace strategy::dialogs
