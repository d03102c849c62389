// The moving averages and the Bollinger overlay kept from the drawing
// before: for every kind of input that changes (a bar's value, a scroll,
// the settings file, a display flag, the pane, the scale) the kept marks
// are the marks worked afresh, drawn pixel for pixel the same. Each step
// changes what is drawn, so a key that left its input out would hand back
// the marks of the step before and fail here.

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chart/frame_marks.h"
#include "chart/overlay/kept_overlays.h"
#include "chart/render/overlay_hooks.h"
#include "indicators/chart_math.h"
#include "overlay_fixture.h"

namespace {

using overlay_test::Bar;

std::vector<Bar> waves(int n) {
    std::vector<Bar> bars;
    for (int k = 1; k <= n; ++k) {
        const auto c = static_cast<float>(100 + 9 * std::sin(k / 6.0) + 3 * std::sin(k / 1.7));
        bars.push_back({c - 0.6f, c + 1.8f, c - 1.9f, c, static_cast<float>(1000 + (k * 337) % 1500)});
    }
    return bars;
}

template <class T>
bool same_bits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
bool same_segments(const chart::CurveSegments& a, const chart::CurveSegments& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const ui::Canvas::Segment &x = a[k], &y = b[k];
        if (!same_bits(x.x1, y.x1) || !same_bits(x.y1, y.y1) || !same_bits(x.x2, y.x2) || !same_bits(x.y2, y.y2) ||
            x.color != y.color)
            return false;
    }
    return true;
}

class KeptOverlays : public overlay_test::OverlayTest {
protected:
    KeptOverlays() {
        w.P_main_m.set_recording(false);
        write_ma("5", "20", "255");
        write_bol("20", "255");
    }

    void write_ma(const std::string& simple, const std::string& exp_period, const std::string& colour,
                  const std::string& exp_switch = "1") {
        folder.write_file("ma.inf", "\"y\"\r\n\"1\",\"" + simple + "\",\"" + colour + "\"\r\n\"1\",\"" + exp_period +
                                        "\",\"65280\"\r\n"
                                        "\"0\",\"\",\"\"\r\n\"0\",\"\",\"\"\r\n\"0\",\"\",\"\"\r\n"
                                        "\"0\",\"\",\"\"\r\n\"0\",\"\",\"\"\r\n0," +
                                        exp_switch + ",0,0,0,0,0\r\n");
    }
    void write_bol(const std::string& period, const std::string& upper) {
        folder.write_file("bol.inf", "\"" + period + "\"," + upper + ",16711680,16776960,11,12,13\r\n");
    }

    // The pane as `paint` leaves it from a cleared pane.
    QImage painted(void (*paint)(ui::Canvas&, const chart::ChartView&, const chart::FrameMarks&),
                   const chart::FrameMarks& marks) {
        w.P_main_m.set_back_color(0);
        paint(w.P_main_m, chart::chart_state(), marks);
        return w.P_main_m.backing_image().copy();
    }

    void set_pane() {
        w.frame_marks.pane_width = w.P_main_m.scale_width();
        w.frame_marks.pane_height = w.P_main_m.scale_height();
    }
};

TEST_F(KeptOverlays, KeptMovingAveragesAreTheAveragesWorkedAfresh) {
    chart::ChartState& s = set_bars(waves(400));
    s.first_bar = 150;
    s.end_bar = 390;
    chart::KeptMaLines kept;
    chart::FrameMarks& marks = w.frame_marks;
    chart::MaMarks last;
    const auto same_as_afresh = [&](const char* step) -> bool {
        SCOPED_TRACE(step);
        set_pane();
        marks.ma_lines = {};  // as every drawing starts
        const chart::MaMarks before = marks.ma_lines;
        chart::compute_ma_lines(s, s, s, marks);
        const chart::MaMarks afresh = marks.ma_lines;
        const QImage afresh_pane = painted(chart::paint_ma_lines, marks);
        marks.ma_lines = before;
        chart::compute_kept_ma_lines(kept, s, marks);
        const chart::MaMarks& k = marks.ma_lines;
        EXPECT_TRUE(kept.kept);
        EXPECT_TRUE(same_bits(k.ma_buf, afresh.ma_buf));
        EXPECT_TRUE(same_bits(k.ma_mark_pos, afresh.ma_mark_pos));
        EXPECT_EQ(k.deduct_on, afresh.deduct_on);
        EXPECT_EQ(k.lines_drawn, afresh.lines_drawn);
        EXPECT_TRUE(same_segments(k.segments, afresh.segments));
        EXPECT_EQ(k.marks.size(), afresh.marks.size());
        for (std::size_t m = 0; m < std::min(k.marks.size(), afresh.marks.size()); ++m) {
            EXPECT_EQ(k.marks[m].colour, afresh.marks[m].colour);
            EXPECT_EQ(k.marks[m].at, afresh.marks[m].at);
        }
        EXPECT_EQ(k.marks_done, afresh.marks_done);
        EXPECT_TRUE(painted(chart::paint_ma_lines, marks) == afresh_pane);
        const bool changed = !same_bits(afresh.ma_buf, last.ma_buf) || !same_segments(afresh.segments, last.segments) ||
                             !same_bits(afresh.ma_mark_pos, last.ma_mark_pos);
        last = afresh;
        return changed;
    };
    EXPECT_TRUE(same_as_afresh("first"));
    EXPECT_FALSE(same_as_afresh("unchanged"));
    s.disp_series(390, chart::col::close) += 2;
    EXPECT_TRUE(same_as_afresh("the end bar's close"));
    s.disp_series(300, chart::col::high) += 5;  // the exponential line's seed reads the highs
    EXPECT_TRUE(same_as_afresh("an older bar's high"));
    s.disp_series(380, chart::col::low) -= 4;  // the deduction mark of the 20-bar line stands under bar 371
    s.disp_series(371, chart::col::low) -= 4;
    EXPECT_TRUE(same_as_afresh("lows"));
    s.first_bar = 149;
    EXPECT_TRUE(same_as_afresh("scrolled one bar back"));
    s.first_bar = 150;
    EXPECT_TRUE(same_as_afresh("and forth"));
    s.end_bar = 400;
    EXPECT_TRUE(same_as_afresh("the newest bar at the end"));
    s.disp_series(400, chart::col::close) -= 3;
    EXPECT_TRUE(same_as_afresh("the newest bar's close"));
    s.last_bar = 396;
    EXPECT_TRUE(same_as_afresh("fewer bars"));
    s.last_bar = 400;
    EXPECT_TRUE(same_as_afresh("the bars back"));
    write_ma("6", "20", "255");
    EXPECT_TRUE(same_as_afresh("the simple line's period"));
    write_ma("6", "12", "255");
    EXPECT_TRUE(same_as_afresh("the exponential line's period"));
    write_ma("6", "12", "16711935");
    EXPECT_TRUE(same_as_afresh("a colour"));
    write_ma("6", "12", "16711935", "0");
    EXPECT_TRUE(same_as_afresh("the exponential switch"));
    s.main_scale *= 1.1f;
    EXPECT_TRUE(same_as_afresh("the scale"));
    s.bar_width = 1.0f;
    EXPECT_TRUE(same_as_afresh("the bar width"));
    w.P_main_m.move(0, 0, 10000, 4000);
    EXPECT_TRUE(same_as_afresh("the pane resized"));
}

// The exponential values kept apart from the view are calc_ema_close's,
// after a scroll and after rows changed, shrank or grew.
TEST_F(KeptOverlays, KeptExponentialValuesAreTheValuesWorkedAfresh) {
    chart::ChartState& s = set_bars(waves(300));
    chart::EmaCloseSeries ema;
    const auto check = [&](const char* step, int from, int to) {
        SCOPED_TRACE(step);
        const chart::OverlayBars b = chart::overlay_bars(s);
        ema.update(b);
        for (int period : {10, 24})
            for (int j = from; j <= to; ++j)
                ASSERT_TRUE(same_bits(ema.at(b, j, period), ind::calc_ema_close(b.view, j, period))) << j;
    };
    check("first", 150, 300);
    check("scrolled back", 100, 250);
    s.disp_series(200, chart::col::close) += 1;
    s.disp_series(240, chart::col::low) -= 1;
    check("rows changed", 100, 300);
    s.last_bar = 280;
    check("fewer rows", 200, 280);
    s.disp_series(290, chart::col::high) += 3;
    s.last_bar = 300;
    check("more rows again", 200, 300);
}

TEST_F(KeptOverlays, KeptBollingerMarksAreTheMarksWorkedAfresh) {
    // A box of 16 bars leaving upwards, then more bars: the channel, the
    // box, its arrow and its stop line.
    std::vector<Bar> bars = waves(40);
    for (int r = 0; r < 16; ++r) bars.push_back({200, 201, 199, 200.5f - static_cast<float>(r % 2)});
    bars.push_back({205, 215, 210, 214});
    bars.push_back({214, 216, 212, 215});
    bars.push_back({215, 217, 213, 216});
    chart::ChartState& s = set_bars(bars);
    s.first_bar = 30;
    s.bol_mode_a = -1;
    s.bol_mode_b = -1;
    chart::KeptBolMarks kept;
    chart::FrameMarks& marks = w.frame_marks;
    QImage last;
    const auto same_as_afresh = [&](const char* step) -> bool {
        SCOPED_TRACE(step);
        set_pane();
        marks.bollinger = {};
        const chart::BolMarks before = marks.bollinger;
        chart::compute_bol(s, s, s, marks);
        const chart::BolMarks afresh = marks.bollinger;
        const QImage afresh_pane = painted(chart::paint_bol, marks);
        marks.bollinger = before;
        chart::compute_kept_bol(kept, s, s, marks);
        EXPECT_TRUE(kept.kept);
        EXPECT_TRUE(same_bits(marks.bollinger.bol_buf, afresh.bol_buf));
        EXPECT_EQ(marks.bollinger.boxes.size(), afresh.boxes.size());
        EXPECT_TRUE(same_segments(marks.bollinger.channel, afresh.channel));
        EXPECT_TRUE(painted(chart::paint_bol, marks) == afresh_pane);
        const bool changed = afresh_pane != last;
        last = afresh_pane;
        return changed;
    };
    EXPECT_TRUE(same_as_afresh("first"));
    EXPECT_FALSE(same_as_afresh("unchanged"));
    s.disp_series(s.last_bar, chart::col::close) += 3;
    EXPECT_TRUE(same_as_afresh("the newest bar's close"));
    s.disp_series(57, chart::col::volume) = 3000;  // a volume burst on the exit bar
    EXPECT_TRUE(same_as_afresh("a volume"));
    s.first_bar = 29;
    EXPECT_TRUE(same_as_afresh("scrolled"));
    write_bol("10", "255");
    EXPECT_TRUE(same_as_afresh("the period"));
    write_bol("10", "65535");
    EXPECT_TRUE(same_as_afresh("a colour"));
    s.pan2_on = -1;  // a strategy preset hides the exit marks
    EXPECT_TRUE(same_as_afresh("a strategy preset"));
    s.bol_mode_b = 0;
    EXPECT_TRUE(same_as_afresh("the boxes off"));
    s.bol_mode_a = 0;
    s.bol_mode_b = -1;
    EXPECT_TRUE(same_as_afresh("the channel off"));
    s.main_base -= 5;
    EXPECT_TRUE(same_as_afresh("the base"));
    w.P_main_m.move(0, 0, 10000, 4000);
    EXPECT_TRUE(same_as_afresh("the pane resized"));
}

// The window's kept overlays serve the overlay table: a drawing with the
// moving averages and the Bollinger overlay on keeps both.
TEST_F(KeptOverlays, TheTableKeepsBothInTheWindow) {
    chart::ChartState& s = set_bars(waves(200));
    s.first_bar = 100;
    s.bol_mode_a = -1;
    run_entry("draw_ma_lines");
    run_entry("draw_bol");
    EXPECT_TRUE(s.kept_overlays.get().ma_lines.kept);
    EXPECT_TRUE(s.kept_overlays.get().bollinger.kept);
    EXPECT_TRUE(failures.empty());
    const auto copy = std::make_unique<chart::ChartState>(s);  // a copy holds its own
    EXPECT_TRUE(copy->kept_overlays.get().ma_lines.kept);
    s.reset_window();
    EXPECT_FALSE(s.kept_overlays.get().ma_lines.kept);
}

}  // namespace
