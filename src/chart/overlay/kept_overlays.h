#pragma once
// What the moving averages and the Bollinger overlay worked at the last
// drawing, kept with every input they worked it from (the window holds them,
// overlay/kept_marks.h): the settings file's values, the pane's frame (its
// size, the bar width and body, the first, end and last bar, the scale and
// base, the period), the display flags they read, the columns of the shown
// series they read (rows 0..last_bar, bit for bit) and what the drawing's
// marks held before. A drawing whose inputs equal those takes the kept marks
// whole; any other works them afresh and keeps them. A run that fails keeps
// nothing (its failure goes on as before).
//
// The moving averages' exponential values are kept apart from the view
// (EmaCloseSeries): a scroll or a changed newest bar works only the values
// of the bars it changed. The simple averages are worked at every drawing
// that is not kept: their running sum starts at the view's first bar, so a
// value depends on where the view starts.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chart/overlay/bollinger_overlay.h"
#include "chart/overlay/consolidation_boxes.h"
#include "chart/kept_check.h"
#include "chart/overlay/kept_marks.h"
#include "chart/overlay/ma_lines.h"
#include "chart/overlay/overlay_frame.h"
#include "chart/overlay/qty_prc.h"
#include "chart/overlay/top_bottom_marks.h"
#include "chart/strategy_marks/light_kept.h"
#include "chart/strategy_marks/work_series.h"

namespace chart {

struct FrameMarks;

// The frame of a drawing as the overlays lay out in it, as numbers to
// compare bit for bit: the pane's width and height, the bar spacing and
// body, end_bar, the right blank, the scale and base, first_bar, last_bar,
// the first worked bar, the pitch and the period.
using OverlayFrameKey = std::array<double, 13>;
OverlayFrameKey overlay_frame_key(const ChartView& view, const OverlayFrame& f);

// The closes, highs and lows of rows 0..last_bar of the shown bars, one
// column after the other.
std::vector<float> price_columns(const OverlayBars& b);

// calc_ema_close of the shown series for any bar and period, worked when a
// drawing first asks for it and kept while the rows it read stay: the value
// of bar j reads the closes, highs and lows of rows up to j only, so rows
// that changed from row d on (a changed newest bar, another stock) drop the
// values of bars d and later, and a scroll reads the values kept.
class EmaCloseSeries {
public:
    // Takes the shown bars' rows 0..last_bar, dropping every value of a bar
    // at or after the first row that differs from the rows kept.
    void update(const OverlayBars& b);
    // calc_ema_close(b.view, bar, period) of the bars given to update.
    float at(const OverlayBars& b, int bar, int period);
    // at() of bars first..last into out[0 .. last - first]: the bars
    // without a kept value worked together (ema_close_values).
    void take(const OverlayBars& b, int first, int last, int period, float* out);

private:
    struct Line {
        int period = 0;
        std::vector<float> values;
        std::vector<unsigned char> have;
    };
    Line& line_of(int period);
    std::vector<float> close_, high_, low_;
    std::vector<Line> lines_;
};

// Everything the moving averages read: ma.inf, the frame, the shown
// series' columns and the buffers as the drawing held them before.
struct MaKey {
    MaSettings settings;
    KeptBits<OverlayFrameKey> frame;
    KeptBits<std::vector<float>> columns;  // price_columns
    KeptBits<std::array<std::array<float, 852>, 8>> buf_before;
    KeptBits<std::array<std::array<std::int32_t, 2>, 11>> mark_pos_before;
    bool operator==(const MaKey&) const = default;
};

struct KeptMaLines : Kept<MaKey, MaMarks> {
    EmaCloseSeries ema;
};

// Everything the Bollinger overlay reads (bol_key).
struct BolKey {
    BolSettings settings;
    KeptBits<OverlayFrameKey> frame;
    std::array<int, 6> flags{};                    // bol_mode_a, bol_mode_b, pan1_on .. pan4_on
    KeptBits<std::vector<float>> columns;          // price_columns, then the volumes of rows 0..last_bar
    KeptBits<std::array<float, 1702>> buf_before;  // the channel's buffer before the drawing
    bool operator==(const BolKey&) const = default;
};

using KeptBolMarks = Kept<BolKey, BolMarks>;

// Strategy 3's overlay (overlay/divergence_setups.h) draws on the pane and
// through the window as it goes: what it did is kept as its steps, in order,
// and a drawing whose inputs equal those it worked them from does the same
// steps again (the marks, the pen's moves, the signals with their exit walks
// and hand-overs, each from the work rows it met) without working the
// setups.
struct SetupStep {
    enum Kind : unsigned char { glyph, point, long_signal, short_signal, light_cleared };
    Kind kind = glyph;
    int bar = 0;
    int signal = 0;  // a short signal's ShortSignal
    double x = 0, y = 0;
    const char* text = "";
    ui::Color colour = 0;
    std::size_t rows = 0;  // the work rows the signal met, in KeptSetupMarks::rows_at
    bool operator==(const SetupStep&) const = default;
};

// What every bar of strategy 3 reads alike: the frame, the display mode,
// the work rows it starts from and the sizes of the parts of SetupKey.
struct SetupRunKey {
    KeptBits<OverlayFrameKey> frame;
    int mode = 0;
    KeptBits<strategy_marks::SigRows> rows_before;
    std::size_t codes = 0, columns = 0;
    bool operator==(const SetupRunKey&) const = default;
};

// Everything strategy 3 reads (setup_key): the run's part, the divergence
// codes of the worked bars, the columns it read (open, high, low, close,
// change and volume, rows up to two past end_bar, one column after the
// other) and the traffic-light levels 1..100.
//
// A bar's steps read its own code, its level (by its place from end_bar)
// and the columns' rows up to three past it. A drawing of the same run part
// whose codes, levels or columns changed (the newest bar's close, say) does
// again the steps of the bars before the first bar that read a change (or
// before an earlier bar whose work rows before it are kept), with the work
// rows as they stood after them, and works the bars from there.
struct SetupKey {
    SetupRunKey run;
    std::vector<int> codes;
    KeptBits<std::vector<float>> columns;
    std::array<int, 100> light{};
    bool operator==(const SetupKey&) const = default;
};

struct KeptSetupMarks {
    bool kept = false;
    SetupKey key;
    strategy_marks::SigRows rows_after{};
    std::vector<SetupStep> steps;  // in the order of their bars
    std::vector<strategy_marks::SigRows> rows_at;
    // The work rows after some of the bars, in their order: after each bar
    // that worked them near end_bar, after the last bar of each block of
    // bars before (overlay/divergence_setups.cpp).
    std::vector<std::pair<int, strategy_marks::SigRows>> rows_after_bar;
    int worked_from = 0;  // the first bar the last drawing worked (past the last: none)
};

// Strategy 4's overlay (overlay/consolidation_boxes.h) keeps what its walk
// decided apart from where the frame puts it: bar by bar, whether a box
// stands at that reference bar and, for a box the walk met, how far it runs,
// its breakout bars and the levels of the exit walks they start, each with
// the newest row it read. The drawing lays them out in its own frame.
struct KeptBoxWalk {
    std::vector<float> levels;                  // strategy_marks::ExitWalk::levels
    std::vector<ui::Canvas::Segment> segments;  // the line in BoxKey::geometry; empty: not laid out
};

struct KeptBoxBar {
    enum State : unsigned char { unknown, none, box };
    State state = unknown;
    ConsolidationBox found;  // the box: its bars, top and bottom
    // The box's run: its last bar, the breakout bars (none: -1) and the exit
    // walks they start (the one up first), kept while `ran`.
    bool ran = false;
    int e = 0;
    int up = -1, down = -1;
    std::vector<KeptBoxWalk> walks;
    int read_to = 0;      // the newest row the run read
    bool to_end = false;  // it read on to the newest bar (a box or a walk not broken)
    int last = 0;         // the newest worked bar it ran to (OverlayFrame::last_worked)
    int walk_last = 0;    // the walks' newest bar (end_bar, not past last_bar)
};

// Everything strategy 4's decisions and their lines read (box_key): the
// rows of the shown bars' highs, lows and closes (0..last_bar), the exit
// walks' limits of week and month bars, and the geometry the lines are laid
// out in (the pane's size, bar width, body share, end_bar, right blank,
// base, scale). The take-up compares it part by part.
struct BoxKey {
    int rows = 0;
    KeptBits<std::vector<float>> high, low, close;
    bool long_periods = false;
    KeptBits<std::array<double, 8>> geometry;
    bool operator==(const BoxKey&) const = default;
};

struct KeptBoxSteps {
    BoxKey key;                    // what the bars below were worked from
    std::vector<KeptBoxBar> bars;  // [bar]
};

// The weekly trend display (trend/week_arrows.h): its bands, boxes, arrows
// and zones, kept with the view's bars, the pane and the weekly bars.
struct WeekStep {
    bool arrow = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a box; an arrow's corner
    ui::Color colour = 0;
    const char* glyph = "";
    bool operator==(const WeekStep&) const = default;
};

// Everything the display reads (week_trend_key): the pane's size, the bar
// width and body, the right blank, the first, end and last bar, the weeks'
// count and the period; the weekly bars' key; the shown rows' dates, highs,
// lows, closes and volumes, then the weeks' dates, opens, highs, lows and
// closes.
struct WeekKey {
    KeptBits<std::array<double, 10>> frame;
    std::string week_key;
    KeptBits<std::vector<float>> columns;
    bool operator==(const WeekKey&) const = default;
};

using KeptWeekSteps = Kept<WeekKey, std::vector<WeekStep>>;

struct KeptOverlays {
    KeptMaLines ma_lines;
    KeptBolMarks bollinger;
    KeptSetupMarks setups;
    KeptBoxSteps boxes;
    KeptWeekSteps week_arrows;
    KeptTopBottom top_bottom;         // strategy 7 (overlay/top_bottom_marks.h)
    strategy_marks::KeptLight light;  // the traffic light (strategy_marks/light_kept.h)
    KeptQtyPrc qty_prc;               // the volume-price divergences (overlay/qty_prc.h)
};

// compute_ma_lines and compute_bol with the marks kept from the drawing
// before: the same marks, worked only when an input changed.
void compute_kept_ma_lines(KeptMaLines& kept, const ChartView& view, FrameMarks& marks);
void compute_kept_bol(KeptBolMarks& kept, const ChartSettings& set, const ChartView& view, FrameMarks& marks);

}  // namespace chart
