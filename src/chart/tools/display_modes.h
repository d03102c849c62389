#pragma once
// The display-mode buttons of the chart window: the overlay toggles, the
// traffic light, the integrated view and the strategy presets A and 1 to 7.
// A button has no state of its own: it switches flags of the chart state,
// writes the hint lines L_tip(0..2) and redraws; the main-chart drawer lights
// each button while its flag is on.
//
// The handlers are members of f_pan (C_sar_Click .. C_pan6_Click); this
// header gives the drawer and the painter what they need of the buttons.

namespace chart {

class f_pan;

// Lights every display-mode button whose flag is -1 (RGB(255, 255, 100));
// the others get the button face. C_sar and C_ma are not lit.
void paint_mode_buttons(f_pan& w);

// Places the two columns of display-mode buttons, the presets from `left`
// and the overlays 400 twips to its right, rows 260 twips apart from the top
// 400.
void place_mode_buttons(f_pan& w, double left);

}  // namespace chart
