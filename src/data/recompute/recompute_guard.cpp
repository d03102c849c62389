#include "data/recompute/recompute_guard.h"

#include "data/recompute/recompute_run.h"
#include "ui/dialogs.h"

namespace data {

bool recompute_running() { return RecomputeRun::active() != nullptr; }

bool recompute_query_unload() {
    RecomputeRun* run = RecomputeRun::active();
    if (run == nullptr || run->stop_requested()) return true;
    const ui::Button answer =
        ui::message_box("技術資料重算正在進行中，確定要停止重算?", ui::Buttons::yes_no, ui::Icon::question, "注意");
    if (answer != ui::Button::yes) return false;
    // The run may have ended while the question was shown.
    if (RecomputeRun* still = RecomputeRun::active()) still->stop();
    return true;
}

}  // namespace data
