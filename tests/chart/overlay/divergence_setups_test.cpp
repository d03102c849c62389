// The strategy 3 overlay: the candle check of a long setup, the setups and
// crosses of both display modes, and a long signal on the bar before the
// right edge with its hand-over, exit price and picture.

#include <cmath>
#include <string>
#include <vector>

#include "chart/ai_signals.h"
#include "chart/overlay/divergence_setups.h"
#include "chart/render/overlay_hooks.h"
#include "indicators/bar_tests.h"
#include "overlay_fixture.h"

namespace {

using overlay_test::Bar;

constexpr ui::Color kCyan = 16776960;
constexpr ui::Color kMagenta = 16711935;

// 40 bars trading 99..101, the closes alternating around 100.
std::vector<Bar> sideways() {
    std::vector<Bar> bars;
    for (int k = 1; k <= 40; ++k) {
        const float c = k % 2 ? 99.6f : 100.4f;
        bars.push_back({100, 101, 99, c});
    }
    return bars;
}

class DivergenceSetups : public overlay_test::OverlayTest {
protected:
    chart::ChartState& draw(const std::vector<Bar>& bars, int mode, const std::vector<std::pair<int, int>>& codes) {
        chart::ChartState& s = set_bars(bars);
        s.pan3_mode = mode;
        s.cur_stk = "2330  台積電";
        for (auto [bar, code] : codes) w.frame_marks.bar_div_code[static_cast<std::size_t>(bar)] = code;
        w.P_main_m.set_back_color(ui::colors::black);
        w.P_main_m.clear_records();
        float scale = s.main_scale, base = s.main_base;
        chart::draw_divergence_setups(w, s, s, s, s, s, w.frame_marks, scale, base);
        return s;
    }
};

TEST(SetupCandles, CheckOfALongSetup) {
    struct Case {
        const char* name;
        float c1, o0, c0, v0, f;
        int light;
        bool ok;
    };
    // Bar 30 of flat bars at 100; m = 1000.
    const Case cases[] = {
        {"a 4 % fall on 0.9 m", 100, 100, 96, 900, 0.03f, 0, false},
        {"the same fall on a light of 3", 100, 100, 96, 900, 0.03f, 3, true},
        {"the same fall on a light of -3", 100, 100, 96, 900, 0.03f, -3, true},
        {"the same fall on a volume surge", 100, 100, 96, 1800, 0.03f, 0, true},
        {"a 2.6 % black body, factor 0.025", 100, 100, 97.4f, 1000, 0.025f, 0, false},
        {"a 2.6 % black body, factor 0.03", 100, 100, 97.4f, 1000, 0.03f, 0, true},
        {"an up close on thin volume", 100, 100, 101, 700, 0.03f, 0, false},
        {"an up close on 0.75 m", 100, 100, 101, 750, 0.03f, 0, true},
    };
    for (const Case& c : cases) {
        std::vector<float> open(40, 100), high(40, 101), low(40, 99), close(40, 100), change(40, 0), vol(40, 1000);
        close[29] = c.c1;
        open[30] = c.o0;
        close[30] = low[30] = c.c0;  // no rebound from the low: no bottom turn
        vol[30] = c.v0;
        chart::OverlayBars b;
        b.view = ind::bars_view(ind::BarColumns{open, high, low, close, change, vol}, 39);
        b.last_bar = 39;
        ASSERT_NE(ind::test_extreme_turn(b.view, 30), 1) << c.name;
        EXPECT_EQ(chart::setup_candle_ok(b, 30, c.f, 1000, c.light), c.ok) << c.name;
    }
}

TEST_F(DivergenceSetups, SetupsAndCrossesByDisplayMode) {
    // Bullish 3 on bar 20, bearish 3 on bar 24, bullish 2 on bar 28, both
    // kinds on bar 32, bullish 3 on the right edge.
    const std::vector<std::pair<int, int>> codes{{20, 3}, {24, 30}, {28, 2}, {32, 12}, {40, 3}};
    draw(sideways(), 0, codes);
    EXPECT_EQ(w.frame_marks.cci_end_date, "1130040");
    // Every setup is pending; the two-finding bar gets its cross.
    ASSERT_EQ(printed("△").size(), 2u);
    EXPECT_EQ(printed("△")[0].color, kMagenta);
    ASSERT_EQ(printed("▽").size(), 1u);
    EXPECT_EQ(printed("▽")[0].color, kCyan);
    ASSERT_EQ(printed("Ⅹ").size(), 1u);
    EXPECT_EQ(printed("Ⅹ")[0].color, kCyan);
    const chart::OverlayFrame f = frame();
    EXPECT_NEAR(printed("Ⅹ")[0].x1, std::nearbyint(f.calc_bar_x(28)) - 90, 1);
    EXPECT_NEAR(printed("Ⅹ")[0].y1, f.calc_price_y(101) - 200, 1);

    // Signal mode: no crosses, and a setup is pending only at the edge.
    draw(sideways(), -1, codes);
    EXPECT_TRUE(printed("Ⅹ").empty());
    EXPECT_TRUE(printed("▽").empty());
    ASSERT_EQ(printed("△").size(), 1u);
    EXPECT_NEAR(printed("△")[0].x1, std::nearbyint(f.calc_bar_x(40)) - 90, 1);
}

TEST_F(DivergenceSetups, LongSignalBeforeTheEdgeIsHandedOver) {
    // A dip on bar 39 with a bullish 3, broken out by bar 40.
    std::vector<Bar> bars = sideways();
    bars[38] = {100, 100.5f, 97.5f, 99};
    bars[39] = {99.5f, 104, 99.5f, 103.8f};
    struct Case {
        ind::DayRange today;
        int trd;
    };
    for (const Case c : {Case{{100, 105}, 1}, Case{{104, 105}, 0}}) {
        chart::ChartState& s = set_bars(bars);
        s.today_range = c.today;
        s.ai_trd = 0;
        s.long_exit_count = 0;
        chart::ai_signals().queue.clear();
        draw(bars, -1, {{39, 3}});
        ASSERT_EQ(printed("▲").size(), 1u);
        EXPECT_EQ(s.ai_trd, c.trd);
        EXPECT_FLOAT_EQ(chart::ai_signals().ai_in_prc, 103.8f);
        EXPECT_FLOAT_EQ(chart::ai_signals().ai_out_prc, 97.5f);
        EXPECT_EQ(s.long_exit_count, 1);
    }
    chart::ai_signals().queue.clear();
    chart::chart_state().ai_trd = 0;

    ASSERT_TRUE(ui::test::save_png(w.P_main_m, out_dir() + "/pan3_long_signal.png"));
    const chart::OverlayFrame f = frame();
    const double gx = std::nearbyint(f.calc_bar_x(39)) - 90, gy = f.calc_price_y(97.5) + 100;
    bool white = false;
    for (double dx = 0; dx < 200 && !white; dx += 5)
        for (double dy = 0; dy < 450 && !white; dy += 5)
            white = ui::test::pixel(w.P_main_m, gx + dx, gy + dy) == ui::colors::white;
    EXPECT_TRUE(white);
    // Nothing white above the dip's low at that place.
    bool above = false;
    for (double dx = 0; dx < 200; dx += 5)
        above |= ui::test::pixel(w.P_main_m, gx + dx, f.calc_price_y(101) - 100) == ui::colors::white;
    EXPECT_FALSE(above);
}

// Bars near the first one lack the bars their windows read (eight bars of
// highs, ten of volume, the averages and J lines of a signal): they get no
// mark, and the bars after them are worked as ever.
TEST_F(DivergenceSetups, BarsWhoseWindowsReachBeforeTheFirstBarAreSkipped) {
    std::vector<Bar> bars = sideways();
    bars[38] = {100, 100.5f, 97.5f, 99};
    bars[39] = {99.5f, 104, 99.5f, 103.8f};
    struct Case {
        int mode;
        std::vector<std::pair<int, int>> codes;
        const char* glyph;
        int bar;  // the one mark
    };
    const Case cases[] = {
        {0, {{3, 3}, {6, 30}, {20, 3}}, "△", 20},
        {-1, {{5, 3}, {39, 3}}, "▲", 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        w.frame_marks.bar_div_code.assign(w.frame_marks.bar_div_code.size(), 0);
        EXPECT_NO_THROW(draw(bars, c.mode, c.codes));
        ASSERT_EQ(printed(c.glyph).size(), 1u);
        EXPECT_NEAR(printed(c.glyph)[0].x1, std::nearbyint(frame().calc_bar_x(c.bar)) - 90, 1);
    }
    chart::ai_signals().queue.clear();
    chart::chart_state().ai_trd = 0;
}

}  // namespace
