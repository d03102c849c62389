#include "chart/ai_signals.h"

#include "chart/chart_state.h"

namespace chart {

namespace {
constexpr std::size_t kMaxWaiting = 1000;
}

AiSignalValues& ai_signals() {
    static AiSignalValues values;
    return values;
}

void raise_ai_signal(int trd, float in_prc, float out_prc, int date) {
    ChartState& s = chart_state();
    AiSignalValues& v = ai_signals();
    s.ai_trd = trd;
    v.ai_in_prc = in_prc;
    v.ai_out_prc = out_prc;
    v.ai_date = date;
    if (v.queue.size() >= kMaxWaiting) v.queue.pop_front();
    v.queue.push_back({s.cur_stk, trd, in_prc, out_prc, date});
}

std::optional<AiSignal> take_ai_signal() {
    AiSignalValues& v = ai_signals();
    if (v.queue.empty()) return std::nullopt;
    AiSignal first = std::move(v.queue.front());
    v.queue.pop_front();
    return first;
}

void clear_ai_trade_side() { chart_state().ai_trd = 0; }

void clear_ai_signal_queue() { ai_signals().queue.clear(); }

}  // namespace chart
