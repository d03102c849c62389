#pragma once
// The view of the main price pane P_main_m: which bars are visible, where each
// bar stands and which price maps to which height. The main-chart drawer fixes
// the view at the start of every drawing; overlays, read-outs and tools then
// draw with main_scale, main_base, first_bar, end_bar, right_blank and the bar
// width until the next drawing. Coordinates are twips of the pane, x to the
// right and y downwards.
//
// A drawing of the main pane, in this order:
//
//   ViewFix fix = fix_view(doc, view, W, H, bw);         // keep-date, first bar,
//                                                        // extremes, ex-rights, scale
//   float step = set_grid_style(P_main_m, P_main_l, set.desk_setup, fix.span);
//   draw_price_grid(P_main_m, P_main_l, fix.view, fix.span, step, set.desk_setup);
//   draw_high_low_labels(P_main_m, fix.view, fix.extremes, set.desk_setup);
//   DateLabelRow row;
//   for (int i = last_drawn_bar(view); i >= 1; --i) {
//       const auto x = fix.view.x(i);
//       if (!bar_fits(x)) {                               // the first bar that no longer fits
//           show_rev_notice(L_rev, C_color.back_color(), view, fix.view, i, band_shown);
//           view.first_bar = i;
//           break;
//       }
//       ... candle of bar i at x .. x + fix.view.body ...
//       draw_date_label(P_mid, fix.view, view, i, row);
//   }
//
// Bar slots: slot(i) = right_blank + end_bar - i + 1 (the blank slots right
// of end_bar are 1 .. right_blank); one slot is bar_width * 112 twips wide and
// a candle body fills bar_width * 112 * x_scale of it.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "chart/chart_state.h"

namespace ui {
class Canvas;
class Label;
}  // namespace ui

namespace chart {

// The mapping of one drawing.
struct MainView {
    double width = 0;    // W, the width of P_main_m
    double height = 0;   // H, its height
    double spacing = 0;  // S = bw * 112: twips per bar slot
    int body = 0;        // P = bw * 112 * x_scale, halves to even: width of a candle body
    int end_bar = 0;
    int right_blank = 0;
    float main_scale = 0;  // twips per price unit
    float main_base = 0;   // price at the bottom edge

    int slot(int i) const { return right_blank + end_bar - i + 1; }
    // Left edge of bar i: W - 80 - slot(i) * S, halves to even. The body spans
    // x(i) .. x(i) + body, its centre is x(i) + body / 2.
    std::int32_t x(int i) const;
    // Height of a price: H - (p - main_base) * main_scale.
    double y(double price) const { return height - (price - main_base) * main_scale; }
};

// A bar whose left edge lies below 45 twips is not drawn: the bar loop ends
// there and that bar becomes first_bar.
inline bool bar_fits(std::int32_t x) { return x >= 45; }

// Body width P and bar spacing S for a bar width.
double bar_spacing(double bw);
int body_width(double bw, float x_scale);

// Highest high and lowest low of the visible bars and their slots. A bar whose
// low is 0 (no trade) never counts as the lowest; on a tie the oldest bar
// wins. found is false when no visible bar had a high above 0.
struct ViewExtremes {
    float hi = 0;
    float lo = 999999;
    int hi_slot = 0;
    int lo_slot = 0;
    bool found() const { return hi_slot > 0; }
};

struct ViewFix {
    MainView view;
    ViewExtremes extremes;
    float span = 0;  // the price span the pane's height covers
};

// While keep_date_on is -1: end_bar becomes the newest bar whose date number
// equals keep_date (a date key with a letter year is converted first; no
// match leaves end_bar as it was) and right_blank becomes keep_blank.
void apply_keep_date(ChartView& s);

// The newest bar a drawing reads: end_bar, but never past last_bar (rows
// above it hold another period's bars) nor past the table. A view paged past
// the newest bar ("|<" on a short series) shows empty places there.
int last_drawn_bar(const ChartView& s);

// The first visible bar: end_bar - (W - P) / S + 1 + right_blank, halves to
// even, at least 1.
int first_bar_for(int end_bar, int right_blank, double width, double bw, float x_scale);

// The bars a drawing of the main pane `width` twips wide with bar width `bw`
// shows, found before it: its end bar (keep-date applied) and its first bar
// (the bar loop's, where that lies before first_bar_for()'s).
struct DrawnBars {
    int first = 1;
    int end = 0;
};
DrawnBars drawn_bars(const ChartView& view, double width, double bw);

// The extremes of bars first_bar .. end_bar (bars only: rows past last_bar
// hold no bar of the shown period), and the ex-rights check: the newest
// visible ex-rights bar becomes rev_bar; the gap is taken from it when
// rev_gap is 0 or while the stored prices are shown and the gap is not held
// (rev_on -1, rev_hold 0); the drawer adds the gap by itself after a load
// (rev_on, rev_hold and rev_applied all 0) and takes it back when all three
// are -1 (through apply_price_restoration, shell/restoration.h, which also
// serves the restoration button). A shifted bar counts with its shifted
// prices. The stored prices come from the document.
ViewExtremes scan_view(const ChartDocument& doc, ChartView& view);

// The vertical scale: span = (hi - lo) * 1.1, main_scale = H / span and
// main_base = (hi + lo) / 2 - span / 2, which leaves 5% above hi and below lo.
// A flat view (hi = lo) or one without bars has no price range: it gets a
// range of 2% of its price, at least 0.1, around that price (0 without bars),
// so the pane still shows its grid and the bar.
struct PriceScale {
    float main_scale = 0;
    float main_base = 0;
    float span = 0;
};
PriceScale price_scale(const ViewExtremes& e, double height);

// The start of every drawing of the main pane: rev_bar = 0, keep-date,
// first_bar, the extremes with the ex-rights check, main_scale and main_base
// (also pane_scale[0] and pane_base[0]). bw is the bar width of the drawing.
ViewFix fix_view(const ChartDocument& doc, ChartView& view, double width, double height, double bw);

// The mapping for the state as it stands (after fix_view).
MainView main_view(const ChartView& s, double width, double height, double bw);

// Horizontal grid lines and the left axis values: unless desk item 15 is
// "無", for v = Int(main_base / step) * step up to span + main_base (single
// precision, end included) a line (30, y(v))-(W, y(v)) in desk item 16's
// colour on P_main_m and the value, "###0.00", printed on P_main_l at (550,
// H_l - (v - main_base) * main_scale - 100). On a screen scaled by
// `screen_scale` other than 1 (a desktop set to 150%), the panes' pictures
// are scaled up with it and show their outermost pixels only in part: there
// a value is laid out in the width its text has in the axis font, so that
// one whose text would run into the pane's last two pixels moves left to
// end before them, and the top value, that would start above the pane,
// moves down to its top. The pen of P_main_m is solid afterwards.
void draw_price_grid(ui::Canvas& P_main_m, ui::Canvas& P_main_l, const MainView& v, float span, float step,
                     const std::array<std::string, 51>& desk, double screen_scale = 1);

// The highest price in desk item 13's colour at (W - 200 - hi_slot * S,
// y(hi) - 190), the lowest in item 14's at (W - 200 - lo_slot * S, y(lo) + 80);
// an item that is empty or no colour gives the desk's built-in one (dark red,
// dark green). Nothing when the view has no bars.
void draw_high_low_labels(ui::Canvas& P_main_m, const MainView& v, const ViewExtremes& e,
                          const std::array<std::string, 51>& desk);

// The date label of bar i on the strip under the main pane, comparing it with
// bar i - 1: in day, week and month periods a new month prints the
// year-month key (day period with bar_width > 0.2; offset 2150), otherwise a
// new year prints the year part (offset 2000); in minute periods a new day
// prints the month and day (offset 2150). The year part of a date number's
// text is its first three characters when the text has an odd length, else
// its first two; the year-month key adds the next two characters; the day
// key is the last four.
struct DateLabel {
    std::string text;
    int offset = 0;  // c: the label stands at W_mid - c - slot(i) * S
};
std::optional<DateLabel> date_label(int period_mode, float bar_width, float date, float prev_date);
// The labels of one drawing, printed from the newest bar leftwards: the left
// edge of the label printed last.
struct DateLabelRow {
    double next_left = std::numeric_limits<double>::infinity();
};
// Prints it at (W_mid - c - slot(i) * S, 10) on P_mid, unless it would touch
// the label printed before it in `row` (at wide zoom-out, where labels would
// run together).
void draw_date_label(ui::Canvas& P_mid, const MainView& v, const ChartView& s, int i, DateLabelRow& row);

// The restoration notice after a bar loop that ended at bar i (x < 45): while
// the restoration is in effect (rev_on 0) L_rev shows its text in the given
// colour (the back colour of the line-colour button), at top 180 when the
// high of bar i lies in the lower half of the pane, else at H - 700, and is
// visible when the ex-rights band was drawn in this drawing; with rev_on -1
// it is hidden.
inline constexpr const char* kRevNotice = "還原權值功能已啟動，請注意Ｋ線圖上之價位，並非實際價格";
void show_rev_notice(ui::Label& L_rev, std::int32_t color, const ChartView& s, const MainView& v, int i,
                     bool band_shown);

}  // namespace chart
