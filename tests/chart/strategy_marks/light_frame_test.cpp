// The traffic-light frame over a flat series with one gap-up breakout: the
// order of the passes, the band setting, the triangles, the stops and the
// values it leaves for the marks; the means it keeps by bar.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "chart/strategy_marks/light_frame.h"

namespace chart::strategy_marks {
namespace {

struct Fixture {
    std::vector<float> o = std::vector<float>(60, 100), h = std::vector<float>(60, 101), l = std::vector<float>(60, 99),
                       c = std::vector<float>(60, 100), v = std::vector<float>(60, 1000);
    ind::ChartBarsView view;
    SigRows rows{};
    int last_mark_dir = 5, above = 7, below = 7;
    float last_slope = 3;
    std::vector<float> vol20 = std::vector<float>(851, -1);

    Fixture() {
        o[55] = 102, h[55] = 103.5f, l[55] = 101.5f, c[55] = 103;  // gap-up breakout
        view.open = ind::SeriesColumn(o);
        view.high = ind::SeriesColumn(h);
        view.low = ind::SeriesColumn(l);
        view.close = ind::SeriesColumn(c);
        view.volume = ind::SeriesColumn(v);
        view.last_bar = 59;
    }
    LightEngine engine(int band_on) {
        LightGeometry g{8000, 4000, 1.25, 0, 59, 100, 90};
        return LightEngine{view,  g, 50, 59, band_on, false, LightRun(60),  rows,  {},    0,     0,         -1,
                           99999, 0, 0,  0,  -1,      -1,    last_mark_dir, vol20, above, below, last_slope};
    }
};

// A band step that paints a strong bull band and a buy triangle on each
// bull mark, a sell on each bear mark.
LightSteps paint_marks() {
    LightSteps s;
    s.bands = [](LightEngine& e, LightBar& b) {
        if (e.run.bull_mark[b.i] > 0) {
            e.run.strong_light[b.i] = add_bull(e.run.strong_light[b.i]);
            e.draw_band(b.i, Band::strong_bull);
            e.draw_buy(b.i);
        }
    };
    return s;
}

TEST(LightFrame, BandOffStillPrintsTheTriangles) {
    for (int band_on : {-1, 0}) {
        Fixture f;
        LightEngine e = f.engine(band_on);
        e.run_light(std::vector<int>(60, 0), paint_marks());
        ASSERT_EQ(e.paint.triangles.size(), 1u) << band_on;
        EXPECT_EQ(e.paint.triangles[0].glyph, "▲");
        EXPECT_EQ(e.run.strong_light[55], 1);
        EXPECT_EQ(e.paint.bands.size(), band_on == -1 ? 1u : 0u);
    }
}

TEST(LightFrame, BandAndTriangleSitInTheBarsColumn) {
    Fixture f;
    LightEngine e = f.engine(-1);
    e.run_light(std::vector<int>(60, 0), paint_marks());
    // Bar 55 is place 5 from the right: x = 8000 - 80 - 5 * 140.
    const BandBox& b = e.paint.bands.at(0);
    EXPECT_EQ(b.x1, 7220);
    EXPECT_EQ(b.x2, 7360);
    EXPECT_EQ(b.y1, 4000 - 1150 + 100);  // y(101.5) + 100
    EXPECT_EQ(b.y2, 3950);
    EXPECT_EQ(b.colour, 225 + 256 * 107);
    EXPECT_EQ(e.paint.triangles[0].x, 7220);
    EXPECT_EQ(e.paint.triangles[0].y, 4000 - 1150 + 150);
}

TEST(LightFrame, LeavesStopsCountersAndVolumesForTheMarks) {
    Fixture f;
    LightEngine e = f.engine(0);
    float stop_at_55 = 0;
    LightSteps s;
    s.marks = [&](LightEngine& eng, LightBar& b) {
        if (b.i == 56) stop_at_55 = eng.bull_stop;
    };
    e.run_light(std::vector<int>(60, 0), s);
    EXPECT_EQ(f.last_mark_dir, 0);
    EXPECT_FLOAT_EQ(stop_at_55, 0.98f * 103);  // below the bar's own low
    EXPECT_EQ(f.vol20[0], 1000);               // bar 50
    EXPECT_EQ(f.vol20[9], 1000);               // bar 59
    EXPECT_EQ(f.vol20[10], -1);
    EXPECT_GT(f.above, 0);
    EXPECT_FLOAT_EQ(f.last_slope, 0);
}

// The kept volume means hold, bit for bit, what calc_avg_qty gives, for
// every bar inside and outside the kept bars: windows of whole volumes
// (carried from bar to bar), of volumes the single-precision sum rounds, and
// of fractions, negatives, zeros of either sign, infinities and NaNs.
TEST(LightMeans, VolumeMeansAreTheFunctions) {
    constexpr float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float (*volume)(int bar);
    } cases[] = {
        {"whole", [](int k) { return float(1000 + k * 37 % 5000); }},
        {"whole, -0 and 0", [](int k) { return k % 3 == 0 ? (k % 2 ? -0.0f : 0.0f) : float(k); }},
        {"sum past 2^24", [](int k) { return float(200000 + k * 7919 % 900001); }},
        {"one past 2^24", [](int k) { return k == 70 ? 16777218.0f : float(k % 9); }},
        {"at 2^24", [](int k) { return k == 70 ? 16777216.0f : 0.0f; }},
        {"fractions", [](int k) { return k % 7 == 0 ? 1000.5f + k : float(1000 + k); }},
        {"negative", [](int k) { return k == 65 ? -3.0f : float(1000 + k); }},
        {"inf and nan", [](int k) { return k == 61   ? inf
                                           : k == 90 ? nan
                                                     : float(k); }},
    };
    for (const Case& c : cases) {
        std::vector<float> v(120), flat(120, 100);
        for (int k = 0; k < 120; ++k) v[k] = c.volume(k);
        ind::ChartBarsView bars;
        bars.open = bars.high = bars.low = bars.close = ind::SeriesColumn(flat);
        bars.volume = ind::SeriesColumn(v);
        for (const auto& [from, to] : {std::pair{0, 119}, std::pair{40, 110}, std::pair{-5, 200}}) {
            LightMeans means(bars);
            means.keep(from, to);
            for (int n : {10, 20, 50, 60})
                for (int bar = -2; bar < 120; ++bar)
                    ASSERT_EQ(std::bit_cast<unsigned>(means.avg_qty(n, bar)),
                              std::bit_cast<unsigned>(ind::calc_avg_qty(bars, n, bar)))
                        << c.name << " keep " << from << ".." << to << " n " << n << " bar " << bar;
        }
    }
}

}  // namespace
}  // namespace chart::strategy_marks
