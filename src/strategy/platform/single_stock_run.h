#pragma once
// The single-stock run: the strategy program over one stock's day bars, bar
// by bar from the oldest bar of the run to the newest, each bar seen as the
// newest one. Variables keep their values from bar to bar; their histories
// hold the values at the end of earlier bars. Show records signal markers,
// Debug labelled values per bar, the operation signal trades on paper, the
// drawing statements fill the drawing block.
//
//   RunBlock block;  TradeList trades;
//   ps.run_bar_count = 0;  // back-test: from the start date (a chart run
//                          // sets its bar count and draws straight lines)
//   run_one_stk(ps, prg, "2330", "1070625", block, trades, hooks);
//
// A runtime error ends the run: what was recorded up to then stays, the
// figures are not shown, run_done is -1 and the block's run_error tells why.
// A back-test whose start date lies on or before the first loaded bar starts
// at that bar and says so in start_note.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "strategy/editor/program_state.h"
#include "strategy/eval/services.h"
#include "strategy/platform/drawing.h"
#include "strategy/platform/entry_points.h"
#include "strategy/platform/position_book.h"

namespace strategy::platform {

inline constexpr int kMaxMarkers = 2000;
inline constexpr int kDebugLines = 20;

struct RunBlock {
    int sig_count = 0;  // markers 1..sig_count
    std::array<std::string, kMaxMarkers + 1> sig_dates;
    std::array<std::string, kMaxMarkers + 1> sig_marks;
    std::array<std::int32_t, kMaxMarkers + 1> sig_colors{};
    // The chart's geometry (set by the chart before its runs) and what the
    // drawing statements left.
    ChartGeometry geometry;
    DrawingBlock drawing;
    // Lines 1..20 of each bar by its pass_offset (0 the newest bar); line 0
    // only ever empty.
    std::vector<std::array<std::string, kDebugLines + 1>> debug_texts;
    int debug_line_count = 0;
    int pass_offset = 0;
    // What the last run has to tell: where a back-test started when its
    // start date lay before the data, and the error that ended a run.
    std::string start_note;
    std::string run_error;
};

inline constexpr const char* kNoBarsMessage = "此股票沒有K線資料，無法回測!!";

struct RunHooks {
    std::function<void(const Trade&, int)> trade_row;  // a trade booked, its number from 1
    std::function<void()> show_figures;                // the run ended normally
    std::function<void()> process_events;              // after every bar
    // The outside statements (126, 127, 129, 245) with their parameter
    // text; may throw EvalError, which ends the run.
    std::function<void(int code, const std::string& params, const eval::EvalState& st)> outside;
    eval::EvalServices services;
};

// Runs the prepared program (ps.prepared) over the stock; `start_date` is the
// back-test start date as a ROC date text, read when ps.run_bar_count is 0.
// Does nothing but mark the run done unless prg.run_flag is set.
void run_one_stk(PlatformState& ps, ProgramState& prg, const std::string& code, const std::string& start_date,
                 RunBlock& block, TradeList& trades, const RunHooks& hooks);

}  // namespace strategy::platform
