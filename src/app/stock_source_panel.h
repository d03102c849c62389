#pragma once
// The left-hand source panel that the two stock pickers share: the group
// list (List1), the class list (List2), the list-file list (File1) with its
// filter (Combo1), the stock list (List3) showing the stocks of the source
// chosen last, the code box (Text1) and the file-delete button (C_delete);
// the stock-list picker also has the group-delete button (C_del_concept).
//
// A picker owns the controls and hands them to a panel:
//
//     StockSourcePanel panel{{List1, List2, File1, Combo1, List3, Text1, C_delete, &C_del_concept}};
//     panel.connect();         // in the constructor: the source events
//     panel.load();            // in Form_Load
//
// At most one source list has a current row at a time; each source click
// fills the stock list and ends with the focus in the code box.

#include <exception>
#include <string>
#include <vector>

namespace ui {
class ListBox;
class FileList;
class ComboBox;
class TextBox;
class CommandButton;
}  // namespace ui

namespace app {

class StockSourcePanel {
public:
    struct Controls {
        ui::ListBox& List1;
        ui::ListBox& List2;
        ui::FileList& File1;
        ui::ComboBox& Combo1;
        ui::ListBox& List3;
        ui::TextBox& Text1;
        ui::CommandButton& C_delete;
        ui::CommandButton* C_del_concept = nullptr;  // the stock-list picker only
    };

    explicit StockSourcePanel(Controls c) : c_(c) {}

    // Wires the source events (List1, List2, File1, Combo1 clicks and
    // C_delete) to the handlers below.
    void connect();

    // Fills the filter, the group list and the class list, points the file
    // list at data_dir ("*.stk"), disables the delete buttons.
    void load();
    // Re-reads the group list (after a group was saved or deleted).
    void fill_groups();

    void List1_Click();
    void List2_Click();
    void File1_Click();
    void Combo1_Click();
    void C_delete_Click();

private:
    enum Source { group = 0, klass = 1, file = 2 };
    void clear_for(Source clicked);
    void show_stocks(const std::vector<std::string>& entries);
    void set_del_concept(bool on);
    void report(const std::exception& e);

    Controls c_;
};

}  // namespace app
