#pragma once
// The ex-rights restoration of the displayed prices, kept in one place: the
// prices of disp_series are always either the stored prices of the shown
// period, or those plus a gap on the bars from one bar to last_bar.
// rev_shown_bar and rev_shown_gap record which (chart_state.h).
//
// Everything that changes the prices for the restoration goes through
// apply_price_restoration: the restoration button "權" (toggle_price_
// restoration) and the main-chart drawer's automatic application alike.
// Taking the restoration back puts the stored prices back exactly (copied
// from the stored series of the period), whichever of the two applied it and
// even when rev_bar has moved since; showing it takes back what is shown
// first, so a gap is never added twice.
//
// The drawer's automatic application, in these terms:
//   when rev_on, rev_hold and rev_applied are all 0:
//       rev_step = rev_gap; apply_price_restoration(s, true); rev_applied = -1;
//   when all three are -1:
//       rev_step = -rev_gap; apply_price_restoration(s, false); rev_applied = 0;
//
// Whenever disp_series is rebuilt from the stored series (a period switch,
// the minute-bar builder) reset_price_restoration runs: the prices are the
// stored ones, and what was found in the earlier series (rev_bar, rev_gap,
// rev_step, rev_hold, rev_applied) is cleared. rev_on, the user's choice,
// stays: with rev_on = 0 the drawer applies the new series' gap at its next
// drawing.

namespace chart {

struct ChartDocument;
struct ChartState;
struct ChartView;

// Shows (on) or takes back (off) the restoration: the displayed prices become
// the stored ones, then, when `on`, rev_gap is added to the open, high, low
// and close of bars rev_bar .. last_bar (nothing when rev_bar is 0 or the gap
// is 0). rev_hold becomes -1; rev_step the amount last added (the gap, or
// minus the gap taken back). The stored prices come from the document's
// series of the shown period.
void apply_price_restoration(const ChartDocument& doc, ChartView& view, bool on);

// disp_series was just rebuilt from stored prices.
void reset_price_restoration(ChartState& s);

// The restoration button: rev_hold = -1; with rev_bar > 0 shows the
// restoration when rev_on is -1 (rev_on becomes 0) and takes it back
// otherwise (rev_on becomes -1); rev_applied becomes 0, since the gap in the
// prices is now the button's and not the drawer's. With rev_bar 0 (no
// ex-rights day in view) a gap still shown is taken back all the same
// (rev_on becomes -1); otherwise nothing else changes.
void toggle_price_restoration(ChartState& s);

// Whether the displayed prices hold a restoration gap now.
bool price_restoration_shown(const ChartState& s);

}  // namespace chart
