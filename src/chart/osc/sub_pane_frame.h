#pragma once
// The frame every sub-pane engine draws into, and the engine contract.
//
// Sub-pane p (1..4) is three boxes: the left box P_dp_l (title and the
// reference-line labels), the drawing box P_dp_m (the indicator) and the
// right box (lock marks). An engine, called by the dispatcher (tec_pane.h):
//   1. reads its settings file (read at every drawing; a missing or short
//      file, or a value that is not a number, throws and nothing is drawn);
//   2. computes its series through src/indicators over disp_series, from a
//      warm-up bar before first_bar to end_bar;
//   3. sets pane_scale(p) and pane_base(p);
//   4. draws the title (draw_pane_axis), the reference lines between
//      set_pane_style and reset_pane_style, then its lines;
//   5. leaves its values in tec_buf: line base + k - 1 for its k-th line
//      (base = 3 (p - 1)); row 0 the value the first segment starts from,
//      rows 1..count the bars oldest first with row count = end_bar; row
//      850 count; rows 851..857 its periods and colours; row 860 of its
//      first line the legend kind. Rows past count keep what they held.
// The painting step only draws what was computed.
//
// Horizontal geometry is the main pane's: bar a stands at place(a) =
// right_blank + end_bar - a + 1 places from the right end W - 80 of P_main_m,
// one place being 112 bar_width twips. Vertical: y(v) = H - 20 - (v - base)
// scale, with scale = (H1 - 40) / (top - bottom), H1 the height of P_d1_m.
// Coordinates are twips; whole numbers round halves to even.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_state.h"
#include "chart/osc/engine_kinds.h"
#include "indicators/bars.h"
#include "indicators/single.h"
#include "settings_files/indicator_files.h"
#include "ui/types.h"

namespace ui {
class Canvas;
}

namespace chart {

class f_pan;

// ---- tec_buf

inline constexpr int kTecLines = 12;
inline constexpr int kTecCountRow = 850;
inline constexpr int kTecKindRow = 860;
inline constexpr int kTecValueRows = 849;  // values fill rows 1..849 at most

float& tec_cell(ChartWork& work, int row, int line);
float tec_cell(const ChartWork& work, int row, int line);

// First line of sub-pane p.
inline int tec_base_line(int p) { return 3 * (p - 1); }

// Stores a line: row 0 := row0 (when given), rows 1..n := values, row 850 :=
// n. values.size() must be at most 849.
void store_tec_line(ChartWork& work, int line, std::span<const float> values, std::optional<float> row0 = {});

// Legend kinds (row 860 of an engine's first line).
namespace legend {
using namespace engine_kind;  // the single engines' legend kinds
inline constexpr int volume = 1;
inline constexpr int mfi = 38;
inline constexpr int mao = 39;  // 40 and 41 for the second and third setting
inline constexpr int turn = 42;
inline constexpr int chip = 20;  // + the chip series 0..11
inline constexpr int ao = 43;
}  // namespace legend

// ---- the bars

// open, high, low, close, change and volume of disp_series, rows 0..last_bar
// (row = bar number; rows past last_bar are not reachable).
ind::BarColumns disp_columns(const ChartView& view);

// Panes that compute from a fixed start bar draw nothing (and leave tec_buf
// and the scale as they were) when more than this many bars lie between it
// and end_bar.
inline constexpr int kMaxSpan = 830;

// The first bar an engine computes: `warm` (its warm-up start, at least
// `lowest`), raised so that at most 849 rows reach end_bar.
int fit_first_row(int warm, int lowest, int end_bar);

// ---- geometry

struct PaneGeometry {
    double W = 0;  // width of P_main_m
    float bar_width = 0;
    int right_blank = 0;
    int end_bar = 0;
    int body = 0;   // R(112 bar_width x_scale)
    int pitch = 0;  // R(112 bar_width)

    // (W - 80) - 112 bar_width place(a), the products and the difference
    // held in single precision (single_lanes: the conversion rounds past the
    // largest float to infinity, as ind::single does).
    double right_edge(int a) const {
        const int place = right_blank + end_bar - a + 1;
        const float along = ind::single_lanes(double(place) * bar_width);
        const float twips = ind::single_lanes(double(along) * 112);
        return ind::single_lanes((W - 80) - twips);
    }
    // Centre x of bar a: R(right_edge(a) + body / 2).
    std::int32_t x(int a) const { return whole(right_edge(a) + body / 2.0); }
    // Left edge of bar a's body: R(right_edge(a)).
    std::int32_t left(int a) const { return whole(right_edge(a)); }
    // x (left) of bars first .. first + n - 1 into out[0 .. n - 1], several
    // bars at a time.
    void xs(int first, std::size_t n, double* out) const;
    void lefts(int first, std::size_t n, double* out) const;

private:
    // R(v) for a place: adding and taking away 2^52 rounds a value below
    // 2^31 in magnitude to a whole number, halves to even (as
    // ind::whole_even, without its test, so that a loop runs several
    // places at a time).
    static std::int32_t whole(double v) {
        const double big = std::copysign(0x1p52, v);
        return static_cast<std::int32_t>((v + big) - big);
    }
};
PaneGeometry pane_geometry(const ChartView& view, double main_width);

struct ValueScale {
    double H = 0;  // height of the pane's own drawing box
    float scale = 0;
    float base = 0;
    double y(double v) const { return H - 20 - (v - base) * scale; }
};

// The fixed band -5..105: scale (H1 - 40) / 110, base -5.
ValueScale fixed_band(double H, double H1);
// top..bottom: scale (H1 - 40) / (top - bottom), base bottom. A zero range
// (flat data) gets a band of 1 around its value, so the pane still draws.
ValueScale value_band(double H, double H1, double top, double bottom);

// ---- the boxes

struct SubPane {
    int p = 0;
    ui::Canvas* left = nullptr;
    ui::Canvas* mid = nullptr;
    double H = 0;   // height of mid
    double H1 = 0;  // height of P_d1_m
    double L1 = 0;  // height of P_d1_l
    PaneGeometry geo;
    // The desk items the frame procedures below read (the title's and the
    // reference lines' colours, fonts and line style).
    const ChartSettings* settings = nullptr;
    // The title's rectangle in the left box once draw_pane_axis printed it
    // (empty before).
    double title_left = 0, title_top = 0, title_right = 0, title_bottom = 0;
};
// Sub-pane p of the window with the geometry of `view` and the desk of
// `settings` (which must outlive the pane); nothing for p outside 1..4.
std::optional<SubPane> sub_pane(f_pan& w, const ChartSettings& settings, const ChartView& view, int p);

// Sets pane_scale(p) and pane_base(p).
void set_pane_scale(ChartView& view, int p, const ValueScale& v);

// ---- frame procedures

// Places the text position of a box at (x, y); nothing is drawn there.
void text_at(ui::Canvas& c, double x, double y);

// The title in the left box at (120, R(L1 / 2 - 200)), 16 points (smaller,
// down to 9, when the title would run past `right`, by default 30 twips
// inside the box's right edge), in desk item 10's colour and the font of
// item 11 (kind "C") or 12 (other kinds); the box is left at 9 points.
void draw_pane_axis(SubPane& pane, const std::string& kind, const std::string& title, double right = -1);
// A pane that has nothing to draw says why, in the middle box: the text at
// its upper left, 9 points, in the title's colour.
void draw_pane_notice(SubPane& pane, const std::string& text);
// The drawing box's line style from desk item 27: "直線" solid, "虛線"
// dashed, "點線" dotted; other texts leave it.
void set_pane_style(SubPane& pane);
void reset_pane_style(SubPane& pane);
// Unless desk item 27 is "無": a line across the drawing box at `height`
// twips above its band bottom, and `value` printed in the left box (a blank
// for the sign of a value not below 0) at (940 - 90 digits, max(40,
// R(L1 - 100 - height))) in desk item 8's colour and item 9's font. A value
// that would print over the pane's title moves just above or below it
// (the nearer place inside the box that stands nearer its own line than
// any other line of `printed`'s band), or is left out when neither fits.
// The labels of one band's lines are told apart through `printed`: in a
// low pane several of them stop at the top of the box, and a label that
// would print over one already printed is left out (its line still drawn),
// so that no two figures merge into one that reads as neither.
struct RefLabels {
    std::vector<std::pair<double, double>> spans;  // top and bottom of each label printed
    std::vector<double> heights;                   // the heights of every line of the band, set before the first
};
void draw_ref_line(SubPane& pane, std::int32_t value, double height, ui::Color colour, RefLabels* printed = nullptr);

// Desk item 28, the reference lines' colour.
ui::Color ref_line_colour(const ChartSettings& settings);

// The reference lines of a band at the given values, bracketed by the pane
// style: draw_ref_line(v, (v - base) scale) for each.
void draw_ref_lines(SubPane& pane, const ValueScale& v, std::span<const int> values);

// ---- painting

// A line to paint: values of bars first .. first + size - 1; its first
// segment starts from `start`.
struct PaneLine {
    std::span<const float> values;
    float start = 0;
    ui::Color colour = 0;
};

// Lines, bar by bar and at each bar in the given order: the segment of bar
// a runs from (x(a) - pitch, y(previous value)) to (x(a), y(value)).
// `inverted` draws 100 - v (the W%R axis).
void paint_lines(SubPane& pane, const ValueScale& v, int first, std::span<const PaneLine> lines, bool inverted = false);

// ---- settings files

// The first `count` fields of the settings file `name` in data_dir, as
// texts; the file is found in whatever case it is spelt on disk. Throws
// common::FileError when the file is missing and common::RecordError when it
// holds fewer fields, unless `allow_short`: then the fields it holds.
std::vector<std::string> read_settings_fields(const char* name, int count, bool allow_short = false);

// A field as a 16-bit period, a single-precision value or a colour
// (settings_files/indicator_files.h).
using settings_files::settings_colour;
using settings_files::settings_int16;
using settings_files::settings_single;

}  // namespace chart
