#pragma once
// The main window's command table: the menus of the menu bar, their items and
// the toolbar's buttons, each with the window its command shows. The table is
// data; MDIForm1 builds its menu bar and toolbar from it and runs a command
// by its entry.
//
// A command that shows a window addresses it by its registered name
// (ui::register_form). While no window of that name is registered its menu
// item or button is present but disabled; registering the window (in
// app::register_windows or the program's main) enables it.

#include <span>
#include <string_view>

namespace app {

enum class Command {
    none,         // choosing it does nothing (a separator, an item without a command)
    show,         // shows the window modeless (loads it when needed, activates it)
    show_modal,   // shows the window modally
    tec_setup,    // the indicator settings modally, then tec_changed is set
    cept_panel,   // shows or hides the chart window's concept-group panel
    class_panel,  // shows or hides the chart window's sector-ranking panel
    quick_view,   // switches the quick view on and off (lamp 0)
};

struct TopMenuDef {
    std::string_view name;
    std::string_view caption;
    bool displayed;
    bool window_list;  // lists the frame's open document windows below its items
};

struct MenuItemDef {
    std::string_view menu;  // the top menu it belongs to
    std::string_view name;
    std::string_view caption;
    Command command;
    std::string_view window;  // the window the command shows; empty when none
    bool displayed;
};

struct ToolButtonDef {
    int index;  // position from 1
    bool separator;
    std::string_view tool_tip;  // empty for a separator and for a button without one
    Command command;
    std::string_view window;
    bool displayed;
};

// The eleven top menus in their order on the menu bar.
std::span<const TopMenuDef> top_menus();
// The 106 items, grouped by top menu in the order of top_menus(), each group
// in its order within its menu.
std::span<const MenuItemDef> menu_items();
// The 43 toolbar buttons, position 1 to 43.
std::span<const ToolButtonDef> tool_buttons();

// The window that must be registered for the command to be enabled (the
// chart window for the panel buttons); empty when the command needs none.
std::string_view required_window(Command command, std::string_view window);

// The window the chart's panel buttons act on, and the settings dialog.
inline constexpr std::string_view kChartWindow = "f_pan";
inline constexpr std::string_view kTecSetupWindow = "F_tec_setup";
inline constexpr std::string_view kDownloadWindow = "F_download";

}  // namespace app
