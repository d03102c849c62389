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
#include <tuple>
#include <string>
#include <vector>

#include "chart/ai_signals.h"
#include "chart/frame_marks.h"
#include "chart/overlay/divergence_setups.h"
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
        EXPECT_TRUE(same_segments(k.segments.get(), afresh.segments.get()));
        EXPECT_EQ(k.marks.size(), afresh.marks.size());
        for (std::size_t m = 0; m < std::min(k.marks.size(), afresh.marks.size()); ++m) {
            EXPECT_EQ(k.marks[m].colour, afresh.marks[m].colour);
            EXPECT_EQ(k.marks[m].at, afresh.marks[m].at);
        }
        EXPECT_EQ(k.marks_done, afresh.marks_done);
        EXPECT_TRUE(painted(chart::paint_ma_lines, marks) == afresh_pane);
        const bool changed = !same_bits(afresh.ma_buf, last.ma_buf) ||
                             !same_segments(afresh.segments.get(), last.segments.get()) ||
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
    s.disp_series(360, chart::col::low) -= 4;  // in the seed windows of the exponential line's bars 380..391
    EXPECT_TRUE(same_as_afresh("a low in the exponential line's seed window"));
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
    // A low alone, read only by the seed windows of bars 270 and later.
    s.disp_series(250, chart::col::low) -= 2;
    check("a low in a seed window", 100, 300);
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

// What strategy 3's overlay left: the pane, its records and what it wrote.
struct SetupsDrawn {
    QImage pane;
    std::vector<ui::DrawRecord> records;
    chart::strategy_marks::SigRows rows;
    std::array<int, 101> light;
    std::array<float, 11> long_exits, short_exits;
    int long_count, short_count, trd;
    float in_prc, out_prc;
};

bool same_records(const std::vector<ui::DrawRecord>& x, const std::vector<ui::DrawRecord>& y) {
    if (x.size() != y.size()) return false;
    for (std::size_t k = 0; k < x.size(); ++k) {
        const ui::DrawRecord &a = x[k], &b = y[k];
        if (!(a.op == b.op && same_bits(a.x1, b.x1) && same_bits(a.y1, b.y1) && same_bits(a.x2, b.x2) &&
              same_bits(a.y2, b.y2) && a.color == b.color && a.text == b.text))
            return false;
    }
    return true;
}

class KeptSetups : public KeptOverlays {
protected:
    KeptSetups() { w.P_main_m.set_recording(true); }

    // Draws strategy 3's overlay from `codes` and `rows` with a clean exit
    // list and hand-over.
    SetupsDrawn draw() {
        chart::ChartState& s = chart::chart_state();
        chart::FrameMarks& marks = w.frame_marks;
        marks.bar_div_code = codes;
        marks.sig_rows = rows;
        s.long_exits = s.short_exits = {};
        s.long_exit_count = s.short_exit_count = s.ai_trd = 0;
        chart::ai_signals() = chart::AiSignalValues{};
        w.P_main_m.set_back_color(0);
        w.P_main_m.set_fore_color(0);
        w.P_main_m.clear_records();
        float scale = s.main_scale, base = s.main_base;
        chart::draw_divergence_setups(w, s, s, s, s, s, marks, scale, base);
        return SetupsDrawn{w.P_main_m.backing_image().copy(),
                           w.P_main_m.records(),
                           marks.sig_rows,
                           s.flow_level_hist,
                           s.long_exits,
                           s.short_exits,
                           s.long_exit_count,
                           s.short_exit_count,
                           s.ai_trd,
                           chart::ai_signals().ai_in_prc,
                           chart::ai_signals().ai_out_prc};
    }

    // Draws afresh and then from what was kept before; both must be the
    // same. True when the picture differs from the step before.
    bool same_as_afresh(const char* step) {
        SCOPED_TRACE(step);
        chart::KeptSetupMarks& kept = chart::chart_state().kept_overlays.get().setups;
        const chart::KeptSetupMarks before = kept;
        kept = {};
        const SetupsDrawn afresh = draw();
        kept = before;
        const SetupsDrawn again = draw();
        EXPECT_TRUE(kept.kept);
        EXPECT_TRUE(again.pane == afresh.pane);
        EXPECT_TRUE(same_records(again.records, afresh.records));
        EXPECT_TRUE(same_bits(again.rows, afresh.rows));
        EXPECT_EQ(again.light, afresh.light);
        EXPECT_EQ(again.long_exits, afresh.long_exits);
        EXPECT_EQ(again.short_exits, afresh.short_exits);
        EXPECT_EQ(std::tie(again.long_count, again.short_count, again.trd),
                  std::tie(afresh.long_count, afresh.short_count, afresh.trd));
        EXPECT_EQ(std::tie(again.in_prc, again.out_prc), std::tie(afresh.in_prc, afresh.out_prc));
        const bool changed = !same_records(afresh.records, last);
        last = afresh.records;
        return changed;
    }
    int worked_from() { return chart::chart_state().kept_overlays.get().setups.worked_from; }

    std::vector<int> codes = std::vector<int>(w.frame_marks.bar_div_code.size(), 0);
    chart::strategy_marks::SigRows rows{};
    std::vector<ui::DrawRecord> last;
};

// Strategy 3's steps done again are the steps worked afresh: the same
// pixels, records, work rows, traffic-light levels, exit prices and
// hand-over, after each kind of input changed. A change near the right edge
// works the bars from three before it only.
TEST_F(KeptSetups, KeptSetupStepsAreTheStepsWorkedAfresh) {
    chart::ChartState& s = set_bars(overlay_test::setup_dip());
    s.end_bar = 41;
    s.pan3_mode = -1;
    s.cur_stk = "2330  台積電";
    s.today_range = {100, 105};
    codes[20] = 3, codes[24] = 30, codes[28] = 2, codes[30] = 3, codes[32] = 12, codes[39] = 3, codes[41] = 3;

    EXPECT_TRUE(same_as_afresh("first"));
    EXPECT_FALSE(same_as_afresh("unchanged"));
    EXPECT_GT(worked_from(), 41);
    EXPECT_EQ(s.long_exit_count, 1);
    EXPECT_EQ(s.ai_trd, 0);  // the signal is not on the bar before the edge
    s.end_bar = 40;
    EXPECT_TRUE(same_as_afresh("the right edge one bar back (the signal handed over)"));
    EXPECT_EQ(s.ai_trd, 1);
    s.disp_series(39, chart::col::low) = 97;
    EXPECT_TRUE(same_as_afresh("a bar's low"));
    EXPECT_EQ(worked_from(), 36);
    s.pan3_mode = 0;
    EXPECT_TRUE(same_as_afresh("the display mode"));
    codes[34] = 30;
    EXPECT_TRUE(same_as_afresh("a divergence code"));
    EXPECT_EQ(worked_from(), 34);
    s.flow_level_hist[11] = 3;  // bar 30's traffic light passes its fall
    EXPECT_TRUE(same_as_afresh("a traffic-light level"));
    EXPECT_EQ(worked_from(), 30);
    s.disp_series(33, chart::col::high) = 103;  // over bar 32's high: the pending mark of bar 30 changes
    same_as_afresh("a high three bars on");
    EXPECT_EQ(worked_from(), 30);
    w.P_main_m.move(0, 0, 10000, 4000);
    EXPECT_TRUE(same_as_afresh("the pane resized"));
    s.period_mode = 2;  // a weekly chart circles a signal from the work rows it meets
    same_as_afresh("weekly");
    // Rows the run does not write stay as they came.
    rows[5].val1 = 7;
    same_as_afresh("other work rows");
    EXPECT_EQ(w.frame_marks.sig_rows[5].val1, 7);
}

// Many bars with many codes, changed at random rows, codes and levels: the
// steps kept and those worked from the first changed bar on are always the
// steps worked afresh.
TEST_F(KeptSetups, RandomChangesWorkFromTheFirstChangedBar) {
    chart::ChartState& s = set_bars(waves(260));
    s.first_bar = 80;
    s.end_bar = 250;
    s.cur_stk = "2330  台積電";
    s.today_range = {90, 110};
    unsigned seed = 7;
    const auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % n);
    };
    constexpr std::array kCodes{2, 3, 4, 12, 20, 30, 40};
    for (int i = 77; i <= 250; ++i)
        if (next(3) == 0) codes[static_cast<std::size_t>(i)] = kCodes[static_cast<std::size_t>(next(7))];
    for (int mode : {-1, 0}) {
        s.pan3_mode = mode;
        same_as_afresh("first");
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(round);
            const int bar = 200 + next(53);
            switch (next(3)) {
            case 0: s.disp_series(bar, chart::col::close) += static_cast<float>(next(5)) - 2; break;
            case 1:
                codes[static_cast<std::size_t>(std::min(bar, 250))] = kCodes[static_cast<std::size_t>(next(7))];
                break;
            default: s.flow_level_hist[static_cast<std::size_t>(1 + next(40))] = next(7) - 3; break;
            }
            same_as_afresh("changed");
        }
    }
    // No codes on the bars worked again: the work rows are those the bars
    // before them left.
    std::fill(codes.begin() + 200, codes.end(), 0);
    same_as_afresh("codes cleared");
    s.disp_series(240, chart::col::close) += 1;
    same_as_afresh("a bar without setups");
    EXPECT_EQ(worked_from(), 237);
    // Far from the right edge not every bar's rows are kept: the run starts
    // again after the newest rows kept before the change, still past the
    // first bar.
    for (int i = 100; i < 200; ++i)
        codes[static_cast<std::size_t>(i)] = next(2) == 0 ? kCodes[static_cast<std::size_t>(next(7))] : 0;
    same_as_afresh("codes far from the edge");
    for (const int bar : {120, 135, 150}) {
        SCOPED_TRACE(bar);
        s.disp_series(bar, chart::col::close) += 1;
        same_as_afresh("a close far from the edge");
        EXPECT_GT(worked_from(), 77);
        EXPECT_LE(worked_from(), bar - 3);
    }
}

}  // namespace
