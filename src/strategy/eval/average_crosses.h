#pragma once
// Moving-average crossings, state, trend, slope and step at the bar k bars
// back against the bar before it, and the values 均線交叉 (061) and
// 均線交叉狀態 (246), registered by add_average_crosses (value_table.h).
//
// An average with too few bars is 0 and takes part in the crossing tests as
// 0. Trend, slope and step answer 0 when either average has too few bars or
// the earlier average is 0.

#include "strategy/eval/bar_store.h"
#include "strategy/eval/eval_state.h"

namespace strategy::eval {

// Whether the L1 and L2 averages crossed between bar k + 1 and bar k; sets
// st.cross_dir: 1 upward (L1 rises above L2), -1 downward, 0 none. Equal a
// bar earlier and apart now is a cross; equal now after apart is none.
bool sma_cross(EvalState& st, const BarStore& bars, int p, int k, int l1, int l2);
bool ema_cross(EvalState& st, const BarStore& bars, int p, int k, int l1, int l2);

// 1 when the L1 average lies above the L2 average at bar k, -1 below, 0 equal.
int sma_cross_state(const BarStore& bars, int p, int k, int l1, int l2);

// Direction (1, -1, 0), slope ((M - M') / M' x 10000) and step (M - M') of
// the average at bar k (M) against bar k + 1 (M').
int sma_trend(const BarStore& bars, int p, int k, int n);
int ema_trend(const BarStore& bars, int p, int k, int n);
float sma_slope(const BarStore& bars, int p, int k, int n);
float ema_slope(const BarStore& bars, int p, int k, int n);
float sma_step(const BarStore& bars, int p, int k, int n);
float ema_step(const BarStore& bars, int p, int k, int n);

}  // namespace strategy::eval
