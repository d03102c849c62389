#pragma once
// The recomputation run of the screening-flag table wisescan: for every
// trading day of a range (the days of the reference stock's table in user.fan) and every
// share of that day in alldata, it loads the share's day rows (and its
// five-minute rows when a minute item is checked) up to the day, runs the
// calculations and mark rules of the checked items and stores the written
// columns into the share's wisescan row of that day. Columns of unchecked
// items, and mark columns whose test failed, keep their stored values.
//
// A plain class without windows: the recomputation dialog drives it through
// the hooks (the options are read again before every share, the progress is
// reported after every share), and so do the tests and the benchmark.
//
// The shares are read and computed ahead on worker threads, each with its
// own connections (the databases are in write-ahead mode, so they read while
// the run writes); the run's own thread stores the rows one after the other
// in share order, reads the options and reports the progress, all as a run on
// one thread does; over one day it also computes the next shares while it
// waits for one. A share computed ahead with parameters that have changed
// since is computed again with the new ones, so the stored rows are those of
// a run on one thread. Each worker reads user.fan in one read transaction
// (the day tables as they stood when it began), which spares the lock
// traffic of a transaction per share. A run over several days reads a share's rows once for
// a block of days and cuts each day's rows from them.
//
//   data::RecomputeRun run;
//   run.read_options = [&] { return dialog_options(); };
//   run.on_progress = [&](int done, int total) { show(done, total); ui::do_events(); };
//   data::RecomputeResult r = run.run("A70601", "A70629");

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/stock.h"
#include "indicators/bars.h"
#include "indicators/recompute_options.h"

namespace db {
class Connection;
}

namespace data {

enum class RecomputeEnd {
    finished,     // every share of every day was reached
    stopped,      // stop() was asked; the shares before it are stored
    no_data,      // alldata has no row of the range (in the code range)
    no_calendar,  // user.fan lacks the reference stock's day table: nothing was computed
    bad_options,  // the options at the start were refused (message in `error`)
    failed,       // a database could not be opened or written (message in `error`)
    // Another program moved another file over comb.fan, or removed it, while
    // the run wrote it (message in `error`): the rows stored before went into
    // the file the run had open, none into the one now under the name.
    replaced,
};

struct RecomputeResult {
    RecomputeEnd end = RecomputeEnd::finished;
    int total = 0;    // alldata rows of the range in the code range: the progress maximum
    int done = 0;     // rows reached (skipped ones included)
    int stored = 0;   // wisescan rows stored
    int skipped = 0;  // shares not recomputed: unfit code, no day table, no day up to the date, a read that failed
    std::vector<std::string> skipped_codes;  // their codes as alldata holds them, in order (one per skip)
    std::string error;
};

// The table of user.fan whose days are the trading days of the run.
inline constexpr const char* kRecomputeCalendarTable = common::kReferenceStock;

// The codes the run reaches: alldata's stk_no from "1101" to "9999", compared as text.
inline constexpr const char* kRecomputeFirstCode = "1101";
inline constexpr const char* kRecomputeLastCode = "9999";
inline constexpr int kMaxRecomputeThreads = 8;

// The newest `limit` rows of the day table of `code` in user.fan up to
// `date`, oldest first, into `day` and `chips` (replacing what they hold), as
// a run reads a share for one day: the newest `whole` rows whole (at most
// the 151 slots the daily items read: those from the oldest slot an item
// reads more than the high, low and close of, recompute_whole_day_rows()),
// the older ones, read only for their high, low and close (by the older
// slots' averages and indicators and by the weekly bars), with their date,
// high, low and close, and 0 in every other column. Returns the number of
// rows. Throws db::Error when the table cannot be read.
// `calendar`, when given, holds the trading days up to `date` at least,
// oldest first: the rows are the same, found faster when the share traded on
// them.
int read_recompute_days(db::Connection& user, const std::string& code, std::string_view date, int limit, int whole,
                        ind::Bars& day, ind::Chips& chips, const std::vector<std::string>* calendar = nullptr);
// The day rows a run reads whole with these parameters.
int recompute_whole_day_rows(const ind::RcParams& p);

class RecomputeRun {
public:
    RecomputeRun() = default;
    RecomputeRun(const RecomputeRun&) = delete;
    RecomputeRun& operator=(const RecomputeRun&) = delete;

    // The dialog's items as they stand now; read at the start and again before
    // every share, so a change made during the run applies from the next share
    // on. A reading that is refused (a box being edited) keeps the parameters
    // of the last good one. Unset: the options given to run().
    std::function<ind::RcOptions()> read_options;
    // After every alldata row (skipped ones too): rows reached and the total.
    // The dialog updates its progress and lets pending window events run here;
    // stop() called meanwhile ends the run before the next share.
    std::function<void(int done, int total)> on_progress;
    // Worker threads that read and compute shares ahead; 0 is one per core
    // (at most kMaxRecomputeThreads), 1 is none: the run's own thread does all.
    int threads = 0;

    // Recomputes the days from `first` to `last` (date_key texts, compared as
    // text; not reordered). Opens its connections at the start and closes
    // them at the end; never throws for a database fault. Each share's row is
    // committed before the progress is reported, so no write of comb.fan is
    // held open while other windows' events run, and a stop or a failure
    // keeps every row stored before it. Once it has stored rows, the run
    // writes comb.fan's log back into the file and empties it before it
    // returns, and it checks at every commit and at its end that the file
    // under comb.fan's name is still the one it opened (`replaced`).
    RecomputeResult run(std::string_view first, std::string_view last, const ind::RcOptions& options = {});

    // Asks the run to end after the share it is working on.
    void stop() { stop_ = true; }
    bool stop_requested() const { return stop_; }
    bool running() const { return running_; }

    // The run that is going on in this program, or nullptr.
    static RecomputeRun* active();

private:
    bool stop_ = false;
    bool running_ = false;
};

}  // namespace data
