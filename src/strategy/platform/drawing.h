#pragma once
// The chart drawing statements of a single-stock run: straight lines (210),
// step lines (212), texts (215), bars (219) and pane titles (221). Each
// statement appends objects to the run's drawing block; the chart paints
// them after the run.
//
// Pane 0 is the price pane: its objects are in twips from the chart's
// geometry. Panes 1..3 are indicator panes: their y columns hold values
// until scale_sub_panes turns them into twips once each pane's range is
// known (the range filling the middle of the pane with a fifth of it as
// margin above and below; a pane whose values are all equal draws them
// across its middle).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "strategy/eval/eval_state.h"

namespace strategy::platform {

inline constexpr int kPanes = 4;
inline constexpr int kMaxPaneObjects = 2550;
inline constexpr int kMaxAuxTexts = 1000;
inline constexpr int kShowSlots = 16;
inline constexpr int kMaxShowOffset = 850;

// What the chart hands over before a run.
struct ChartGeometry {
    float chart_bar_w = 1;       // one bar slot is chart_bar_w x 112 twips
    float chart_prc_scale = 1;   // twips per price unit of the price pane
    float chart_bottom_prc = 0;  // the price at the price pane's bottom edge
    float chart_main_h = 0, chart_main_w = 0;
    float chart_pane_h = 0;    // height of an indicator pane
    int chart_right_gap = 0;   // empty slots right of the newest bar
    float chart_bar_span = 0;  // a bar body's width; 0: the chart's usual three quarters of a slot

    float bar_span() const { return chart_bar_span > 0 ? chart_bar_span : chart_bar_w * 112 * 0.75f; }
    int bar_step() const;
};

// One object: kind, then x1, y1, x2, y2 (a text: x, y, size, bold), width,
// style (a text: its font and text entries), colour.
using DrawObject = std::array<double, 8>;

struct DrawingBlock {
    std::array<std::vector<DrawObject>, kPanes> draw_obj_buf;  // objects of each pane, in order
    std::vector<std::string> draw_obj_aux;                     // font names and texts
    std::array<std::string, kShowSlots> show_val_names;
    std::array<std::array<float, kMaxShowOffset + 1>, kShowSlots> show_vals{};
    std::array<std::int32_t, kShowSlots> show_val_colors{};
    std::array<std::string, kPanes> script_pane_texts;  // kept from run to run
    std::array<float, kPanes> pane_lo{}, pane_hi{};

    // A new run: no objects, texts or pane ranges; shown names 0..13 empty.
    void start_run();
};

class Drawing {
public:
    Drawing(DrawingBlock& block, const ChartGeometry& geo, const eval::EvalState& st) : b_(block), g_(geo), st_(st) {}

    // `params` is the text after the statement's code. Throws EvalError for
    // a part that is no number, a pane outside 0..3, a shown value slot
    // outside 0..15 or beyond bar 850, a 2551st object or a 1001st text.
    void straight_line(const std::string& params, int pass_offset, bool chart_run);
    void step_line(const std::string& params, int pass_offset);
    void show_text(const std::string& params, int pass_offset);
    void bar_shape(const std::string& params, int pass_offset);
    void pane_title(const std::string& params, int pass_offset);
    // Indicator-pane values to twips (end of the run).
    void scale_sub_panes();

private:
    float value(const std::string& part) const;
    double bar_x(int pass_offset) const;
    double point_x(int pass_offset, float offset) const;
    double main_y(float v) const;
    void append(int pane, const DrawObject& o);
    void widen(int pane, std::initializer_list<float> values);
    void show_value(int pane, const std::vector<std::string>& p, std::size_t at, float v, std::int32_t colour,
                    int pass_offset);

    DrawingBlock& b_;
    const ChartGeometry& g_;
    const eval::EvalState& st_;
};

}  // namespace strategy::platform
