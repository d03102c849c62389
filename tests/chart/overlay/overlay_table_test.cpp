// The overlay frame's geometry and worked bars, the overlay table inside the
// main-chart drawer (a failing overlay ends alone, the per-bar codes start
// clean), and a picture of the main pane with this folder's overlays on.

#include <algorithm>
#include <string>
#include <vector>

#include "chart/overlay/overlay_table.h"
#include "chart/render/main_chart.h"
#include "overlay_fixture.h"

namespace {

using overlay_test::Bar;

constexpr ui::Color kMa = ui::RGB(255, 128, 0), kBolMid = ui::RGB(0, 200, 255), kBox = ui::RGB(200, 0, 200);

class OverlayTable : public overlay_test::OverlayTest {
protected:
    OverlayTable() {
        w.P_mid.move(0, 5000, 12000, 200);
        chart::chart_state().desk_setup[15] = "無";
        folder.write_file("bol.inf", "\"20\",255,16711680," + std::to_string(kBolMid) + ",1,2,3\r\n");
    }
    std::vector<std::string> draw() {
        std::vector<std::string> names;
        chart::set_main_chart_trace([&](const std::string& n) { names.push_back(n); });
        double bw = chart::chart_state().bar_width;
        w.P_main_m.cls();
        w.P_main_m.clear_records();
        chart::draw_main_chart(w, chart::chart_state(), bw);
        chart::set_main_chart_trace(nullptr);
        return names;
    }
};

// A drift with a quiet stretch (bars 31..48) that breaks out upwards, a
// heavy bar 55 and a lighter new high two bars later.
std::vector<Bar> picture_series() {
    std::vector<Bar> bars;
    for (int i = 1; i <= 70; ++i) {
        float c = 80 + 0.6f * static_cast<float>(i) + static_cast<float>(i % 3);
        if (i >= 31 && i <= 48) c = 100.5f - static_cast<float>(i % 2);
        if (i > 48) c = 110 + 0.5f * static_cast<float>(i - 48);
        bars.push_back({c - 0.4f, c + 1, c - 1, c, 1000});
    }
    bars[54].v = 6000;
    bars[56] = {bars[56].o, bars[54].h + 2, bars[56].l, bars[56].c, 800};
    return bars;
}

TEST_F(OverlayTable, FrameGeometryAndWorkedBars) {
    chart::ChartState& s = set_bars(std::vector<Bar>(900, Bar{10, 11, 9, 10}));
    s.right_blank = 4;
    s.bar_width = 1;
    s.end_bar = 900;
    struct Case {
        int first_bar, start;
        bool too_wide;
    };
    for (const Case c :
         {Case{1, 1, true}, Case{2, 1, true}, Case{3, 1, true}, Case{49, 46, true}, Case{50, 47, false}}) {
        s.first_bar = c.first_bar;
        const chart::OverlayFrame f = frame();
        EXPECT_EQ(f.start, c.start) << c.first_bar;
        EXPECT_EQ(f.too_wide(), c.too_wide) << c.first_bar;
        // 80 + 5 pitches of 112 less half a body of 84.
        EXPECT_DOUBLE_EQ(f.calc_bar_x(900), w.P_main_m.scale_width() - 598);
    }
}

TEST_F(OverlayTable, AFailingOverlayEndsAloneAndTheCodesStartClean) {
    chart::ChartState& s = set_bars(picture_series());
    s.ma_on = s.bol_on = s.qty_prc_on = -1;
    s.bol_mode_a = -1;
    w.frame_marks.bar_div_code[57] = 99;  // left by an earlier drawing
    const auto names = draw();
    // No ma.inf: the moving averages end, the channel after them draws.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("draw_ma_lines"), std::string::npos);
    const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("draw_qty_prc"), at("draw_ma_lines"));
    EXPECT_LT(at("draw_ma_lines"), at("draw_bol"));
    EXPECT_GT(w.frame_marks.bollinger.bol_buf[850], 0);
    EXPECT_EQ(w.frame_marks.bar_div_code[57], 10);
    EXPECT_EQ(w.frame_marks.qp_down_count, 1);
}

TEST_F(OverlayTable, PictureOfTheMainPaneWithItsOverlays) {
    folder.write_file("ma.inf", "\"y\"\r\n\"1\",\"5\"," + std::to_string(kMa) +
                                    "\r\n\"0\",\"\",\"\"\r\n\"0\",\"\",\"\"\r\n\"0\",\"\",\"\"\r\n\"0\",\"\",\"\"\r\n"
                                    "\"0\",\"\",\"\"\r\n\"0\",\"\",\"\"\r\n0,0,0,0,0,0,0\r\n");
    folder.write_file("qty_prc.inf", "\"15\"," + std::to_string(kBox) + ",1,2,3\r\n");
    chart::ChartState& s = set_bars(picture_series());
    s.ma_on = s.bol_on = s.qty_prc_on = -1;
    s.bol_mode_a = s.bol_mode_b = -1;
    w.P_main_m.set_back_color(ui::colors::black);
    draw();
    ASSERT_TRUE(failures.empty()) << failures.front();
    ASSERT_TRUE(ui::test::save_png(w.P_main_m, out_dir() + "/main_overlays.png"));
    const chart::OverlayFrame f = frame();

    // The moving average ends at bar 70's mean, at the bar's centre.
    const auto& ma_buf = w.frame_marks.ma_lines.ma_buf;
    const auto n = static_cast<std::size_t>(ma_buf[0][850]);
    EXPECT_EQ(ui::test::pixel(w.P_main_m, f.calc_bar_x(70), f.calc_price_y(ma_buf[1][n])), kMa);
    // The Bollinger middle line at bar 40.
    const int k40 = 40 - f.start + 1;
    EXPECT_EQ(ui::test::pixel(w.P_main_m, f.calc_bar_x(40),
                              f.calc_price_y(w.frame_marks.bollinger.bol_buf[static_cast<std::size_t>(k40)])),
              kBolMid);
    // The quiet stretch is a box left upwards: a white outline along H3.
    const auto boxes = records(ui::DrawOp::box);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().color, ui::colors::white);
    EXPECT_EQ(ui::test::pixel(w.P_main_m, (boxes.front().x1 + boxes.front().x2) / 2, boxes.front().y1),
              ui::colors::white);
    // The "▼" above bar 57 in its colour, somewhere in the glyph's cell.
    const double gx = f.calc_bar_x(57) - 90, gy = f.calc_price_y(s.disp_series(57, chart::col::high)) - 200;
    bool found = false;
    for (int dx = 0; dx < 200 && !found; dx += 5)
        for (int dy = 0; dy < 250 && !found; dy += 5) found = ui::test::pixel(w.P_main_m, gx + dx, gy + dy) == kBox;
    EXPECT_TRUE(found);
}

}  // namespace
