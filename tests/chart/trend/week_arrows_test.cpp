// The bull/bear trend display on the main pane: a picture of bands, a
// consolidation box and a volume zone probed pixel by pixel, and the kept
// display held to the display worked afresh.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/overlay/kept_overlays.h"
#include "chart/render/overlay_hooks.h"
#include "chart/render/pane_paint.h"
#include "chart/shell/f_pan.h"
#include "chart/trend/week_arrows.h"
#include "common/stock.h"
#include "indicators/week_trend.h"
#include "chart/overlay/input_walk.h"
#include "ui/canvas.h"
#include "ui_support/harness.h"

namespace {

using chart::col::close;
using chart::col::date;
using chart::col::high;
using chart::col::low;
using chart::col::open;
using chart::col::volume;

class WeekArrows : public ui::test::WindowTest {
protected:
    WeekArrows() {
        chart::ChartState& s = chart::chart_state();
        s.bar_width = 1.25f;
        s.x_scale = 0.75f;
        s.right_blank = 0;
        s.period_mode = 1;
        s.cur_stk = "1101  台泥";
        s.last_bar_date = "A30103";
        chart::set_paint_failure_sink([this](const std::string& l) { failures.push_back(l); });
    }
    ~WeekArrows() override {
        chart::set_paint_failure_sink(nullptr);
        chart::chart_state() = chart::ChartState{};
        app::shell() = app::ShellState{};
    }

    // Day bars 1..count, five to a week: up to bar 100, then down; bars
    // 160..175 a tight range high above the rest (a consolidation whose
    // breakout falls away); bar 190 a tall bar on five times the volume.
    void set_bars(int count) {
        chart::ChartState& s = chart::chart_state();
        for (int b = 1; b <= count; ++b) {
            float c = b <= 100 ? 100 + 0.5f * b : 150 - 0.5f * (b - 100);
            if (c < 20) c = 20 + (b % 7);
            float h = c + 1, l = c - 1;
            if (b >= 160 && b <= 175) c = 300, h = 302, l = 298;
            float v = 1000;
            if (b == 190) h = c + 30, v = 5000;
            s.disp_series(b, date) = static_cast<float>(1130000 + b);
            s.disp_series(b, open) = c;
            s.disp_series(b, high) = h;
            s.disp_series(b, low) = l;
            s.disp_series(b, close) = c;
            s.disp_series(b, volume) = v;
        }
        s.last_bar = s.end_bar = count;
        // The weeks of the same bars, already read for this stock.
        int n = 0;
        for (int b = 5; b <= count; b += 5) {
            ++n;
            float hi = 0, lo = 1e9f;
            for (int d = b - 4; d <= b; ++d) {
                hi = std::max(hi, s.disp_series(d, high));
                lo = std::min(lo, s.disp_series(d, low));
            }
            s.trend_week_bars(n, date) = s.disp_series(b, date);
            s.trend_week_bars(n, open) = s.disp_series(b - 4, open);
            s.trend_week_bars(n, high) = hi;
            s.trend_week_bars(n, low) = lo;
            s.trend_week_bars(n, close) = s.disp_series(b, close);
        }
        s.trend_week_count = n;
        s.trend_week_key = chart::week_bars_key(common::stock_code_of(s.cur_stk), s.last_bar_date);
    }

    chart::f_pan w;
    std::vector<std::string> failures;
};

TEST_F(WeekArrows, BandsBoxAndZonePaintedHeadless) {
    set_bars(200);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 130;
    ui::Canvas& pane = w.P_main_m;
    pane.cls();
    chart::draw_week_arrows(w, chart::chart_state());
    ASSERT_TRUE(failures.empty());
    ASSERT_TRUE(ui::test::save_png(pane, QCoreApplication::applicationDirPath().toStdString() + "/main_trend.png"));
    const double W = pane.scale_width(), H = pane.scale_height();
    const chart::PaneGeometry geo = chart::pane_geometry(s, W);

    // Bands: each bar in its weekly segment's colour near the pane's bottom.
    const ind::WeekColumns weeks{{s.trend_week_bars.col(date), 41},  {s.trend_week_bars.col(open), 41},
                                 {s.trend_week_bars.col(high), 41},  {s.trend_week_bars.col(low), 41},
                                 {s.trend_week_bars.col(close), 41}, 40};
    const auto turns = ind::trend_turns(weeks);
    ASSERT_GE(turns.size(), 3u);
    std::vector<int> dirs_seen;
    int k = 0;
    for (int b = 130; b <= 200; ++b) {
        k = ind::trend_turn_of(turns, k, s.disp_series(b, date));
        const int dir = turns[static_cast<std::size_t>(k)].dir;
        const ui::Color want = dir == 1 ? ui::RGB(64, 0, 0) : dir == -1 ? ui::RGB(0, 48, 0) : ui::RGB(96, 96, 96);
        EXPECT_EQ(ui::test::pixel(pane, geo.x(b), H - 100), want) << b;
        if (std::find(dirs_seen.begin(), dirs_seen.end(), dir) == dirs_seen.end()) dirs_seen.push_back(dir);
    }
    EXPECT_GE(dirs_seen.size(), 2u);

    // The mapping of boxes and zones: the view's range widened by a tenth.
    const float top = 302, bottom = s.disp_series(200, low);
    const double span = 1.1 * (top - bottom), scale = H / span, base = (top + bottom) / 2.0 - span / 2;
    const auto y = [&](double v) { return H - (v - base) * scale; };
    // The consolidation of bars 160..175 in grey, the down arrow under way.
    EXPECT_EQ(ui::test::pixel(pane, geo.x(168), y(300)), ui::RGB(80, 80, 80));
    int yellow = 0;
    for (double x = geo.x(175) - 300; x < geo.x(175) + 300; x += 10)
        for (double dy = -400; dy < 200; dy += 10)
            yellow += ui::test::pixel(pane, x, y(302) + dy) == ui::RGB(255, 255, 0);
    EXPECT_GT(yellow, 0);
    // Bar 190's held high: a heavy zone from its high down to the highest
    // later high, to the pane's right part.
    const double later_high = s.disp_series(191, high);
    EXPECT_EQ(ui::test::pixel(pane, W - 300, y((s.disp_series(190, high) + later_high) / 2)), ui::RGB(0, 0, 96));
}

TEST_F(WeekArrows, WideViewsDrawNothing) {
    set_bars(1000);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 149;  // 852 bars
    ui::Canvas& pane = w.P_main_m;
    pane.cls();
    const ui::Color back = ui::test::pixel(pane, 5000, 120);
    chart::draw_week_arrows(w, chart::chart_state());
    EXPECT_EQ(ui::test::pixel(pane, 5000, 120), back);
    s.first_bar = 150;
    chart::draw_week_arrows(w, chart::chart_state());
    EXPECT_NE(ui::test::pixel(pane, 5000, 120), back);
    EXPECT_TRUE(failures.empty());
}

// The display drawn again from what it kept is the display worked afresh,
// after each kind of input changed; every step changes the picture, so an
// input left out of what is compared would show the picture before.
TEST_F(WeekArrows, KeptDisplayIsTheDisplayWorkedAfresh) {
    set_bars(200);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 130;
    ui::Canvas& pane = w.P_main_m;
    QImage last;
    const auto same_as_afresh = [&](const char* step) -> bool {
        SCOPED_TRACE(step);
        chart::KeptWeekSteps& kept = s.kept_overlays.get().week_arrows;
        const chart::KeptWeekSteps before = kept;
        kept = {};
        pane.cls();
        chart::draw_week_arrows(w, s);
        const QImage afresh = pane.backing_image().copy();
        kept = before;
        pane.cls();
        chart::draw_week_arrows(w, s);
        EXPECT_TRUE(kept.kept);
        EXPECT_TRUE(pane.backing_image() == afresh);
        const bool changed = afresh != last;
        last = afresh;
        return changed;
    };
    EXPECT_TRUE(same_as_afresh("first"));
    EXPECT_FALSE(same_as_afresh("unchanged"));
    s.disp_series(190, high) += 10;
    EXPECT_TRUE(same_as_afresh("a bar's high"));
    s.disp_series(192, volume) = 9000;  // a zone from its held high
    EXPECT_TRUE(same_as_afresh("a bar's volume"));
    for (int n = 30; n <= 40; ++n) {
        s.trend_week_bars(n, close) = static_cast<float>(400 + 10 * n);
        s.trend_week_bars(n, high) = static_cast<float>(401 + 10 * n);
    }
    EXPECT_TRUE(same_as_afresh("the weeks' closes"));
    s.first_bar = 131;
    EXPECT_TRUE(same_as_afresh("scrolled"));
    s.end_bar = 195;
    EXPECT_TRUE(same_as_afresh("another end bar"));
    s.bar_width = 1.5f;
    EXPECT_TRUE(same_as_afresh("the bar width"));
    pane.move(0, 0, 9000, 4000);
    EXPECT_TRUE(same_as_afresh("the pane resized"));
    EXPECT_TRUE(failures.empty());
}

// The display walked through every input it reads (overlay/input_walk.h):
// the pane, the view, each column of the shown bars and of the weeks (the
// weeks' opens change no trend of these weeks).
TEST_F(WeekArrows, TheKeptDisplayReadsWhatItsKeyHolds) {
    using overlay_test::change;
    set_bars(200);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 130;
    ui::Canvas& pane = w.P_main_m;
    pane.set_recording(true);
    const auto draw = [&] {
        pane.clear_records();
        chart::draw_week_arrows(w, s);
        return overlay_test::Records{pane.records()};
    };
    const auto resize = [&](double width, double height) {
        const double W = pane.scale_width(), H = pane.scale_height();
        pane.move(0, 0, width, height);
        return std::function<void()>([&pane, W, H] { pane.move(0, 0, W, H); });
    };
    const auto day = [&](int row, int column, float value) {
        return overlay_test::Step{"column " + std::to_string(column) + " of day " + std::to_string(row),
                                  [&, row, column, value] { return change(s.disp_series(row, column), value); }};
    };
    const auto week = [&](int row, int column, float value) {
        return overlay_test::Step{"column " + std::to_string(column) + " of week " + std::to_string(row),
                                  [&, row, column, value] { return change(s.trend_week_bars(row, column), value); }};
    };
    const std::vector<overlay_test::Step> steps{
        {"the pane's width", [&] { return resize(10000, pane.scale_height()); }},
        {"the pane's height", [&] { return resize(pane.scale_width(), 4000); }},
        {"the bar width", [&] { return change(s.bar_width, 1.5f); }},
        {"the body", [&] { return change(s.x_scale, 0.5f); }},
        {"the right blank", [&] { return change(s.right_blank, 3); }},
        {"the first bar", [&] { return change(s.first_bar, 131); }},
        {"the end bar", [&] { return change(s.end_bar, 195); }},
        {"the weeks' count", [&] { return change(s.trend_week_count, 30); }},
        day(156, date, 1130900),
        day(190, high, 240),
        day(176, low, 91),
        day(175, close, 320),
        day(192, volume, 9000),
        week(31, date, 1130001),
        week(30, high, 501),
        week(30, low, 10),
        week(30, close, 500),
    };
    overlay_test::walk_inputs(steps, draw);
    EXPECT_TRUE(failures.empty());
}

}  // namespace
