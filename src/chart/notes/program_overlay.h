#pragma once
// A strategy program run over the chart's stock and drawn on the chart. The
// chart does not read the program: it hands the strategy platform the stock,
// the shown range and its panes' geometry, lets the platform run the program
// once over the stock, then draws what the run left in the result block
// (ChartWork: sig_*, draw_obj_*, show_val_*; f_pan::script_chart_flags).
// The functions take the view they draw over and those working values.
//
// The four buttons of the right panel:
//   C_prg1_s "選擇策略"  choose a program file and open it in the platform
//   C_prg1   (the file)  apply the program to the chart
//   C_prg1_t "┬"         automatic application after every drawing (green)
//   C_prg1_c "清除"      forget the program and its output
//
// The platform window depends on the chart, so it reaches the chart through
// program_host(), which it fills when it is built in; without it the chart
// behaves as with the platform closed.
//
// After every drawing of the main pane, while automatic application is on
// and the platform is open, the drawer calls auto_apply_program: the same
// view of the same stock with the same program draws the last run's output
// again without running; a new view runs the program at once, unless the
// last run was less than kProgramRunPause ago (a scroll or zoom under way):
// then the run waits until the drawings stop for that long (Timer_prg).
//
// Drawing objects (double[8]): kind 210 line, 212 step line, 219 box, 215
// text; fields x1, y1, x2, y2 (a text: x, y, font size, 1 = bold), width (a
// box: 1 = filled; a text: its font name's entry of draw_obj_aux), style (a
// text: its text's entry), colour. Other kinds are skipped.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ui {
class Canvas;
}

namespace chart {

class f_pan;
struct ChartState;
struct ChartView;
struct ChartWork;

inline constexpr int kProgramRunPause = 300;  // ms
inline constexpr int kMaxProgramMarkers = 2000;
inline constexpr int kMaxProgramObjects = 2550;
inline constexpr int kMaxProgramTexts = 1000;

// What the chart writes before a run.
struct ProgramRunInputs {
    int run_bar_count = 0;     // end_bar - first_bar (week: five times that)
    std::string run_end_date;  // end_bar's date key ("A30520")
    int run_period = 0;        // period_mode + 7
};
struct ProgramGeometry {
    float chart_bar_w = 0;
    float chart_bar_span = 0;  // bar_width x 112 x x_scale
    int chart_bar_step = 0;    // bar_width x 112, rounded
    float chart_prc_scale = 0;
    float chart_base_prc = 0;  // the price at the main pane's bottom edge
    float chart_main_h = 0, chart_main_w = 0;
    float chart_pane_h = 0;  // height of sub-pane 1
    float chart_right_blank = 0;
};

// The strategy platform's side. Unset members: the platform is not there.
struct ProgramHost {
    std::function<bool()> is_open;         // its window is loaded (m6_open -1)
    std::function<void()> show_quietly;    // loads it without its history question
    std::function<void()> open_oda;        // opens the file in prg_dlg_path
    std::function<void()> new_oda;         // empties the program
    std::function<std::uint64_t()> stamp;  // changes whenever the program does
    // The single-stock run: loads the stock's bars for the inputs, runs the
    // program with the geometry and writes the result block into the chart
    // state and the window's script_chart_flags / script_pane_texts.
    std::function<void(const std::string& code, const ProgramRunInputs&, const ProgramGeometry&, f_pan&)> run;
};
ProgramHost& program_host();

// True when the host is there and its window is loaded.
bool program_platform_open();

ProgramRunInputs program_run_inputs(const ChartView& view);
ProgramGeometry program_geometry(const ChartView& view, const f_pan& w);

// The button handlers.
void C_prg1_s_Click(f_pan& w, ChartWork& work);
void C_prg1_Click(f_pan& w, ChartState& s);
void C_prg1_t_Click(f_pan& w, ChartWork& work);
void C_prg1_c_Click(f_pan& w, ChartState& s);

// The drawer's call after each drawing of the main pane (see above).
void auto_apply_program(f_pan& w, ChartState& s);
// Timer_prg: the run a burst of drawings postponed.
void Timer_prg_Timer(f_pan& w, ChartState& s);

// The markers of the shown bars and pane 0's objects on P_main_m, with the
// main pane's twips per price unit and bottom-edge price.
void apply_prg(f_pan& w, const ChartView& view, const ChartWork& work, float scale, float base);
// Sub-pane n's (1..3) objects on its middle pane.
void draw_prg_marks(f_pan& w, const ChartView& view, const ChartWork& work, int n);

// Draws one object on a pane: `lines_own_pen` (the main pane) sets each
// line's width and style from its own fields; `step` is the bar step of a
// step line's treads (none: a 212 object is drawn as a straight line).
void draw_program_object(ui::Canvas& c, const std::array<double, 8>& o, const ChartWork& work, bool lines_own_pen,
                         std::optional<int> step);

}  // namespace chart
