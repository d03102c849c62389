#pragma once
// One pane of the multi-pane window as a small candlestick chart, in twips
// inside the pane's canvas (W x H): a header strip above y = 400, the price
// scale left of x = 800, the price area from 400 down to the split line and
// the volume band from the split line to the bottom, its bars standing on
// y = H - 30.
//
// Bar k (1 = leftmost .. bar_count = rightmost) is slot 150 - bar_count + k;
// its centre lies at 800 - pitch / 2 + k * pitch with pitch = (W - 800) /
// (bar_count + 1). A pane with fewer bars than bar_count keeps its newest bar
// at the right; scales and extremes take only its bars. Scale arithmetic is
// single precision. A pane whose prices are all equal is drawn at the middle
// of its price area without a price grid; a pane without volume draws no
// volume bars or scale; a pane without bars draws only its frame.

#include <string>

#include "screens/multi_pane/pane_data.h"
#include "ui/types.h"
#include "ui/palette.h"

namespace ui {
class Canvas;
}

namespace screens::multi_pane {

inline constexpr double kHeaderBottom = 400;
inline constexpr double kScaleRight = 800;

inline constexpr ui::Color kPaneInk = ui::colors::ink_navy;
inline constexpr ui::Color kGridGrey = ui::colors::silver;
inline constexpr ui::Color kUpRed = ui::market::rise;
inline constexpr ui::Color kFlatGrey = ui::colors::gray;
inline constexpr ui::Color kDownGreen = ui::colors::deep_green;

// Step of the price grid for a price span: 0.1 below 2, 0.5 below 5, 1 below
// 15, 3 below 25, 5 below 50, 10 below 150, 30 below 300, 50 below 600, 100
// below 1500, 200 below 3000, else 500.
float get_prc_step(float span);

// The step of the volume scale for its top: half of it rounded to a whole
// number, cut to its leading digit (5500 -> 5000, 830 -> 800); 0 when that
// is below 1.
long volume_unit(float vtop);

// A date number as "107/06/25" (above 1,000,000) or "94/04/27".
std::string pane_date_text(float date_number);

// Red above the reference, dark green below it, grey when equal.
ui::Color color_against(float value, float reference);

struct PaneScale {
    float pitch = 0;  // distance between bar centres
    float body = 0;   // body width
    int first = 0;    // first slot drawn; no bar drawn when above 150
    float hi = 0, lo = 0, vmax = 0;
    float span = 0, scale = 0, base = 0;  // y(p) = split - (p - base) * scale
    float vtop = 0, vscale = 0;           // a volume v stands v * vscale high
    float step = 0;                       // price grid step
    double split = 0, mid = 0;            // split line; the middle of the price area

    bool has_bars() const { return first <= kPaneSlots; }
    bool has_prices() const { return span > 0; }
    double y(float p) const;
    double x(int k) const { return kScaleRight - pitch / 2 + k * pitch; }
};

// The scales of a pane W twips wide whose split line lies at `split`, its
// volume band vol_h high, showing bar_count bars.
PaneScale pane_scale(const PaneBars& bars, int bar_count, double width, double split, double vol_h);

// Clears the pane and draws its frame: the header line, the scale line and
// the split line in ui::colors::ink_navy, which becomes the pane's fore colour.
void draw_pane_frame(ui::Canvas& pane, double split);

// Draws the scales and the bars of a pane over its frame.
void draw_pane_chart(ui::Canvas& pane, const PaneBars& bars, const PaneScale& sc, int bar_count, double vol_h);

// The value labels of a pane filled from slot s, the previous close being
// the close of slot s - 1 when the pane holds that bar, else 0.
struct BarQuote {
    std::string open, high, low, close;  // "##0.00"
    std::string rate;                    // "##0.0" and "%", or "0%"
    std::string volume;                  // digits only
    std::string date;                    // "107/06/25"
    ui::Color open_color = 0, high_color = 0, low_color = 0, close_color = 0;
};
BarQuote bar_quote(const PaneBars& bars, int s);

}  // namespace screens::multi_pane
