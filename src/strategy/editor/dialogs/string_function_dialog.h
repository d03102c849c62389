#pragma once
// The frame of the string function dialogs (F_input46 Left/Right, F_input47
// Mid, F_input48 Instr): the heading L_title (dlg_title), the row 變數 with
// Cb1, a choose-only list of the string variables of dlg_spec ("|", at most
// 26), and the row Cb3 (a count or position: "Va".."Vz" listed, "1" preset,
// typed text taken). Enter and Esc act in Cb1. Loading empties dlg_result.
//
// 確定 checks every field before answering: dlg_result = 299 + the chosen
// variable's position from 1 ("300" for S1$; the first when none matches).
// A count or position is a number (rounded half to even to 16 bits and
// answered as its whole number: "2.0" -> "2") or a text beginning with "V"
// (a numeric variable, answered unchanged); anything else shows
// kFieldErrorMessage and the dialog stays open, nothing answered.

#include <optional>
#include <string>
#include <vector>

#include "strategy/editor/dialogs/array_fields.h"
#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

// A count or position as answered, or nothing when it is neither a 16-bit
// number nor a "V" name.
std::optional<std::string> count_answer(const std::string& text);

class StringFunctionDialog : public ParamDialog {
public:
    static constexpr std::size_t kStringCapacity = 26;

    ui::Label Label1{*this, "Label1", "變數", {240, 600, 600, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {960, 540, 1500, 300}, ui::ComboStyle::dropdown_list};
    ui::Label Label2{*this, "Label2", "", {240, 1080, 600, 255}};
    ui::ComboBox Cb3{*this, "Cb3", {960, 1020, 1500, 300}};
    ui::Label Label3{*this, "Label3", "個字", {2580, 1080, 600, 255}};

protected:
    // A dialog of that name; `third_row`: a dialog of three rows, its second
    // a start position ("從第") rather than a count ("擷取").
    StringFunctionDialog(const std::string& name, bool third_row);

    void dlg_form_load() override;
    void dlg_ok() override;

    // The string variables listed.
    const std::vector<std::string>& strings() const { return strings_; }
    // A dialog with a third row: what it answers in dlg_params(2), or
    // nothing (its message shown) when it is refused. Not asked otherwise.
    virtual std::optional<std::string> third_answer() { return std::string(); }

private:
    bool third_row_;
    std::vector<std::string> strings_;
};

}  // namespace strategy::dialogs
