#pragma once
// F_tec_setup "設定": the indicator-settings dialog, shown modally by the
// chart's settings, main-chart and sub-pane buttons and by the main window's
// menu item and toolbar button. It opens on page tec_setup_item of its 35
// pages and loads every settings file of the chart into its controls
// (settings_files/indicator_files.h); 確定 writes them all and closes; the
// close box discards every edit.
//
// Controls are created from the page layout (tec_pages.h) and reached by
// their names ("T_ma(0)", "C_kd(3)", "Opt_gold(1)"). A missing settings file
// leaves its controls at their built-in values; a damaged one does the same
// for what could not be read and is named in one message after the load.
// 確定 refuses a main-pane share that is empty or not a number (the dialog
// stays open and nothing is written) and holds the others to their bar's
// range; it writes every file beside its old one first and replaces the old
// set only when the new one is complete, so a failure leaves the old files.
// OK also needs a download interval, and sets the automatic download and
// the data drive (disk.inf, which the start-up honours).

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "settings_files/indicator_files.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"

namespace settings {

class F_tec_setup : public ui::Form {
public:
    F_tec_setup();
    ~F_tec_setup() override;

    ui::TabPanel SSTab1;
    ui::CommandButton C_save;
    ui::CommandButton C_load;
    ui::CommandButton C_default;
    ui::CommandButton C_ok;
    ui::ListBox List1;  // the indicators offered to the sub-panes (tec_1.inf)
    ui::ListBox List2;  // the catalogue's other indicators (table tec of comb.fan)

    // Controls by name; throws std::out_of_range for a name the dialog lacks.
    ui::TextBox& text_box(const std::string& name);
    ui::CheckBox& check_box(const std::string& name);
    ui::CommandButton& colour_button(const std::string& name);
    ui::OptionButton& option(const std::string& name);
    ui::ScrollBar& share_bar(int row);
    ui::Label& label(const std::string& name);
    ui::ComboBox& combo(const std::string& name);        // Cb_auto, Cb_redown, Cb_disk
    ui::CommandButton& button(const std::string& name);  // C_rdte, C_redown
    const std::string& redown_date() const { return redown_date_; }

    // The values the controls hold now, as the settings files take them.
    settings_files::SettingsValues values() const;
    // Sets every bound control; runs the controls' handlers as an edit would.
    void apply(const settings_files::SettingsValues& v);

    void C_ok_Click();
    // Parameter sets (settings_files/tec_set.h). A set fills the controls
    // only; OK writes them. A load that fails changes no control.
    void C_save_Click();
    void C_load_Click();
    void C_default_Click();
    void save_tec_file(const std::string& path);
    bool load_tec_file(const std::filesystem::path& file);
    // List2 = the catalogue's names that List1 lacks, in the catalogue's
    // order; empty when the catalogue cannot be read.
    void fill_List2();
    // Dragging an entry within a list or into the other one (x, y in the
    // list's own twips).
    void List_MouseDown(ui::ListBox& from);
    void List_MouseMove(ui::ListBox& over);
    void List_MouseUp(ui::ListBox& from, double x, double y);
    // The system pages: automatic download, the redownload of one day's data
    // of one kind (marks its download-log rows to fetch again, at once) and
    // the data drive.
    void Chk_autodown_Click();
    void C_rdte_Click();
    void C_redown_Click();
    void C_colour_Click(const std::string& name);
    void Opt_gold_Click();
    void HS_main_Change(int row);
    // The pressure band's upper bound is the next band's lower bound.
    void T_ps_Change(int band);
    // Enter in a box of the golden-section, Fibonacci or pressure rows moves
    // to the next box of the same row.
    void T_row_KeyPress(const std::string& row, int index, int key_ascii);

    // The number boxes refuse keys that cannot lead to a number; OK names the
    // first one holding no number ("必須為數字!!"), shows it and writes
    // nothing. An empty box is accepted.
    bool is_number_box(const std::string& name) const;

protected:
    void Form_Load() override;

private:
    struct Controls;
    std::unique_ptr<Controls> c_;
    void build_page(int index);
    void build_system_pages();
    void set_redown_day(const std::string& roc_text);
    std::string redown_date_;
    void show_tab_buttons();
    void wire_entry_checks();
    bool number_boxes_hold_numbers();
    // Shows F_dir_save for saving (0) or loading (-1); the chosen ".tec" path
    // or "" when nothing was chosen.
    std::string choose_tec_file(int open_mode);
    bool drag_moved_ = false;
};

}  // namespace settings
