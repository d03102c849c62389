#pragma once
// The KD, MACD, momentum, BIAS, PSY, RSI, weighted RSI, Williams %R, CCI
// and DMI lines of a period series in the indicator buffer, the crosses,
// cross states and position ranks built on them, and the gap type of a bar;
// registered by add_oscillators (value_table.h).
//
// Each routine empties the buffer first and writes its lines from its start
// position to 250; every other position reads 0. Start positions count from
// position 0 of the window; the MACD and the DMI start no lower than the
// period's first bar (the bar after it for the DMI and the weighted RSI,
// which read the bar before), so that no empty position below a short
// period's bars enters their averages. A start so late that the first value
// would land after the bar read (a long length, a bar offset) moves back so
// that it lands there, as the bars hold it; the momentum's average then has
// its m values there. With too few bars a routine writes only its
// marker at positions 240..250: KD -1 / -1, MACD and momentum 100 / -100,
// BIAS 100, PSY, RSI and weighted RSI -1, CCI 999, DMI 999 in all four
// lines, which the crosses, states and ranks recognise; Williams %R writes
// -1 at every position 1..250.

#include "strategy/eval/bar_store.h"
#include "strategy/eval/eval_state.h"

namespace strategy::eval {

// p is the period index (1..14), k the bar offset; `before` the bars before
// the bar read that must hold values too (1 for a cross).
void calc_kd(EvalState& st, const BarStore& bars, int p, int k, int n, int before = 0);
// r the slow line's period, s the fast average's, q the slow average's.
void calc_macd(EvalState& st, const BarStore& bars, int p, int k, int r, int s, int q);
// n the momentum distance, m the bars of its average.
void calc_mtm(EvalState& st, const BarStore& bars, int p, int k, int n, int m, int before = 0);
// BIAS of the close against its n-bar average in line 1; marker 100.
void calc_bias(EvalState& st, const BarStore& bars, int p, int k, int n);
// RSI in line 1, the first window close to close, later bars smoothed with
// the change column; marker -1.
void calc_rsi(EvalState& st, const BarStore& bars, int p, int k, int n);
// PSY and weighted RSI in line 1, rises counted close to close; marker -1.
void calc_psy(EvalState& st, const BarStore& bars, int p, int k, int n);
void calc_wrsi(EvalState& st, const BarStore& bars, int p, int k, int n);

// Williams %R in line 1 from position n: 0 at the n-bar high, 100 at its
// low, -1 for a flat window.
void calc_wr(EvalState& st, const BarStore& bars, int p, int k, int n);
// CCI in line 1 over the typical prices from position 2n + k, or from the
// window ending at position 250 - k when that start leaves no window ending
// there; a window of equal typical prices repeats the previous value (0
// before the first).
void calc_cci(EvalState& st, const BarStore& bars, int p, int k, int n);
// +DI, -DI, ADX and ADXR in lines 1..4 over the bars from position
// 2n + k + 70 (or the later start above); ADX starts from 0 before the first
// row, ADXR from the (n + 1)-th row. The ADXR token starts the list so that
// its line, not only the first row, lands by the bar read.
void calc_dmi(EvalState& st, const BarStore& bars, int p, int k, int n);

// Where `line` at b lies within its own range over positions b - w + 1 ..
// b, in percent; -1 at the routine's marker, for w < 1 or with no range.
// Sets the rank dates to "0".
float oscillator_rank(EvalState& st, int b, int w, float IndRec::*line, float marker);

enum class LinePair { kd, macd, mtm };

// Whether line 1 crossed line 2 between positions b - 1 and b of the lines
// just computed; sets st.cross_dir (1 upward, -1 downward, 0 none). A KD
// needs K(b) > 0, the others line 1 != 100 at b.
bool line_cross(EvalState& st, LinePair pair, int b);
// 1 line 1 above line 2 at b, -1 below, 0 equal or at the marker.
int line_cross_state(const EvalState& st, LinePair pair, int b);
// Where line 1 at b lies within both lines' range over positions b - w + 1
// .. b, in percent; -1 at the marker or with no range.
float line_rank(EvalState& st, int b, int w);

// 1 when the bar k back opens a gap up over the bar before, -1 down, else 0.
int gap_type(const BarStore& bars, int p, int k);

}  // namespace strategy::eval
