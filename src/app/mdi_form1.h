#pragma once
// The main window: the frame of the document windows and the start-up of the
// program. Its load finds the data drive and sets the folders and the shared
// variables (app/startup.h); every resize recomputes the layout numbers the
// chart window sizes its panes from; half a second after the load a one-shot
// step sets the title, shows the disclaimer when the user asked for it and
// opens the chart window.

#include <cstdint>
#include <string>

#include "common/dates.h"
#include "ui/main_frame.h"
#include "ui/timer.h"

namespace app {

class MDIForm1 : public ui::MainFrame {
public:
    MDIForm1();

    // The automatic-download clock (one tick a second while it is on).
    ui::Timer Timer1{*this, "Timer1", 1000, false};
    // The one-shot start-up step, 500 ms after the load.
    ui::Timer Timer2{*this, "Timer2", 500, false};

    // The day and the second of the day (rounded) of the last automatic
    // download start; at first the program start.
    common::Date last_dl_date;
    std::int32_t last_dl_secs = 0;

protected:
    void Form_Load() override { MDIForm_Load(); }
    void Form_Resize() override { MDIForm_Resize(); }

private:
    void MDIForm_Load();
    void MDIForm_Resize();
    void Timer2_Timer() { show_start_windows(); }
    void show_start_windows();

    // What the load found wrong in the settings, told once by the start-up step.
    std::string load_problems_;
};

}  // namespace app
