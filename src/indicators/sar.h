#pragma once
// Parabolic stop and reverse. A run starts from the n bars ending at the
// first bar: long when the close did not rise over them (the stop at their
// lowest low, the extreme point at the first bar's high), short otherwise
// (the stop at their highest high, the extreme point at its low). Each later
// bar first tests its stop: a low at or below a long stop (a high at or above
// a short stop) reverses the run, whose new stop is the extreme of the n bars
// ending at the reversal bar, with the factor back at `step` and the bar's
// high (low) as the extreme point. Otherwise a new extreme point raises the
// factor by `step`, held at `max` after a raise. The stop of the next bar is
// S + (EP - S) x AF, with no clamp to the bars before it.

#include <vector>

#include "indicators/bars.h"

namespace ind {

struct SarParams {
    int n = 5;           // bars of the start window and of the window after a reversal
    float step = 0.02f;  // the factor's start and its raise
    float max = 0.2f;    // the factor's cap
};

// The stops in force on one bar: `sell` under the price of a long run, `buy`
// above the price of a short run, the other 0. A reversal bar holds both: the
// stop the price crossed and the new run's stop.
struct SarStop {
    float sell = 0;
    float buy = 0;
};

struct SarSeries {
    int first = 0;               // bar of element 0
    std::vector<SarStop> stops;  // bars first..last, then the stop for the bar after last

    int size() const { return static_cast<int>(stops.size()); }
};

// Bars read before `first`: n - 1.
int sar_lookback(const SarParams& p);

// The stops of bars first..last and of the bar after last. `first` is raised
// to the lookback and `last` lowered to the last bar; n below 1 or first past
// last gives an empty series. The factors are taken as given (a step above
// the cap is clipped at the first raise).
SarSeries sar(const BarColumns& bars, int first, int last, const SarParams& p);

// For tests: how the walk of a long series takes a run of fused stops. As
// sar() does (where the run's prices prove them the rule's), none (every
// run walked again by the rule) or every run of normal prices of one sign
// (wrong across a power of two: the tests show that the proof matters).
enum class SarProof { exact, none, loose };

// For tests: the stops as sar() walks a series of 1,024 bars or more, by
// eight chains side by side, into `out`; false where those chains do not
// take the series (a shorter one, a window over 32 bars, factors or a
// processor the fused path does not take, chains that do not meet, a run
// not proven), `out` then empty. With SarProof::loose every run of normal
// positive prices is taken as proven; SarProof::none takes no series.
bool sar_lanes(const BarColumns& bars, int first, int last, const SarParams& p, SarSeries& out,
               SarProof proof = SarProof::exact);

// For tests: the same stops, walked with the second chain from bar `split`
// (from the raised `first` + 2 up to `last`); elsewhere, and where the
// factors or the processor take no chains, the single walk of a short
// series.
SarSeries sar_split_at(const BarColumns& bars, int first, int last, const SarParams& p, int split,
                       SarProof proof = SarProof::exact);

}  // namespace ind
