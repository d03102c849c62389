#pragma once
// The download window "資料下載": one download run per opening, started by
// its timer 300 ms after it loads (the run itself is data::DownloadRun).
// Opened from the menu and toolbar and by the automatic-download clock
// (data::start_download()).

#include <string>

#include "data/download/download_run.h"
#include "data/download/page_request.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"
#include "ui/timer.h"

namespace data {

class F_download : public ui::Form, private DownloadHost {
public:
    F_download();

    // Window state.
    std::string today_roc;
    bool stop_dl = false;
    bool wait_prg = false;
    // Seconds of the pauses between pages of the run.
    double page_pause_secs = 1.0;
    // A run is going on / has ended in this opening.
    bool run_active() const { return running_; }
    bool run_finished() const { return finished_; }

    ui::ListBox List1{*this, "List1", {120, 120, 6855, 3660}};
    ui::CommandButton C_stop{*this, "C_stop", "中止下載", {1560, 3900, 1575, 420}};
    ui::CommandButton C_close{*this, "C_close", "關閉", {3960, 3900, 1575, 420}};
    ui::Timer Timer1{*this, "Timer1", 300, true};
    ui::Timer Timer2{*this, "Timer2", 5000, false};
    // All page requests of the run go through it.
    PageRequester Inet1;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;

private:
    void Timer1_Timer();
    void Timer2_Timer();
    void C_stop_Click();
    void C_close_Click();

    // DownloadHost
    void log(const std::string& line, bool scroll) override;
    void message_box(const std::string& text, bool critical) override;
    void pump() override;
    void wait_step() override;
    bool stop_requested() override;
    bool show_options() override;
    bool confirm(const std::string& text) override;
    void show_board() override;

    bool running_ = false;
    bool finished_ = false;
    bool closing_ = false;
};

// Registers the download windows (F_download, F_download_opt, F_board).
void register_download_forms();

// Opens the download window, which starts one run; showing it while it is
// open only brings it to the front. Returns at once.
void start_download();

}  // namespace data
