#pragma once
// One import run from the exchanges' public data: every date from the day
// after the data folder's newest trading day (or from the start of the
// history asked for) to today is asked for, report by report, through the
// program's request queue; each date is written whole (day_writer.h) and
// logged in dload, so that a run stopped anywhere (the stop button, a quit, a
// lost connection, a kill) goes on at the next run where it stopped. The
// last three trading days before the newest are asked again on every run
// (margin and day-trade figures are corrected after the day).
//
// The calendar comes from the answers: a date for which both markets'
// quotes say there was no trading is a day without trading (logged, no
// row); weekends are asked like any other date. A report that says a date is
// before its first day is not asked further back. A site that blocks the
// client pauses the run (the host is told, the run waits and goes on); a
// report that fails after its retries leaves its date pending and the run
// goes on with the next date; a refused answer (wrong date, changed header)
// leaves that report of the date pending, with the message in the log.
//
// Which dates: a folder without history (no row of the reference stock
// "2330" in alldata) is filled from `today` minus history_years to today,
// oldest first; a folder with history gets the days after its newest day up
// to today, oldest first, then the older history down to today minus
// history_years, newest first (so a stopped fill of either part goes on at
// its edge). A date whose every report is logged done in dload is not asked
// again; a date inside the held range with a report logged pending ('N') is
// asked for that report. A report is not asked for a date before its first
// day, nor at or before a date it answered as too early. The newest day and
// the three trading days before it are asked again for the reports that the
// exchanges correct after the day (margin, day trading).
//
// A date answered "no data" by both markets' quotes is a day without
// trading, except today, whose pages may not be out yet: today stays
// pending. Likewise a report that has no data for a trading day of the last
// three days stays pending (published later), an older one is logged as
// having none; the ex-rights reports have no data on most days and are
// logged done.
//
// dload rows: p_seq is the report's item number, p_prg what the writer's
// LogMark says ("MI_INDEX", "holiday:MI_INDEX", "early:T86"), p_ok 'Y'; a
// report left pending gets a row with p_ok 'N' (never over a 'Y' row).
//
// After new dates the day's recompute runs over them (RecomputeRun) with the
// recompute dialog's options, unless turned off. The run needs the
// program's data folder (db::folders()) to be this folder for it.
//
// A plain class without windows: the download window runs it on a worker
// thread and shows its progress; the command line (tovek_fill) runs it in
// the foreground; the tests run it against a loopback server. No Qt.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/dates.h"
#include "data/exchange/request_queue.h"
#include "data/exchange/sources.h"
#include "indicators/recompute_options.h"

namespace data::exchange {

struct ImportOptions {
    // How far back a folder without history is filled: the first date asked
    // is `today` minus this many years (at most the first day of the quotes,
    // 2004-02-11). Also the fill of an older history: dates before the
    // folder's oldest day down to it.
    int history_years = 1;
    // When set, the first date asked instead of `today` minus history_years,
    // for a folder without history and for the older history alike (a fill
    // from a chosen day; the tests' short markets).
    std::optional<common::Date> first_date;
    bool recompute = true;  // run the day's recompute over the new dates
    bool lists = true;      // read the current-state lists (names, industries, profiles) once
    // The recompute dialog's items as the user left them (the download window
    // hands over F_re_count's options when the dialog is open). Unset, or
    // with nothing checked: default_recompute_options().
    std::function<ind::RcOptions()> recompute_options;
};

// The items a recompute after an import runs when the dialog gives none:
// every item that reads the day series, with the dialog's default boxes
// (the minute items are left out: the public data has no five-minute bars).
ind::RcOptions default_recompute_options();

struct ImportProgress {
    int dates_done = 0;            // dates finished in this run (written, or found without trading)
    int dates_total = 0;           // dates this run has to ask for
    std::string date;              // the date being fetched (yyyy/MM/dd), empty between dates
    std::string report;            // the report being fetched (caption)
    std::chrono::seconds left{0};  // estimated time left, from the pace and the requests to go
    std::string notice;            // a block pause or a retry being waited out; empty otherwise
};

enum class ImportEnd { finished, stopped, no_folder, failed };

struct ImportResult {
    ImportEnd end = ImportEnd::finished;
    int dates_written = 0;
    int holidays = 0;
    int pending = 0;               // report-dates left pending (failed, refused, blocked)
    int left_out = 0;              // codes not kept
    int requests = 0;              // requests sent (retries and repeats after a block included)
    int blocks = 0;                // refusals of the client met
    bool recomputed = false;       // the recompute ran over the new dates
    std::vector<std::string> log;  // every line the run logged, in order
    std::string error;
};

class ImportRun {
public:
    ImportRun(std::filesystem::path data_dir, RequestQueue& queue, common::Date today);

    ImportOptions options;
    // Called after every request and every date, on the run's thread.
    std::function<void(const ImportProgress&)> on_progress;
    // Called with each log line as it is added, on the run's thread.
    std::function<void(const std::string&)> on_log;

    ImportResult run();
    // Asks the run to stop at its next request or wait; callable from any thread.
    void stop() { stop_ = true; }

    // The dates a run would ask for, oldest first (for the progress and the tests).
    std::vector<common::Date> planned_dates();

private:
    struct State;  // what the folder holds and the log says (import_run.cpp)
    struct Plan;
    bool read_state(State& st, std::string& error);
    Plan make_plan(const State& st) const;
    void log(ImportResult& r, const std::string& line);
    void progress();

    std::filesystem::path data_dir_;
    RequestQueue& queue_;
    common::Date today_;
    std::atomic<bool> stop_{false};
    ImportProgress shown_;
};

}  // namespace data::exchange
