#pragma once
// The AI signals of the chart's strategy overlays while the AI run drives
// the carousel. An overlay that sees its signal on the bar before the last
// bar shown calls raise_ai_signal: it sets ai_trd (in ChartShared) and the
// values below, and queues the signal with the stock shown, so a signal is
// kept until the AI run takes it even when the carousel steps on first.

#include <deque>
#include <optional>
#include <string>

namespace chart {

struct AiSignal {
    std::string stk;  // cur_stk when it was raised
    int trd = 0;      // 1 long, -1 short
    float in_prc = 0;
    float out_prc = 0;
    int date = 0;  // the last shown bar's date as a ROC number (1130304)
};

struct AiSignalValues {
    float ai_in_prc = 0;
    float ai_out_prc = 0;
    int ai_date = 0;
    std::deque<AiSignal> queue;
};

AiSignalValues& ai_signals();

// Sets ai_trd, ai_in_prc, ai_out_prc and ai_date and queues the signal for
// the chart's current stock (at most 1,000 wait; older ones go first).
void raise_ai_signal(int trd, float in_prc, float out_prc, int date);

// The oldest queued signal, taken off the queue; nothing when none waits.
std::optional<AiSignal> take_ai_signal();

// ai_trd back to 0 (no signal side), and the queue emptied (an AI run
// starts afresh).
void clear_ai_trade_side();
void clear_ai_signal_queue();

}  // namespace chart
