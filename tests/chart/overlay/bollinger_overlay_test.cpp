// The Bollinger channel and the consolidation boxes: the channel near the
// start of a series, the two display modes, the six-bar rule, the colours
// by exit and the marks a strategy preset hides.

#include <string>
#include <vector>

#include "chart/overlay/bollinger_overlay.h"
#include "chart/render/overlay_hooks.h"
#include "indicators/single.h"
#include "overlay_fixture.h"

namespace {

using overlay_test::Bar;

constexpr ui::Color kMid = 65535 - 255, kUp = 255, kDown = 16711680;
constexpr ui::Color kWhite = 16777215, kCyan = 16776960, kYellow = 65535;

// Ten bars climbing a staircase (no bar overlaps the one before), `k` bars
// trading 199..201, then the exit bars.
std::vector<Bar> box_series(int k, const std::vector<Bar>& exits) {
    std::vector<Bar> bars;
    for (int r = 1; r <= 10; ++r) {
        const float base = 10.0f * static_cast<float>(r);
        bars.push_back({base + 1, base + 2, base, base + 1});
    }
    for (int r = 0; r < k; ++r) bars.push_back({200, 201, 199, 200.5f - static_cast<float>(r % 2)});
    bars.insert(bars.end(), exits.begin(), exits.end());
    return bars;
}

class Bollinger : public overlay_test::OverlayTest {
protected:
    Bollinger() {
        folder.write_file("bol.inf", "\"20\"," + std::to_string(kUp) + "," + std::to_string(kDown) + "," +
                                         std::to_string(kMid) + ",11,12,13\r\n");
    }
    void draw(int band, int box) {
        chart::ChartState& s = chart::chart_state();
        s.bol_mode_a = band;
        s.bol_mode_b = box;
        w.P_main_m.clear_records();
        run_entry("draw_bol");
    }
    std::vector<ui::Color> box_colours() const {
        std::vector<ui::Color> out;
        for (const auto& r : records(ui::DrawOp::box)) out.push_back(r.color);
        return out;
    }
};

TEST_F(Bollinger, ChannelDividesByThePeriodNearTheStartAndBoxModeAloneKeepsIt) {
    std::vector<Bar> bars;
    for (int r = 1; r <= 10; ++r) bars.push_back({100, 101, 99, 100});
    set_bars(bars);
    draw(-1, 0);
    ASSERT_TRUE(failures.empty()) << failures.front();
    auto& bol_buf = w.frame_marks.bollinger.bol_buf;
    // Ten closes of 100 over 20: the middle line at 50, the bands at 2 SD
    // of the deviations from it.
    EXPECT_FLOAT_EQ(bol_buf[10], 50);
    EXPECT_FLOAT_EQ(bol_buf[851 + 10], 2 * std::sqrt(10 * 50.0f * 50 / 20));
    EXPECT_FLOAT_EQ(bol_buf[1], 5);
    EXPECT_EQ(bol_buf[850], 10);
    EXPECT_EQ(bol_buf[847], 20);
    EXPECT_EQ(bol_buf[848], 11);
    EXPECT_EQ(bol_buf[849], 13);
    EXPECT_EQ(bol_buf[1699], 12);
    // Three lines per bar after the first: middle, upper, lower.
    const auto lines = records(ui::DrawOp::line);
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines[0].color, kMid);
    EXPECT_EQ(lines[1].color, kUp);
    EXPECT_EQ(lines[2].color, kDown);

    bol_buf.fill(-3);
    draw(0, -1);
    EXPECT_EQ(bol_buf[10], -3);
    EXPECT_TRUE(records(ui::DrawOp::line).empty());
}

TEST_F(Bollinger, AWindowNeedsSixInsideBars) {
    const Bar exit_up{205, 215, 210, 214};
    set_bars(box_series(5, {exit_up}));
    draw(0, -1);
    EXPECT_TRUE(box_colours().empty());

    set_bars(box_series(6, {exit_up}));
    draw(0, -1);
    // Young (a span of 6): outlined in the middle line's colour, from the
    // first box bar to the last, H3 to L3.
    ASSERT_EQ(box_colours(), std::vector<ui::Color>{kMid});
    const auto box = records(ui::DrawOp::box)[0];
    const chart::OverlayFrame f = frame();
    EXPECT_NEAR(box.x1, f.calc_bar_x(16) - 5.5 * f.pitch, 1e-6);
    EXPECT_NEAR(box.x2, f.calc_bar_x(16) + 0.5 * f.pitch, 1e-6);
    EXPECT_NEAR(box.y1, f.calc_price_y(201), 1e-6);
    EXPECT_NEAR(box.y2, f.calc_price_y(199), 1e-6);
    EXPECT_TRUE(printed("↑").empty());
}

TEST_F(Bollinger, AMatureBoxTakesTheColourOfItsExit) {
    struct Case {
        const char* name;
        std::vector<Bar> exits;
        int preset3;
        ui::Color colour;
        const char* mark;
        std::size_t stop_lines;
    };
    const std::vector<Bar> up{{205, 215, 210, 214}, {214, 216, 212, 215}};
    const Case cases[] = {
        {"up", up, 0, kWhite, "↑", 4},
        {"down", {{190, 192, 185, 186}}, 0, kCyan, "↓", 2},
        {"still open at the newest bar", {}, 0, kYellow, "↓", 0},
        {"up with strategy preset 3 on", up, -1, kWhite, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart::ChartState& s = set_bars(box_series(16, c.exits));
        s.pan3_on = c.preset3;
        draw(0, -1);
        EXPECT_EQ(box_colours(), std::vector<ui::Color>{c.colour});
        if (c.mark) {
            EXPECT_EQ(printed(c.mark).size(), 1u);
        } else {
            EXPECT_TRUE(printed("↑").empty());
        }
        // The stop line holds at 200, half the box: two segments per bar
        // from the exit bar on.
        const auto lines = records(ui::DrawOp::line);
        EXPECT_EQ(lines.size(), c.stop_lines);
        if (!lines.empty()) {
            EXPECT_NEAR(lines[1].y1, frame().calc_price_y(200), 1e-6);
        }
    }
}

TEST(BolStopLine, RaisesTheStopOnAVolumeBurstAndEndsBelowIt) {
    // Twenty quiet bars at 100, then a burst: +7 % on 3.5 times the volume, a
    // close 3 % under its high; then a close under the raised stop.
    std::vector<float> o(40), h(40), l(40), c(40), v(40);
    for (int r = 1; r <= 20; ++r) o[r] = c[r] = 100, h[r] = 101, l[r] = 99, v[r] = 1000;
    o[21] = 100, h[21] = 110, l[21] = 100, c[21] = 107, v[21] = 3500;
    o[22] = 105, h[22] = 105, l[22] = 100, c[22] = 101, v[22] = 1000;
    chart::OverlayBars b;
    auto col = [](const std::vector<float>& x) { return ind::SeriesColumn(x.data(), 23); };
    b.view = {col(o), col(h), col(l), col(c), col(v), 22};
    b.last_bar = 22;
    const chart::BolBox box{20, 10, 21, 101, 99, chart::BoxExit::up};
    const auto steps = chart::box_stop_line(b, box, true, 22);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].bar, 21);
    EXPECT_FLOAT_EQ(steps[0].level, ind::single(0.95 * 107));
    EXPECT_TRUE(steps[0].burst_mark);
    EXPECT_EQ(steps[0].burst, 16711935);  // 2.7 x the recent mean and a 3 % upper shadow
}

}  // namespace
