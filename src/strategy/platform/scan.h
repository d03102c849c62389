#pragma once
// One cycle of the real-time scan: the prepared program runs once over the
// newest bars of every stock of the scan universe that the scan list marks;
// Show records a hit row with six cells chosen by the floating window's
// column definitions, Print a text row. The rows are then published: the
// result list (new hits marked "  ★★★" against the previous cycle), the
// floating window's grid and, when asked, the alarm.
//
// A runtime error in one stock's pass ends that stock's pass only; the
// cycle goes on with the next stock and publishes what it found. A cleared
// run_flag stops the cycle before its next stock; the hits found so far are
// published too.
//
//   ScanState scan;                 // one per run: begin_run() at its start
//   scan.begin_run();
//   scan_all_stocks(ps, prg, scan, options, hooks);   // once per cycle

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/skipped_stocks.h"
#include "strategy/editor/dialogs/f_ans6.h"
#include "strategy/editor/program_state.h"
#include "strategy/eval/evaluator.h"
#include "strategy/eval/services.h"
#include "strategy/platform/entry_points.h"

namespace strategy::platform {

inline constexpr int kMaxHitRows = 2000;
inline constexpr int kMaxHitTexts = 5000;
inline constexpr const char* kNewHitMark = "  ★★★";

// What the window's controls say at the start of a cycle.
struct ScanOptions {
    bool by_code = false;                  // Chk_arg
    bool alarm = false;                    // Chk_alarm
    bool show_float = false;               // Chk_float
    std::string interval;                  // T_sec
    std::string include_name;              // T_include
    std::array<std::string, 6> columns;    // Cb_fc(0..5)
    std::array<std::string, 6> var_texts;  // Cb_fc2(0..5)
};

// A hit row: column 0 the stock text ("2330 台積電") or, for a Print row,
// "~" and the printed text; columns 1..6 the cells, each a kind character
// ("@" price, "^" change, "%" change percent, "#" number, "$" text) and its
// value, or "ERR"/"0"; column 7 the close.
using HitRow = std::array<std::string, 8>;

struct ScanState {
    int first_cycle = 0;
    int cur_stk_idx = 0;
    std::vector<HitRow> hit_rows;
    std::vector<std::string> hit_texts;   // every Show's stock text, for 匯出 and 存成自選股
    std::vector<std::string> list_texts;  // the text of every List1 row
    std::vector<std::string> prev_hits;   // the previous cycle's Show rows
    // What the last cycle published.
    std::vector<std::string> list_rows;  // List1, marks included
    std::vector<ScanHitRow> grid_rows;   // the rows for F_ans6
    bool any_new = false;
    bool completed = false;        // every step ran (掃描完成) or the run was stopped (中止掃描)
    int failed_stocks = 0;         // passes ended by a runtime error
    common::SkippedStocks failed;  // their codes and errors, shown with the status at the end

    // A new run: the first cycle waits for nothing and marks all its hits new.
    void begin_run();
};

struct ScanHooks {
    std::function<void(const std::string&)> status;  // L_msg
    std::function<void()> pump;                      // lets window events run
    std::function<void(double seconds)> wait_secs;   // ends early when the run is stopped
    std::function<void()> load_include_list;         // re-reads the scan list
    std::function<void()> play_alarm;
    std::function<bool()> ans6_open;
    std::function<void()> show_ans6;  // asks the chart window to open F_ans6
    // The outside statements (125, 126, 127, 129, 245, 259, 267) with the
    // statement's parameter text; may throw EvalError.
    std::function<void(int code, const std::string& params, const eval::EvalState& st)> outside;
    eval::EvalServices services;
};

// Each column's content by the column definitions: "o", "h", "l", "c",
// "d", "r", "q", a variable slot "0".."25", "100".."109" for S1$..S10$, or
// "-1".
std::array<std::string, 6> grid_columns(const std::array<std::string, 6>& columns,
                                        const std::array<std::string, 6>& var_texts);

// The text a Print statement gives for its value: 1000 or more rounded to
// two decimals, less to three.
std::string print_value_text(double v);

// F_ans6's row of a Show row: its stock text, cells and close.
ScanHitRow scan_hit_row(const HitRow& row, bool is_new);

// The order of the universe positions for a cycle: by position, or with
// `by_code` by ascending code.
std::vector<int> scan_order(const Universe& u, bool by_code);

// One cycle. ps.hit_count counts this cycle's Shows; ps.list_count the
// published rows.
void scan_all_stocks(PlatformState& ps, ProgramState& prg, ScanState& scan, const ScanOptions& o,
                     const ScanHooks& hooks);

}  // namespace strategy::platform
