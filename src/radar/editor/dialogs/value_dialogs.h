#pragma once
// The value and variable dialogs of the radar's palette. None refuses an
// answer; the palette checks what it needs.
//   F_input1  a typed value (dlg_spec is typed into the box at opening;
//             Enter confirms); answers the text as typed.
//   F_input2  one variable by name; answers its code "100".."111".
//   F_input3  a text and one variable by name or 股票代號: code ("99" for
//             股票代號) and the text.
//   F_input9  one variable by name and 0-4 decimals: code and digit.
//   F_input5  any number of variables: the ticked boxes' places as two
//             digits each ("000110"), empty when none is ticked.
//   F_input6  外資/投信 and a number of days or a variable entry.
// The names arrive in dlg_spec joined by "|"; when two variables bear the
// same name the first of them is answered.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "radar/editor/dialogs/radar_dialog.h"

namespace radar::dialogs {

class F_input1 : public RadarDialog {
public:
    F_input1();
    ui::TextBox Text1{*this, "Text1"};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

// The variable choosers F_input2, F_input3 and F_input9: an item table of
// positions 0..12 (0 is 股票代號 in F_input3, empty otherwise).
class VariableChooser : public RadarDialog {
public:
    ui::ComboBox Cb1{*this, "Cb1", {}, ui::ComboStyle::dropdown_list};

protected:
    VariableChooser(const std::string& name, double client_height);
    // Fills the item table and Cb1; shows position `shown`.
    void load_items(const std::string& position0, int shown);
    // The answer for the first position holding Cb1's text ("" when none).
    std::string chosen_code() const;

private:
    std::array<std::string, 13> items_;
};

class F_input2 : public VariableChooser {
public:
    F_input2();

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

class F_input3 : public VariableChooser {
public:
    F_input3();
    ui::Label Label1{*this, "Label1", "文字"};
    ui::TextBox Text1{*this, "Text1"};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

class F_input9 : public VariableChooser {
public:
    F_input9();
    ui::Label Label1{*this, "Label1", "變數"};
    ui::ComboBox Cb2{*this, "Cb2", {}, ui::ComboStyle::dropdown_list};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

class F_input5 : public RadarDialog {
public:
    F_input5();
    std::array<std::unique_ptr<ui::CheckBox>, 12> Chk_var;

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

class F_input6 : public RadarDialog {
public:
    F_input6();
    ui::Label Label1{*this, "Label1", "法人"};
    ui::ComboBox Cb1{*this, "Cb1", {}, ui::ComboStyle::dropdown_list};
    ui::ComboBox Cb2{*this, "Cb2", {}, ui::ComboStyle::dropdown_combo};

protected:
    void dlg_form_load() override;
    void C_ok_Click() override;
};

}  // namespace radar::dialogs
