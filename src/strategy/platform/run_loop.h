#pragma once
// The real-time scan run started by 開始搜尋: the program is prepared and its
// blocks checked, then cycles run (today's slots reloaded, one scan over the
// universe) while 循環掃描 is on, the clock reads 13:31 or earlier and the
// run is not stopped; each cycle lasts at least six seconds. The same button
// stops a run.

#include <functional>
#include <optional>
#include <string>

#include "strategy/editor/program_state.h"
#include "strategy/platform/entry_points.h"
#include "strategy/platform/preparation.h"

namespace strategy::platform {

inline constexpr double kMinCycleSeconds = 6;
inline constexpr const char* kLastCycleHhnn = "1331";

struct BlockError {
    std::string message;
    std::string title;
};

// The first failing block check of a prepared program: If / End If, For /
// Next and Sub / End Sub balance, ElseIf and Else after an If, Else before an
// End If, Goto targets within the program.
std::optional<BlockError> check_blocks(const PreparedProgram& p);

struct RunLoopHooks {
    std::function<void(const std::string& message, const std::string& title)> tell;
    std::function<void(bool running)> show_running;  // the button's look
    std::function<void()> pump;
    std::function<void()> show_results;  // the result area
    std::function<void()> open_float;    // when the floating window is wanted and closed
    std::function<void(const std::string& roc_text)> reload_slots;
    std::function<void()> scan_cycle;
    std::function<void(double seconds)> wait;  // lets events run; ends early when stopped
    std::function<void()> focus_program;
    // Whether today's bars are reloaded in every cycle. With the data
    // server's slots only when the day tables held today at start-up (its
    // online import of the day is then under way); with the exchange's live
    // quotes always, since the day tables get today only from the evening
    // import and the quotes themselves ask nothing outside trading hours.
    bool reload_every_cycle = false;
};

// C_exec_Click: starts a run when none is active (returning when it ends),
// else stops the active one.
void exec_click(PlatformState& ps, ProgramState& prg, const RunLoopHooks& hooks,
                const std::function<void(const std::vector<std::string>&, int)>& check_line = {});

}  // namespace strategy::platform
