#pragma once
// The screening run: the radar window's run button. It checks the program,
// builds the stock universe (a code range of stkname, a stock-list file, or
// the hit rows of a saved result), reads the trading days of the range from
// the calendar table 2330, and runs the program for every day and, within a
// day, every stock of the universe, in that order; each Show is a hit row
// "[" date "] " code " " name in the result list and in rda_ans.dat.
//
// Every stock is read from its day table once per run (StockDays) on the
// connections the data layer keeps; the series of each day are cut from those
// rows. The stocks of a program whose evaluations do not depend on each other
// are evaluated on several threads, and what each evaluation shows is shown
// in the order of the scan.
//
// Safety rules of the run:
//   - A stock code that names a table (from stkname or from a list file) is
//     used only when it is 3 or 4 digits, is listed in stkname and has a day
//     table; otherwise the stock is left out and the run's log says why.
//   - A stock whose rows cannot be read, or whose program fails, is skipped
//     with a log line; the run goes on.
//   - A value of a stock's rows that is no finite number (inf, NaN, beyond
//     the single range) is missing data, read as an empty cell; the log
//     names the stock and how many such values the columns the program
//     reads hold (stock_days.h DayReads). Every log line (a stock skipped, a
//     program ended by the step limit or the If-nesting guard) goes to the
//     window and to the run's log file kRunLogFile in the work folder, which
//     each scan starts anew.
//   - A stock-list file (T_include, a path in drive form) that cannot be read
//     stops the run before the scan with a message; it never falls back to
//     the code range.
//   - However the run ends, run_flag returns to 0, the run button comes back
//     and rda_ans.dat holds the hits shown. Hits are added to rda_ans.dat
//     after each stock, so a run that dies keeps the hits found so far (on
//     several threads, the hits of a few neighbouring stocks in one write,
//     before the first of them is shown: one write a hit would cost the run
//     more than the rest of showing it).
//     Each is written as common::written_plain_text (a control character of
//     a stock name a blank), the text the result window reads back.
//   - The work files mul2.dat, mul1.dat and chk.inf go to a work folder, not
//     the drive root; chk.inf keeps the trace of the last kChkRunsKept runs.
//   - A saved result is replayed day by day over its own saved dates.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "radar/run_state.h"

namespace radar {

inline constexpr int kChkRunsKept = 50;
inline constexpr const char* kEndRow = "-------搜尋結束--------";
inline constexpr const char* kRunLogFile = "rda_run.log";

// What the run reads from the window.
// A code that may name a stock's tables: 3 or 4 digits.
bool is_stock_code(std::string_view code);

struct RunInputs {
    std::string C_date, C_date2;  // first and last day, screen form ("1130304", "991231")
    std::string T_stk0 = "1101", T_stk1 = "9999";
    std::string T_include;               // path of a stock-list file in drive form, may be empty
    std::vector<std::string> line_toks;  // the program, one "|"-joined line each
};

// The folder of the run's work files inside the data folder.
inline constexpr const char* kRunWorkFolder = "radar_run";

struct RunFolders {
    std::filesystem::path data;  // rda_ans.dat
    std::filesystem::path work;  // mul2.dat, mul1.dat, chk.inf, rda_run.log (created when missing)
    // The data folder of db::folders() and its work folder kRunWorkFolder:
    // each data folder keeps its own run files, and the one copy that holds
    // the data folder writes them.
    static RunFolders standard();
};

enum class RunEnd {
    finished,  // every day and stock was evaluated
    stopped,   // C_stop ended the scan
    refused,   // a check failed before the scan: nothing changed but chk.inf (and the log file)
    failed,    // a database or file could not be used; the message says which
};

struct RunOutcome {
    RunEnd end = RunEnd::finished;
    std::string message;  // the message shown (refused, failed)
    int days = 0;
    long evaluations = 0;  // (day, stock) pairs evaluated
    int skipped_stocks = 0;
    int log_lines = 0;  // lines of the run's log (skipped stocks, damaged values, guarded programs)
};

class ScreeningRun {
public:
    RunState& state() { return state_; }

    // The run (C_exec_Click). Messages go to host.error_box, rows to the list.
    RunOutcome C_exec_Click(const RunInputs& in, RunHost& host, const RunFolders& folders = RunFolders::standard());
    // The stop button: the scan ends before the next stock (or inside a long
    // program at its next stop check).
    void C_stop_Click() { state_.stop_scan = -1; }

    // Runs read each stock's day table only as deep and as wide as the
    // program's terms can read it, and sum institutional net buying through
    // running sums (the default); with `on`, every column as deep as a series
    // holds, summed day by day, for comparing the two.
    void set_full_reads(bool on) { full_reads_ = on; }

    // A program whose evaluations stand alone (evaluations_stand_alone) is
    // evaluated on several threads: as many as the processor has cores, at
    // most eight, or `n` when above 0 (1: on the run's own thread alone).
    // The rows, the result file, the log and the variables A to L are those
    // of one thread.
    void set_threads(int n) { threads_ = n; }

private:
    RunState state_;
    bool full_reads_ = false;
    int threads_ = 0;
};

}  // namespace radar
