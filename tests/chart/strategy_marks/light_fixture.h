#pragma once
// A small bar series for the traffic light's rules: flat bars at 100 unless
// a test sets them, and an engine over it with its own form variables.

#include <vector>

#include "chart/strategy_marks/light_frame.h"

namespace chart::strategy_marks::test {

struct LightFixture {
    explicit LightFixture(int n = 80) : o(n, 100), h(n, 100.5f), l(n, 99.5f), c(n, 100), v(n, 1000) {}

    void bar(int k, float open, float high, float low, float close, float vol = 1000) {
        o[k] = open, h[k] = high, l[k] = low, c[k] = close, v[k] = vol;
    }
    int size() const { return static_cast<int>(c.size()); }

    ind::ChartBarsView view() const {
        ind::ChartBarsView b;
        b.open = ind::SeriesColumn(o);
        b.high = ind::SeriesColumn(h);
        b.low = ind::SeriesColumn(l);
        b.close = ind::SeriesColumn(c);
        b.volume = ind::SeriesColumn(v);
        b.last_bar = size() - 1;
        return b;
    }

    // An engine showing first_bar..end_bar on a 9000 x 4000 twip pane with
    // prices 80..120.
    LightEngine engine(int first_bar, int end_bar) {
        bars = view();
        LightGeometry g{9000, 4000, 1.25, 0, end_bar, 100, 80};
        return LightEngine{.bars = bars,
                           .geo = g,
                           .first_bar = first_bar,
                           .end_bar = end_bar,
                           .light_band_on = -1,
                           .sensitive = false,
                           .run = LightRun(size()),
                           .sig_rows = rows,
                           .paint = {},
                           .last_mark_dir = last_mark_dir,
                           .vol20_list = vol20,
                           .above_ma_count = above,
                           .below_ma_count = below,
                           .last_ma_slope = last_slope};
    }

    std::vector<float> o, h, l, c, v;
    ind::ChartBarsView bars;
    SigRows rows{};
    int last_mark_dir = 0, above = 0, below = 0;
    float last_slope = 0;
    std::vector<float> vol20 = std::vector<float>(851, 0);
};

}  // namespace chart::strategy_marks::test
