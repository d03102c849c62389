#pragma once
// The main window: the frame of the document windows and the start-up of the
// program. Its load finds the data drive and sets the folders and the shared
// variables (app/startup.h); every resize recomputes the layout numbers the
// chart window sizes its panes from; half a second after the load a one-shot
// step sets the title, shows the disclaimer when the user asked for it and
// opens the chart window.
//
// Its menu bar and toolbar are built from the command table
// (app/command_table.h); the lamp row Picture1(0..7) sits on the toolbar.
// Timer1 is the automatic-download clock. Closing it closes the document
// windows, then the free-floating windows of app/closing_order.h.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_table.h"
#include "common/dates.h"
#include "ui/controls.h"
#include "ui/main_frame.h"
#include "ui/menu.h"
#include "ui/timer.h"

namespace app {

class MDIForm1 : public ui::MainFrame {
public:
    MDIForm1();
    ~MDIForm1() override;

    // The automatic-download clock (one tick a second while it is on).
    ui::Timer Timer1{*this, "Timer1", 1000, false};
    // The one-shot start-up step, 500 ms after the load.
    ui::Timer Timer2{*this, "Timer2", 500, false};

    ui::Toolbar Toolbar1{*this, "Toolbar1"};
    // The sign of a failed automatic download, right of the lamp row: why the
    // last automatic run failed, shown until a run ends well.
    ui::Label L_dl_status{Toolbar1, "L_dl_status", "", {15480, 75, 9000, 270}};
    // Shows or hides L_dl_status after data::download_shared().auto_failure.
    void show_download_status();
    // The lamp row on the toolbar: lamp 0 is the quick view's, 1 to 7 the
    // chart window's tools'.
    ui::ImageBox& Picture1(int index) { return *lamps_.at(std::size_t(index)); }

    // A menu or menu item by its name ("m4", "m41"); throws std::out_of_range
    // for a name that is not in the table.
    ui::Menu& menu(std::string_view name);

    // The day and the second of the day (rounded) of the last automatic
    // download start; at first the program start.
    common::Date last_dl_date;
    std::int32_t last_dl_secs = 0;

    // Enables each menu item and toolbar button whose window is registered
    // and disables the others (run at the load and whenever the frame is
    // activated).
    void refresh_commands();

    // The command of a menu item or a toolbar button.
    void run_command(Command command, std::string_view window);
    void Toolbar1_ButtonClick(int index);

    // The automatic-download clock's tick.
    void Timer1_Timer() { auto_download_tick(); }

protected:
    void Form_Load() override { MDIForm_Load(); }
    void Form_Resize() override { MDIForm_Resize(); }
    void Form_Activate() override { refresh_commands(); }
    void Form_QueryUnload(bool& cancel) override { MDIForm_QueryUnload(cancel); }
    void Form_Unload(bool& cancel) override { MDIForm_Unload(cancel); }

private:
    void MDIForm_Load();
    void MDIForm_Resize();
    void MDIForm_QueryUnload(bool& cancel);
    void MDIForm_Unload(bool& cancel);
    void Timer2_Timer() { show_start_windows(); }
    void show_start_windows();
    void auto_download_tick();

    void build_menus();
    void build_toolbar();
    void toggle_cept_panel();
    void toggle_class_panel();
    void toggle_quick_view();

    // What the load found wrong in the settings, told once by the start-up step.
    std::string load_problems_;

    // Top menus and items in the order of the table (items after their menu).
    std::vector<std::unique_ptr<ui::Menu>> menus_;
    std::array<std::unique_ptr<ui::ImageBox>, 8> lamps_;
    // Where the lamp row stands when the toolbar has room for it (twips).
    double lamp_left_ = 0;
    // Puts the lamp row at its place, or at the toolbar's right end when the
    // toolbar is too narrow for it there.
    void place_lamps();
};

}  // namespace app
