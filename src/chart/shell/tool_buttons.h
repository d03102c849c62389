#pragma once
// The chart's tool buttons: the sub-pane count (C_tec_sub, C_tec_add and the
// box T_tec_num), the colour of new user lines (C_color), the indicator
// settings (C_tec_setup, C_main, C_d1 .. C_d4) and the selection-list
// windows (C_sig, C_program, C_program2, C_tovek4, C_t5). The handlers are
// members of f_pan; these are their pieces that need no window.

#include <string>
#include <vector>

namespace chart {

struct ChartState;

// The settings tab of the indicator shown in sub-pane n (1..4) when the
// indicator list's scroll bar stands at `scroll`: the tab of the indicator
// at list position scroll + n - 1, the margin tab (4) in place of the
// institutional tab (3) for the indicators of order 4, 5 and 7. 0 (the
// moving-average tab) for a position outside 1..50.
int tec_tab_of_pane(const ChartState& s, int scroll, int n);

// The sub-pane count typed into T_tec_num: 1 to 4, or 0 when the text is not
// such a count.
int typed_pane_count(const std::string& text);

// A selection-list button: the windows it closes first and the one it opens,
// at a screen position in pixels.
struct ListButton {
    std::vector<std::string> closes;
    std::string opens;
    int x_px = 0;
    int y_px = 0;
};
const ListButton& list_button(const std::string& button);

}  // namespace chart
