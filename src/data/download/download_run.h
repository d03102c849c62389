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

// refused: the program has no published checksum and the user did not agree
// to it (in automatic mode nobody is asked): it was not started.
enum class ImportOutcome { success, failure, missing, refused, stop };

// The log line of a program that was not started for want of the user's
// agreement; a failure of the program or the server has "---下載失敗---".
inline constexpr const char* kRefusedLine = "---程式未經同意，未執行---";

// What one run did with its pending items, for the line that ends it.
struct RunTally {
    std::vector<std::string> imported;  // "date seq" of each item handed over
    int failed = 0;                     // final failures and programs missing
    int refused = 0;                    // programs not agreed to
    int left = 0;                       // items still pending after the run (failed, refused, held, not reached)
    bool stopped = false;
};
// The run's last log line: what was imported, what failed or was refused and
// what is left, and, after new data, that the recomputation (技術資料重算) is
// the user's next step.
std::string run_summary(const RunTally& tally);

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
    const RunTally& tally() const { return tally_; }

    // Appends a line to the error log file (data_dir\download.log).
    static void append_error_log(const std::string& line);

private:
    bool run_steps();
    // The items of the run and the line that ends it.
    void run_items(std::vector<PendingItem>& pending);
    // An ending of the run: sets or clears the failure sign of the
    // automatic download (download_shared().auto_failure).
    void note_result();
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
    RunTally tally_;
    // Why this run failed; empty while it goes well.
    std::string failure_;
    bool stopped_ = false;
};

}  // namespace data
