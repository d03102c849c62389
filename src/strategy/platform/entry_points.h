#pragma once
// The strategy platform's engine state and its single-stock entry points.
//
// The chart window and the back-test area run the program over one stock:
// they set the run block (run_end_date, run_period, run_bar_count), call
// load_one_stk with the stock's code, then scan_signal with the same code.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "strategy/editor/program_state.h"
#include "strategy/platform/preparation.h"
#include "strategy/platform/startup_loader.h"
#include "strategy/platform/universe.h"

namespace strategy::platform {

inline constexpr int kMaxXrDates = 50;

// Everything the platform keeps between its runs: the universe, the bar
// store, the run block set by the callers and the counters of the results.
struct PlatformState {
    Universe universe;
    UniverseStore store;

    std::string run_end_date;  // date_key of the last bar of a single-stock run
    int run_period = 0;
    int run_bar_count = 0;

    int xr_count = 0;  // ex-rights dates of the run's stock
    std::array<float, kMaxXrDates> xr_dates{};

    int hit_count = 0;   // the Show count of the last scan cycle
    int list_count = 0;  // rows of list_texts
    int run_done = 0;
    int cycle_on = 0;
    int no_history = 0;
    PreparedProgram prepared;
};

// Empties the bar store (every position's rows and the real-time marks)
// and gives the memory it held back to the system: the window's stores
// live as long as the window, and a closed window keeps no bars. The
// universe's codes and names stay.
void release_store(PlatformState& ps);

// What scan_signal asks of the window.
struct SignalHooks {
    std::function<void()> clear_trades;                                    // the trade list, its count and figures
    std::function<void(const std::string& message)> tell;                  // message box, title 錯誤
    std::function<void(const std::vector<std::string>&, int)> check_line;  // per-line syntax check
    std::function<void(const std::string& code)> run_one_stk;              // the single-stock run
};

// Reads the stock's day and five-minute bars dated on or before
// run_end_date (today's five-minute rows left out) into its universe
// position, or into the first free one for a stock outside the universe;
// the position's earlier bars are dropped. Refused (false, nothing changes)
// while a run is active, and for a stock outside a full universe.
bool load_one_stk(PlatformState& ps, ProgramState& prg, const std::string& code, const Today& t);

// Empties the trade list, then (unless a run is active) prepares the program
// and runs it over the stock.
void scan_signal(PlatformState& ps, ProgramState& prg, const std::string& code, const SignalHooks& hooks);

}  // namespace strategy::platform
