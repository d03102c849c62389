#pragma once
// The paint handlers of the chart window's panes. Each rebuilds its pane
// completely: places it (or hides it and stops), keeps its drawing when
// covered, loads its saved background file from the data folder (a file that
// cannot be loaded leaves what was on the pane; the main pane, the sub-panes
// and their left panels are cleared instead), draws the frame bands and
// places the controls that sit on it (in the pane's own coordinates); the
// sub-panes then draw their content.
// The main pane's handler parks its cross-hair lines, gives the information
// panel its height and title band (when shown), sets the side column's
// scratch-list button height, loads its background, draws the bands and then
// the main chart (main_chart.h); while the price-volume range selection is
// on it also resets the range marks and repaints the right panel.
//
// Each handler is also its pane's repaint when the window system asks for
// one, which it does until the pane keeps its drawing (wire_pane_painters).
//
// Every step runs on its own: a step that fails is reported through
// report_paint_failure and the next step runs.
//
// Frame bands (twips, both corners included; a later band covers an earlier
// one): gray top (to 50) and left (to 70 on the left panels, else 50), then
// frame_color top (to 20), left (to 40 on the left panels, else 20), bottom
// (20, sub-pane rows only) and right (40 on the right panels, else 20). The
// left panels are 1100 wide and the right panels 1900 for the bands.

#include <exception>
#include <functional>
#include <string>

#include "chart/chart_state.h"
#include "chart/notes/program_overlay.h"
#include "chart/render/program_values.h"

namespace ui {
class Canvas;
}

namespace chart {

class f_pan;
struct ChartSettings;
struct ChartShared;
struct ChartState;

enum class PaneColumn { left, middle, right };

// Draws the frame bands on a pane of width W and height H (the main row has
// no bottom band).
void draw_frame_bands(ui::Canvas& pane, PaneColumn column, bool sub_pane_row, double W, double H, int frame_color);

// What a sub-pane draws: the indicator engine's pane and legend, or the
// strategy program's marks and values. Unset hooks draw nothing, but for
// draw_tec_pane and show_tec_legend, whose places the sub-pane dispatcher
// (osc/tec_pane.h) and the legend (osc/tec_legend.h) take; the program's
// values are render/program_values.h. Each hook receives the window, the
// chart state the painter was given and the sub-pane's number.
struct SubPaneContent {
    using Hook = std::function<void(f_pan&, ChartState&, int)>;
    Hook draw_tec_pane;
    Hook show_tec_legend;
    Hook draw_prg_marks{[](f_pan& w, ChartState& s, int k) { chart::draw_prg_marks(w, s, s, k); }};
    Hook show_prg_values{&chart::show_prg_values};
};
SubPaneContent& sub_pane_content();

// True when sub-pane k (1..4) shows the strategy program's drawing rather
// than its indicator: script_chart_flags(k) is not 0, for k = 1..3 only.
bool sub_pane_shows_program(const f_pan& w, int k);

// A paint step that failed: written to the debug window when it is loaded,
// else to stderr. A sink set for tests receives the line instead.
void report_paint_failure(const std::string& where, const std::string& what);
void set_paint_failure_sink(std::function<void(const std::string&)> sink);

// Runs one step of a painting: a failure is reported under where and the
// caller goes on.
template <class Fn>
void paint_step(const std::string& where, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        report_paint_failure(where, e.what());
    } catch (...) {
        report_paint_failure(where, "unknown error");
    }
}

// The painters take what they read: the settings (pane tops, frame colour,
// desk items), the wallpaper's path from the shared values, and the whole
// chart state where the pane's drawing reads and writes it (the main pane,
// the sub-panes' charts).
void P_back_Paint(f_pan& w, const ChartSettings& set, const ChartShared& shared);
void P_top_Paint(f_pan& w, const ChartSettings& set);
void P_main_l_Paint(f_pan& w, const ChartSettings& set);
void P_main_m_Paint(f_pan& w, ChartState& s);
void P_main_r_Paint(f_pan& w, const ChartSettings& set);
void P_mid_Paint(f_pan& w, const ChartSettings& set);
// The column of period, paging, online and settings buttons (C_day to
// C_tec_setup and C_wall, then the sub-pane count) from `left` down, right of the side
// column, where it covers none of the panes' bars or legends. P_mid_Paint places it from the side panel's start.
void place_button_column(f_pan& w, double left);
// Sub-pane row k (1..4): left panel, middle pane, right panel.
void P_d_l_Paint(f_pan& w, const ChartSettings& set, int k);
void P_d_m_Paint(f_pan& w, ChartState& s, int k);
void P_d_r_Paint(f_pan& w, const ChartSettings& set, int k);
// The comparison strip's three panes (column 0 left, 1 middle, 2 right).
void P_comp_Paint(f_pan& w, const ChartSettings& set, int column);

// Makes each handler its pane's repaint, painting with the chart state s.
void wire_pane_painters(f_pan& w, ChartState& s);

}  // namespace chart
