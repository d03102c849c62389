// The selected short signal of a day bar, as the main-chart drawer asks for
// it in its bar loop (the test itself is ind::test_put_signal).

#include "chart/overlay/overlay_frame.h"
#include "chart/render/overlay_hooks.h"
#include "indicators/bar_tests.h"

namespace chart {

void test_put_signal(const ChartView& v, int i, int& result) {
    const OverlayBars b = overlay_bars(v);
    result = ind::test_put_signal(b.view, b.mark, i, v.period_mode);
}

}  // namespace chart
