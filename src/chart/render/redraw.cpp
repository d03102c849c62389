// The repaint sequences. The pane painters are not in place yet, so
// redraw_all, repaint_tec_panes and paint_all paint nothing so far.

#include "chart/render/redraw.h"

#include "chart/shell/f_pan.h"
#include "ui/form.h"

namespace chart {

void redraw_all(f_pan&) {}

void repaint_tec_panes(f_pan&) {}

void paint_all(f_pan&) {}

void close_min_form(f_pan&) {
    // A chooser that is not open has nothing to close (opening it hidden to
    // close it again would change nothing).
    if (ui::Form* f = ui::find_form("F_minuate")) {
        f->set_topmost(false);
        f->unload();
    }
}

}  // namespace chart
