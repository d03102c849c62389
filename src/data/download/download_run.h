#pragma once
// One download run: options, server addresses, server check, date list,
// item lists, log sync, pending items and the hand-over of each item to its
// import program. The window (F_download) is the run's host: it shows the
// log and the boxes, lets window events run while the run waits, and says
// when the stop button was pressed.
//
// In automatic mode nothing waits for the user: what the run would show in
// a box goes to the log and to the error log file download.log in data_dir.
// In automatic mode every ending of a run (the end of the items, a missing
// start date, the stop button, an unexpected error) closes the window after
// its log line, so that the next automatic run can start.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/download/download_plan.h"
#include "data/download/download_state.h"

namespace data {

class PageRequester;

class DownloadHost {
public:
    virtual ~DownloadHost() = default;
    // Adds a line to the log list; `scroll` keeps its last ten lines in view.
    virtual void log(const std::string& line, bool scroll) = 0;
    // A message box with OK (critical: with the critical-error icon).
    virtual void message_box(const std::string& text, bool critical) = 0;
    // Lets pending window events run once.
    virtual void pump() = 0;
    // One wait step of the program wait (five seconds in the window),
    // letting window events run meanwhile.
    virtual void wait_step() = 0;
    virtual bool stop_requested() = 0;
    // Shows the options dialog modally; true when it was confirmed.
    virtual bool show_options() = 0;
    // Shows the announcement board modeless.
    virtual void show_board() = 0;
    // Asks the user a yes/no question; true for yes.
    virtual bool confirm(const std::string& text) = 0;
};

enum class ImportOutcome { success, failure, missing, stop };

class DownloadRun {
public:
    DownloadRun(DownloadHost& host, PageRequester& req, std::string today_roc);

    // Runs the whole download; true when the window is to close afterwards.
    bool run();

    // One pending item (used by run(); public for the hand-over's tests).
    ImportOutcome run_import_prg(PendingItem& item);

    // Seconds of the pauses between pages (1 in the window).
    double pause_secs = 1.0;

    // The addresses in use (set by the run's address and server steps).
    std::string base_url;
    std::string backup_base;

    // The download settings (read from the settings file when the run starts).
    DownloadSettings settings;

    bool show_board_flag() const { return show_board_; }

    // Appends a line to the error log file (data_dir\download.log).
    static void append_error_log(const std::string& line);

private:
    bool run_steps();
    void report(const std::string& text);
    void log(const std::string& line, bool scroll = false) { host_.log(line, scroll); }
    void pause();
    void send_report(const std::string& page, const ItemRecord& item);
    // A program without a pinned checksum: in automatic mode it is refused
    // (logged with the reason); otherwise the user is asked, and a yes pins
    // the checksum of its content. True when it may run.
    bool approve_program(const ItemRecord& item, const std::string& prg);

    DownloadHost& host_;
    PageRequester& req_;
    std::string today_roc_;
    bool auto_ = false;
    bool show_board_ = false;
};

}  // namespace data
