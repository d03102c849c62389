#pragma once
// The list-file dialog: names a stock-list file of the data folder to write
// (save mode, file_dlg_open 0) or picks one to read (open mode, -1). It
// answers through common::dialog_vars(): file_dlg_path (the full path, or
// empty when the user pressed "取消") and save_dlg_ok ("1" on every accepted
// path). The rules are in app/file_choosers.h.
//
// Windows that save or read a list use the two helpers below, which set the
// variables, show the dialog and check the answer.

#include <optional>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace app {

class F_save_stock : public ui::Form {
public:
    F_save_stock();

    ui::FileList File1{*this, "File1", {120, 120, 3615, 2940}};
    ui::ComboBox Combo1{*this, "Combo1", {120, 3180, 3615, 300}, ui::ComboStyle::dropdown_list};
    ui::TextBox Text1{*this, "Text1", {120, 3600, 3615, 300}};
    ui::CommandButton Command1{*this, "Command1", "確定", {3960, 120, 1095, 375}};
    ui::CommandButton Command2{*this, "Command2", "取消", {3960, 600, 1095, 375}};

protected:
    void Form_Load() override;

private:
    void File1_Click();
    void Combo1_Click();
    void Text1_KeyPress(int& key_ascii);
    void Command1_Click();
    void Command2_Click();
    bool loading_ = false;
};

// Save: sets file_dlg_filter ("*.sel" or "*.stk") and the proposed name, shows
// the dialog in save mode and returns the path to write; nothing when the
// user cancelled or closed the dialog, or when a proposed name was left in
// place (the answer does not end in the filter's extension).
std::optional<std::string> ask_list_file_to_save(const std::string& filter, const std::string& proposed_name = {});

// Open: shows the dialog in open mode with the patterns given and returns the
// path picked (which need not exist); nothing when cancelled. file_dlg_open
// is back at 0 afterwards.
std::optional<std::string> ask_list_file_to_open(const std::string& filter);

// The name in a list dialog's name box (list_dialog_name), checked as every
// dialog naming a file of the data folder checks it: nothing when there is
// none (the box gets the focus) or when it cannot be such a file (the reason,
// list_name_problem, is shown under "注意" and the box gets the focus).
std::optional<std::string> checked_list_name(ui::TextBox& box, bool open_mode);

// Writes a stock-list file at a system path; false after telling the user
// why it could not be written.
bool save_list_file(const std::string& path, const std::vector<std::string>& entries);

}  // namespace app
