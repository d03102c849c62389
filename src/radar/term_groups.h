#pragma once
// The groups of terms that eval_term hands codes to, and the decoding they share.

#include <optional>
#include <string>

#include "radar/run_state.h"

namespace radar {

// Bar offset (character 4), period number (character 5) and the place of the
// bar (250 - offset) of a term token.
struct TermFrame {
    int ago = 0;
    int period = 0;
    int place = kNewest;
};
TermFrame term_frame(const RunState& s, const std::string& token);

// Indicator terms: 059-095, 185-187, 207-210, 252, 327.
float eval_oscillator_term(RunState& s, int code, const std::string& token);
// Bar-shape, result-variable, range, swing and pattern terms: 130, 131,
// 150-155, 157, 158, 160-184, 188, 205, 206.
float eval_bar_term(RunState& s, int code, const std::string& token);
// The price k ticks from a close, in cents: up for k < 0, down for k > 0,
// each step by the tick of the current price (0.01 below 10, 0.05 below 50,
// 0.1 below 100, 0.5 below 500, then 1; downward steps take the smaller tick
// at each boundary price itself). Nothing when the close is no finite
// number of cents below kMostCents.
inline constexpr double kMostCents = 1e15;
std::optional<long long> concentration_price_cents(float close, int k);
// The concentration weight (pres) of the screened stock at the price `level`
// ticks from the newest daily close; 0 without such a row.
float calc_conc_index(const RunState& s, int level);
// The index's points change (000) on the trading day `ago` days before the
// screened day, the oldest row's when fewer exist; 0 without rows.
float calc_index_pts(const RunState& s, int ago);
// The newest revenue month a day may read, as ROC year * 100 + month: the
// month before the day after the 20th, else the month before that. Nothing
// for a key that is no date.
std::optional<int> revenue_cutoff(const std::string& date_key);

// Market and fundamental terms: 156, 159, 203, 204.
float eval_market_term(RunState& s, int code, const std::string& token);

}  // namespace radar
