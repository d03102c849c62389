#pragma once
// The download window "資料下載": one download run per opening, started by
// its timer 300 ms after it loads. Opened from the menu and toolbar and by
// the automatic-download clock (data::start_download()).
//
// The source of the data folder (sources.inf, chosen in the options dialog)
// decides the run. From the data server the run is data::DownloadRun on the
// window's thread, pumping window events while it waits. From the
// exchanges' public data the run (data::ExchangeImport) goes on a worker
// thread; the worker never touches a control: it hands its log lines and
// progress to an ExchangeImportState that the window's timer Timer3 reads
// and shows (the log, the bar of dates done, the date and report being
// fetched, the time left, a pause of the exchanges). The stop button, the
// close of the window and the end of the program stop the worker at its
// next request or wait and wait for it to end: the import writes each date
// in one transaction, so nothing is left half written.

#include <memory>
#include <string>
#include <thread>

#include "data/download/download_run.h"
#include "data/download/exchange_download.h"
#include "data/download/page_request.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_controls.h"
#include "ui/timer.h"

namespace data {

class F_download : public ui::Form, private DownloadHost {
public:
    F_download();
    ~F_download() override;

    // Window state.
    std::string today_roc;
    bool stop_dl = false;
    bool wait_prg = false;
    // Seconds of the pauses between pages of the run.
    double page_pause_secs = 1.0;
    // A run is going on / has ended in this opening.
    bool run_active() const { return running_; }
    bool run_finished() const { return finished_; }

    // A run from the exchanges is going on on its worker thread.
    bool exchange_active() const { return worker_.joinable(); }

    ui::ListBox List1{*this, "List1", {120, 120, 7815, 3000}};
    // The progress of a run from the exchanges (hidden for the data server).
    ui::Label L_date{*this, "L_date", "", {120, 3240, 7815, 300}};
    ui::ProgressBar PB1{*this, "PB1", {120, 3600, 5880, 300}};
    ui::Label L_percent{*this, "L_percent", "", {6120, 3630, 1815, 300}};
    ui::Label L_left{*this, "L_left", "", {120, 3960, 7815, 300}};
    ui::Label L_notice{*this, "L_notice", "", {120, 4320, 7815, 300}};
    ui::CommandButton C_stop{*this, "C_stop", "中止下載", {2040, 4800, 1575, 420}};
    ui::CommandButton C_close{*this, "C_close", "關閉", {4440, 4800, 1575, 420}};
    ui::Timer Timer1{*this, "Timer1", 300, true};
    ui::Timer Timer2{*this, "Timer2", 5000, false};
    // Reads what the worker of a run from the exchanges has handed over.
    ui::Timer Timer3{*this, "Timer3", 200, false};
    // All page requests of the run go through it.
    PageRequester Inet1;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    void Form_Unload(bool& cancel) override;

private:
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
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

    // The options dialog, once per run (manual mode); true when confirmed.
    bool ask_options();
    // The layout for the source: with the progress controls (exchanges) or
    // as the data server's window.
    void lay_out(bool exchange);
    // A folder holding the synthetic sample takes no real days: says so
    // (a box by hand, the log and download.log in automatic mode); true then.
    bool holds_sample();
    // The run from the exchanges: the history question on an empty folder,
    // then the worker. False when the user cancelled the question.
    bool start_exchange();
    // Shows what the worker handed over; at its end, the last lines.
    void show_exchange_state();
    void end_exchange(const exchange::ImportResult& result);
    // Stops the worker and waits for it to end (window events go on).
    void stop_worker();

    bool running_ = false;
    bool finished_ = false;
    bool closing_ = false;
    bool options_asked_ = false;
    bool options_ok_ = false;
    bool auto_ = false;
    bool laid_out_exchange_ = true;

    std::unique_ptr<ExchangeImport> import_;
    std::shared_ptr<ExchangeImportState> state_;
    std::thread worker_;
};

// Registers the download windows (F_download, F_download_opt, F_board).
void register_download_forms();

// Opens the download window, which starts one run; showing it while it is
// open only brings it to the front. Returns at once.
void start_download();

}  // namespace data
