#pragma once
// The frame of the file statement dialogs (F_inputA31 write, F_inputA32 read,
// F_inputA33 find): a heading L_title, the path box T_path (label "檔案路徑",
// empty, with the focus) and the editable combo Cb1, whose list is the
// caller's names of dlg_spec ("|") and then each custom name of dlg_result
// ("/") followed by "#", at most 200 entries; Cb1 starts with the dialog's
// preset. The dialogs touch no file: they hand the path on. Loading empties
// dlg_result, so an empty dlg_result after the show means cancelled; 取消
// only unloads. Enter and Esc act in T_path.
//
// A path or typed text that a program line cannot carry ("|", a double
// quote, "~") is refused with a message before anything is answered.

#include <string>
#include <vector>

#include "strategy/editor/dialogs/param_dialog.h"
#include "ui/list_controls.h"

namespace strategy::dialogs {

class FileStatementDialog : public ParamDialog {
public:
    static constexpr std::size_t kChoiceCapacity = 200;

    ui::Label Label1{*this, "Label1", "檔案路徑", {120, 540, 1080, 255}};
    ui::TextBox T_path{*this, "T_path", {1200, 480, 3360, 315}};
    ui::Label Label2{*this, "Label2", "", {120, 960, 1080, 255}};
    ui::ComboBox Cb1{*this, "Cb1", {1200, 900, 1500, 300}};

protected:
    // A dialog of that name and client height, Cb1 preset to `preset`.
    FileStatementDialog(const std::string& name, double client_height, std::string preset);

    void dlg_form_load() override;

    // The position (from 0) of Cb1's text among its list, or -1.
    int chosen_entry() const { return find_entry(choices_, Cb1.text()); }
    // The message refusing a text a program line cannot carry, shown; false
    // when there was none.
    static bool refused(const std::string& text);

private:
    std::string preset_;
    std::vector<std::string> choices_;
};

// The record number of a read or find statement: a listed name passes; a
// typed text must be a number (`not_number` otherwise) not below 0
// (`negative` otherwise). Shows the message and returns false when refused.
bool check_record_number(const std::string& text, bool listed, const char* not_number, const char* negative);

}  // namespace strategy::dialogs
