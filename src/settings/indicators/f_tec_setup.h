#pragma once
// F_tec_setup "設定": the indicator-settings dialog, shown modally by the
// chart's settings, main-chart and sub-pane buttons and by the main window's
// menu item and toolbar button. It opens on page tec_setup_item of its 35
// pages and loads every settings file of the chart into its controls
// (settings/files/indicator_files.h); 確定 writes them all and closes; the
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

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/files/indicator_files.h"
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

    // Controls by name; throws std::out_of_range for a name the dialog lacks.
    ui::TextBox& text_box(const std::string& name);
    ui::CheckBox& check_box(const std::string& name);
    ui::CommandButton& colour_button(const std::string& name);
    ui::OptionButton& option(const std::string& name);
    ui::ScrollBar& share_bar(int row);
    ui::Label& label(const std::string& name);

    // The values the controls hold now, as the settings files take them.
    SettingsValues values() const;
    // Sets every bound control; runs the controls' handlers as an edit would.
    void apply(const SettingsValues& v);

    void C_ok_Click();
    void C_colour_Click(const std::string& name);
    void Opt_gold_Click();
    void HS_main_Change(int row);

protected:
    void Form_Load() override;

private:
    struct Controls;
    std::unique_ptr<Controls> c_;
    void build_page(int index);
    // The system pages' files (db_maintain.inf, autodl.inf, disk.inf) at
    // their places in the load and OK steps; the pages do not hold them yet,
    // so loading reads nothing and OK leaves them as they are.
    void load_system_file(const std::string& name);
    std::optional<SavedFile> system_file(const std::string& name) const;
    void show_tab_buttons();
};

}  // namespace settings
