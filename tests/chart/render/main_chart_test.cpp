// The main-chart drawer: candlesticks and their colours, shadows, the fixed
// order of the later parts' overlays, drawings asked for during a drawing,
// missing colour files, a full mark list, the bar loop's judgements kept
// from the drawing before, and a picture of the window.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/frame_marks.h"
#include "chart/render/main_chart.h"
#include "chart/render/pane_paint.h"
#include "chart/render/panes.h"
#include "chart/render/view.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/pane_layout.h"
#include "chart/windows.h"
#include "common/dates.h"
#include "common/stock_list.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui/canvas.h"
#include "ui_support/harness.h"

namespace {

using namespace chart::col;

constexpr ui::Color kRiseBody = ui::RGB(200, 0, 0);
constexpr ui::Color kRiseLine = ui::RGB(255, 128, 128);
constexpr ui::Color kFallBody = ui::RGB(0, 200, 0);
constexpr ui::Color kFallLine = ui::RGB(128, 255, 128);
constexpr ui::Color kShadow = ui::RGB(64, 64, 64);

struct Bar {
    float o, h, l, c;
};

void set_desk(chart::ChartState& s) {
    s.desk_setup[15] = "無";
    s.desk_setup[21] = std::to_string(kRiseBody);
    s.desk_setup[23] = std::to_string(kRiseLine);
    s.desk_setup[24] = std::to_string(kFallBody);
    s.desk_setup[26] = std::to_string(kFallLine);
    s.desk_setup[29] = "1";
    s.desk_setup[30] = std::to_string(kShadow);
}

chart::ChartState& show(const std::vector<Bar>& bars) {
    chart::ChartState& s = chart::chart_state();
    s = chart::ChartState{};
    for (int i = 1; i <= static_cast<int>(bars.size()); ++i) {
        const Bar& b = bars[static_cast<std::size_t>(i - 1)];
        s.disp_series(i, date) = 1030101.0f + static_cast<float>(i);
        s.disp_series(i, open) = b.o;
        s.disp_series(i, high) = b.h;
        s.disp_series(i, low) = b.l;
        s.disp_series(i, chart::col::close) = b.c;
        s.disp_series(i, volume) = 1000;
        for (int c = date; c <= volume; ++c) s.day_series(i, c) = s.disp_series(i, c);
    }
    s.day_count = s.last_bar = s.end_bar = static_cast<int>(bars.size());
    s.period_mode = 1;
    s.bar_width = 1.25f;
    s.x_scale = 0.75f;
    s.right_blank = 0;
    s.rev_on = -1;
    set_desk(s);
    return s;
}

class MainChart : public ui::test::WindowTest {
protected:
    MainChart() {
        w.P_main_m.move(0, 0, 3000, 2000);
        w.P_mid.move(0, 2000, 3000, 200);
        w.P_main_m.set_recording(true);
    }
    ~MainChart() override {
        chart::set_main_chart_trace(nullptr);
        chart::chart_state() = chart::ChartState{};
    }
    std::vector<std::string> draw(double bw = 1.25) {
        std::vector<std::string> names;
        chart::set_main_chart_trace([&](const std::string& n) { names.push_back(n); });
        chart::draw_main_chart(w, chart::chart_state(), bw);
        chart::set_main_chart_trace(nullptr);
        return names;
    }
    int count_filled(ui::Color c) const {
        const auto& r = w.P_main_m.records();
        return static_cast<int>(std::count_if(r.begin(), r.end(), [&](const ui::DrawRecord& d) {
            return d.op == ui::DrawOp::filled_box && d.color == c;
        }));
    }
    chart::f_pan w;
};

TEST_F(MainChart, RisingFallingAndUnchangedCandles) {
    chart::ChartState& s = show({{10, 13, 9, 12}, {12, 12.5f, 9.5f, 10}, {11, 11.5f, 10.5f, 11}});
    draw();
    const chart::MainView v = chart::main_view(s, w.P_main_m.scale_width(), w.P_main_m.scale_height(), 1.25);
    ASSERT_EQ(v.body, 105);
    auto body_probe = [&](int i) {
        const double y = (v.y(s.disp_series(i, open)) + v.y(s.disp_series(i, chart::col::close))) / 2;
        return ui::test::pixel(w.P_main_m, v.x(i) + 20, y);
    };
    EXPECT_EQ(body_probe(1), kRiseBody);
    EXPECT_EQ(body_probe(2), kFallBody);
    // The unchanged bar is white, wick and body, whatever the desk says.
    EXPECT_EQ(ui::test::pixel(w.P_main_m, v.x(3) + 52, v.y(11.3)), ui::colors::white);
    // Wicks in the line colours, from the high to the low.
    EXPECT_EQ(ui::test::pixel(w.P_main_m, v.x(1) + 52, v.y(12.8)), kRiseLine);
    EXPECT_EQ(ui::test::pixel(w.P_main_m, v.x(2) + 52, v.y(9.7)), kFallLine);

    // The recorded body of the rising bar spans x(1) .. x(1) + P, open to close.
    const auto& rec = w.P_main_m.records();
    const auto body = std::find_if(rec.begin(), rec.end(), [&](const ui::DrawRecord& d) {
        return d.op == ui::DrawOp::filled_box && d.color == kRiseBody;
    });
    ASSERT_NE(body, rec.end());
    EXPECT_DOUBLE_EQ(body->x1, v.x(1));
    EXPECT_DOUBLE_EQ(body->x2, v.x(1) + 105);
    EXPECT_DOUBLE_EQ(body->y1, v.y(10));
    EXPECT_DOUBLE_EQ(body->y2, v.y(12));
    // Each candle: a shadow under it, then wick and body.
    EXPECT_EQ(count_filled(kShadow), 3);
    EXPECT_EQ(count_filled(ui::colors::white), 2);
    // Dates under the bars: the strip is drawn, the first bar stays 1.
    EXPECT_EQ(s.first_bar, 1);
    EXPECT_EQ(s.drawn_key, "13");
}

TEST_F(MainChart, ShadowsOnlyAboveAQuarterBarWidth) {
    struct Case {
        double bw;
        const char* item29;
        int shadows;
    };
    for (const Case c : {Case{0.25, "1", 0}, Case{0.26, "1", 3}, Case{1.25, "0", 0}, Case{1.25, "1", 3}}) {
        SCOPED_TRACE(c.bw);
        chart::ChartState& s = show({{10, 13, 9, 12}, {12, 12.5f, 9.5f, 10}, {11, 11.5f, 10.5f, 11}});
        s.desk_setup[29] = c.item29;
        w.P_main_m.clear_records();
        draw(c.bw);
        EXPECT_EQ(count_filled(kShadow), c.shadows);
    }
}

TEST_F(MainChart, TheFirstDrawingAfterLoadingDrawsNothing) {
    chart::ChartState& s = show({{10, 13, 9, 12}});
    s.skip_draw_once = -1;
    EXPECT_TRUE(draw().empty());
    EXPECT_EQ(s.skip_draw_once, 0);
    EXPECT_EQ(count_filled(kRiseBody), 0);
    EXPECT_EQ(draw().back(), "done");
}

TEST_F(MainChart, OverlaysRunInTheirFixedOrder) {
    chart::ChartState& s = show({{10, 13, 9, 12}, {12, 12.5f, 9.5f, 10}, {11, 11.5f, 10.5f, 11}});
    s.cur_stk = "000  加權指數";
    s.cut_stk = "000";
    for (int* flag : {&s.trd_on, &s.signal_on, &s.light_on, &s.qty_prc_on, &s.bali_on, &s.cci_bali_on, &s.pan3_on,
                      &s.pan4_on, &s.pan5_on, &s.ma_on, &s.bol_on, &s.sar_on, &s.pan6_on, &s.pan7_on, &s.put_on})
        *flag = -1;
    auto names = draw();
    std::erase(names, "test_put_signal");
    const std::vector<std::string> expect{"draw_week_arrows",
                                          "draw_inout_marks",
                                          "draw_cci_bali",
                                          "bar_loop",
                                          "draw_qty_prc",
                                          "draw_bali_marks",
                                          "draw_cci_bali",
                                          "draw_divergence_setups",
                                          "draw_consolidation_boxes",
                                          "draw_pan5",
                                          "draw_light",
                                          "calc_wr9_series",
                                          "draw_ma_lines",
                                          "draw_bol",
                                          "draw_sar",
                                          "draw_pan6",
                                          "draw_top_bottom_marks",
                                          "show_main_legend",
                                          "done"};
    EXPECT_EQ(names, expect);
    // The traffic light's average-price pass keeps the sub-mode flags.
    EXPECT_EQ(s.cci_mode_a, 0);
    EXPECT_EQ(s.cci_mode_b, 0);
    // With the average-price overlay alone, the volume-price overlay runs too.
    show({{10, 13, 9, 12}}).cci_bali_on = -1;
    names = draw();
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end() - 2),
              (std::vector<std::string>{"draw_qty_prc", "draw_cci_bali"}));
}

TEST_F(MainChart, ADrawingAskedForDuringADrawingRunsOnceAfterIt) {
    show({{10, 13, 9, 12}, {12, 12.5f, 9.5f, 10}});
    chart::chart_state().ma_on = -1;
    std::vector<std::string> names;
    int asked = 0;
    chart::set_main_chart_trace([&](const std::string& n) {
        names.push_back(n);
        if (n == "draw_ma_lines" && asked < 1) {
            ++asked;
            EXPECT_TRUE(chart::main_chart_drawing());
            double bw = 1.25;
            chart::draw_main_chart(w, chart::chart_state(), bw);  // a timer or click would ask like this
            chart::draw_main_chart(w, chart::chart_state(), bw);
        }
    });
    chart::P_main_m_Paint(w, chart::chart_state());
    chart::set_main_chart_trace(nullptr);
    // Not nested: the pane is painted again after the first drawing is done,
    // and the requests of one drawing make one more.
    std::vector<std::string> loops;
    for (const auto& n : names)
        if (n == "bar_loop" || n == "done") loops.push_back(n);
    EXPECT_EQ(loops, (std::vector<std::string>{"bar_loop", "done", "bar_loop", "done"}));
    EXPECT_FALSE(chart::main_chart_drawing());
}

TEST_F(MainChart, MissingColourFilesGiveDefaultsAndChipAlarmIsCreated) {
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder(false);
    chart::ChartState& s = show({{10, 13, 9, 12}, {12, 12.5f, 9.5f, 10}});
    s.signal_on = -1;
    w.frame_marks.inout_count = 30;
    for (int k = 0; k <= 30; ++k) w.frame_marks.inout_vals[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
    const auto names = draw();
    EXPECT_EQ(names.back(), "done");
    EXPECT_EQ(count_filled(kRiseBody), 1);
    std::ifstream alarm(folder.file("chip_alarm.inf"));
    std::string line;
    ASSERT_TRUE(std::getline(alarm, line));
    EXPECT_EQ(line.substr(0, 8), "16763647");
}

TEST_F(MainChart, AFullMarkListStopsTakingEntriesAndTheDrawingGoesOn) {
    // An index swinging 200 points every bar: each bar has three later bars
    // 120 points away, so the monitor signals would pass 850 entries.
    std::vector<Bar> bars;
    for (int i = 0; i < 400; ++i) {
        const float c = i % 2 ? 1200.0f : 1000.0f;
        bars.push_back({c, c + 10, c - 10, c});
    }
    chart::ChartState& s = show(bars);
    s.cur_stk = "000  加權指數";
    s.cut_stk = "000";
    s.light_on = -1;
    s.light_mode = -1;
    const auto names = draw(0.05);
    EXPECT_EQ(names.back(), "done");
    EXPECT_EQ(w.frame_marks.mon_marks.size(), 850u);
    EXPECT_EQ(s.first_bar, 1);
    // The traced lines are drawn: white bull lines, magenta bear lines.
    const auto& rec = w.P_main_m.records();
    auto lines = [&](ui::Color c) {
        return std::count_if(rec.begin(), rec.end(),
                             [&](const ui::DrawRecord& d) { return d.op == ui::DrawOp::line && d.color == c; });
    };
    EXPECT_GT(lines(ui::colors::white), 0);
    EXPECT_GT(lines(ui::colors::magenta), 0);
}

TEST_F(MainChart, ExRightsBandAndParkedLabels) {
    chart::ChartState& s = show({{10, 13, 9, 12}, {11, 12, 10, 11}, {11, 12.5f, 10.5f, 12}});
    s.disp_series(2, mark) = s.day_series(2, mark) = -1;
    s.disp_series(2, change) = s.day_series(2, change) = 1;
    s.rev_on = 0;
    s.desk_setup[16] = std::to_string(ui::colors::blue);
    w.L_kline[3].move(500, 700);
    draw();
    EXPECT_EQ(s.rev_bar, 2);
    EXPECT_EQ(w.frame_marks.rev_band_shown, -1);
    EXPECT_EQ(w.C_rev.back_color(), ui::RGB(255, 255, 100));
    EXPECT_EQ(count_filled(ui::colors::blue), 1);
    EXPECT_LT(w.L_kline[3].top(), 0);  // above the pane
    // Without the restoration no band, and the button is plain again.
    s.rev_on = -1;
    s.rev_hold = -1;
    w.P_main_m.clear_records();
    draw();
    EXPECT_EQ(count_filled(ui::colors::blue), 0);
    EXPECT_EQ(w.C_rev.back_color(), ui::colors::button_face);
}

// Repeated drawings of one view with the divergence overlays, strategy 3
// and the traffic light on, over a series whose view starts well inside it
// (the overlays work three bars left of the view as well).
class RepeatedDrawing : public ui::test::WindowTest {
protected:
    RepeatedDrawing() {
        chart::set_paint_failure_sink([this](const std::string& l) { failures.push_back(l); });
        folder.write_file("qty_prc.inf", "\"15\",16776960,16711808,65535,16711935\r\n");
        chart::chart_state() = chart::ChartState{};
    }
    ~RepeatedDrawing() override {
        chart::set_paint_failure_sink(nullptr);
        chart::chart_state() = chart::ChartState{};
    }

    // `bars` bars of a swinging series with uneven volumes (seed picks the
    // stock), the view at the newest bar.
    static void load(chart::ChartState& s, unsigned seed, int bars = 400) {
        double c = 50;
        for (int i = 1; i <= bars; ++i) {
            seed = seed * 1103515245u + 12345u;
            const double o = c;
            c = std::max(5.0, c + ((seed >> 16) % 1000 / 1000.0 - 0.5) * 2.4 + 1.5 * std::sin(i / 6.0));
            s.disp_series(i, date) = 1030000.0f + static_cast<float>(i);
            s.disp_series(i, open) = static_cast<float>(o);
            s.disp_series(i, high) = static_cast<float>(std::max(o, c) + (seed % 90) / 100.0);
            s.disp_series(i, low) = static_cast<float>(std::min(o, c) - (seed % 70) / 100.0);
            s.disp_series(i, chart::col::close) = static_cast<float>(c);
            s.disp_series(i, change) = static_cast<float>(c - o);
            s.disp_series(i, volume) = static_cast<float>(500 + (seed >> 8) % 9000);
            for (int k = date; k <= volume; ++k) s.day_series(i, k) = s.disp_series(i, k);
        }
        s.day_count = s.last_bar = s.end_bar = bars;
    }

    static chart::ChartState& fresh_state(unsigned seed, int bars = 400) {
        chart::ChartState& s = chart::chart_state();
        s = chart::ChartState{};
        load(s, seed, bars);
        s.period_mode = 1;
        s.bar_width = 0.5f;
        s.x_scale = 0.75f;
        s.rev_on = -1;
        set_desk(s);
        s.desk_setup[13] = s.desk_setup[14] = std::to_string(ui::colors::yellow);  // the high and low labels
        s.qty_prc_on = s.cci_bali_on = s.pan3_on = s.light_on = -1;
        s.cci_mode_a = s.cci_mode_b = s.cci_mode_c = -1;
        s.pan3_mode = -1;
        return s;
    }

    static void place(chart::f_pan& win) {
        win.P_main_m.move(0, 0, 3000, 5000);
        win.P_mid.move(0, 5000, 3000, 200);
    }

    struct Drawn {
        QImage pane;
        std::vector<int> div_code, mark_code, qp_down, qp_up, marks;
    };
    static Drawn draw(chart::f_pan& win) {
        chart::ChartState& s = chart::chart_state();
        win.P_main_m.cls();
        double bw = s.bar_width;
        chart::draw_main_chart(win, s, bw);
        const chart::FrameMarks& m = win.frame_marks;
        const auto list = [](const auto& a, int n) {
            return std::vector<int>(a.begin() + 1, a.begin() + 1 + std::clamp(n, 0, static_cast<int>(a.size()) - 1));
        };
        return {win.P_main_m.backing_image().copy(),
                m.bar_div_code,
                m.bar_mark_code,
                list(m.qp_down_bars, m.qp_down_count),
                list(m.qp_up_bars, m.qp_up_count),
                list(m.mark_list, m.mark_count)};
    }
    // The bars whose codes differ, "bar: a b".
    static std::vector<std::string> differing(const std::vector<int>& a, const std::vector<int>& b) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i])
                out.push_back(std::to_string(i) + ": " + std::to_string(a[i]) + " " + std::to_string(b[i]));
        return out;
    }
    static void expect_same(const Drawn& a, const Drawn& b) {
        EXPECT_TRUE(a.pane == b.pane);
        EXPECT_EQ(differing(a.div_code, b.div_code), std::vector<std::string>{});
        EXPECT_EQ(differing(a.mark_code, b.mark_code), std::vector<std::string>{});
        EXPECT_EQ(a.qp_down, b.qp_down);
        EXPECT_EQ(a.qp_up, b.qp_up);
        EXPECT_EQ(a.marks, b.marks);
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    std::vector<std::string> failures;
};

TEST_F(RepeatedDrawing, AnUnchangedViewDrawsTheSameEveryTime) {
    struct Case {
        const char* overlays;
        bool volume_price_alone;
        int drawings;
    };
    // Every overlay that works the view's left edge or reads its codes a few
    // times; the volume-price divergence alone for the hours of an online
    // chart's redraws, every 5 s.
    for (const Case c : {Case{"all", false, 10}, Case{"volume-price", true, 2000}}) {
        SCOPED_TRACE(c.overlays);
        chart::f_pan w;
        place(w);
        chart::ChartState& s = fresh_state(5);
        if (c.volume_price_alone) s.cci_bali_on = s.pan3_on = s.light_on = 0;
        const Drawn first = draw(w);
        ASSERT_GT(s.first_bar, 40);
        // The view's left edge is worked: a bar left of it has a code.
        int left_codes = 0;
        for (int i = s.first_bar - 3; i < s.first_bar; ++i) left_codes += first.div_code[static_cast<std::size_t>(i)];
        ASSERT_GT(left_codes, 0);
        for (int n = 2; n <= c.drawings; ++n) {
            const Drawn again = draw(w);
            SCOPED_TRACE(n);
            expect_same(first, again);
            if (HasFailure()) return;
        }
        EXPECT_EQ(failures, std::vector<std::string>{});
    }
}

TEST_F(RepeatedDrawing, ASecondStockDrawsAsInAFreshWindow) {
    std::optional<Drawn> alone;
    {
        chart::f_pan fresh;
        place(fresh);
        fresh_state(9);
        alone = draw(fresh);
    }
    chart::f_pan w;
    place(w);
    chart::ChartState& s = fresh_state(5);
    for (int n = 0; n < 3; ++n) draw(w);
    load(s, 9);  // the next stock, into the same window
    expect_same(*alone, draw(w));
    EXPECT_EQ(failures, std::vector<std::string>{});
}

// Every overlay of the main pane scrolled to a stock's oldest bars draws
// what the bars allow there: no painter fails, and the pane and the codes
// are those of a chart opened afresh at the same view, also after the
// newest quote was changed and changed back on the way.
TEST_F(RepeatedDrawing, EveryOverlayAtTheOldestBarsDrawsAsAChartOpenedThere) {
    // Seven averages, the longest far past the oldest bars, one exponential;
    // their deduction marks on.
    folder.write_file("ma.inf",
                      "\"y\"\r\n\"1\",\"5\",\"255\"\r\n\"1\",\"10\",\"65280\"\r\n\"1\",\"20\",\"16711680\"\r\n"
                      "\"1\",\"60\",\"65535\"\r\n\"1\",\"120\",\"16776960\"\r\n\"1\",\"240\",\"16711935\"\r\n"
                      "\"1\",\"30\",\"8421504\"\r\n0,0,0,0,0,0,1\r\n");
    folder.write_file("bol.inf", "\"20\",255,16711680,16776960,11,12,13\r\n");
    folder.write_file("sar.inf", "\"5\",\"0.02\",\"0.2\",255,77\r\n");
    const auto open_at = [](float width, int bars) -> chart::ChartState& {
        chart::ChartState& s = fresh_state(5, bars);
        s.ma_on = s.bol_on = s.sar_on = s.pan4_on = s.pan5_on = s.pan6_on = s.pan7_on = -1;
        s.bar_width = width;
        return s;
    };
    struct View {
        int bars;
        float width;
        int end_bar;
    };
    for (const View v : {View{1250, 0.11f, 160}, View{1250, 0.11f, 60}, View{1100, 2.0f, 30}, View{1100, 2.0f, 21}}) {
        SCOPED_TRACE(std::to_string(v.width) + " to bar " + std::to_string(v.end_bar));
        const int kBars = v.bars;
        failures.clear();
        chart::f_pan w;
        place(w);
        chart::ChartState& s = open_at(v.width, kBars);
        draw(w);
        // Back towards the oldest bars in long steps, the newest quote
        // changed and changed back on the way.
        const float newest = s.disp_series(kBars, chart::col::close);
        for (int end = kBars - 200; end > v.end_bar; end -= 200) {
            s.end_bar = end;
            draw(w);
        }
        s.end_bar = v.end_bar;
        draw(w);
        s.disp_series(kBars, chart::col::close) = newest * 1.05f;
        draw(w);
        s.disp_series(kBars, chart::col::close) = newest;
        const Drawn kept = draw(w);
        const int first_bar = s.first_bar;
        EXPECT_EQ(failures, std::vector<std::string>{});

        chart::f_pan fresh;
        place(fresh);
        chart::ChartState& t = open_at(v.width, kBars);
        t.end_bar = v.end_bar;
        const Drawn alone = draw(fresh);
        EXPECT_EQ(t.first_bar, first_bar);
        ASSERT_LT(first_bar, 31);  // within the bars strategy 7 and the longer averages read before the view
        expect_same(kept, alone);
        EXPECT_EQ(failures, std::vector<std::string>{});
    }
}

// The bar loop with the in/out-flow bands (small ones too, waiting for
// their confirmation) and the trend highlights, over a stock whose day rows
// hold its flows: a drawing that takes the candle and flow judgements kept
// from the drawing before draws and leaves what one working them afresh
// does, after each kind of change. Each step changes the drawing, so a key
// that left its input out would hand back the step before's and fail here.
class KeptBarLoop : public RepeatedDrawing {
protected:
    KeptBarLoop() {
        chart::ChartState& s = fresh_state(3);
        s.qty_prc_on = s.cci_bali_on = s.pan3_on = s.light_on = 0;
        s.signal_on = s.signal_mode = s.f8_mode = s.trd_on = -1;
        s.cur_stk = "2330  台積電";
        const std::vector<std::string> keys = test_support::weekday_keys({2015, 1, 5}, 400);
        std::vector<test_support::day_bar> rows;
        for (int i = 1; i <= 400; ++i) {
            const std::string& key = keys[static_cast<std::size_t>(i - 1)];
            s.disp_series(i, date) = static_cast<float>(*common::date_number_from_key(key));
            const auto v = [&](int c) { return static_cast<double>(s.disp_series(i, c)); };
            const double in = v(volume) * (0.5 + 0.45 * std::sin(i * 0.9));
            rows.push_back({key,
                            v(open),
                            v(high),
                            v(low),
                            v(chart::col::close),
                            v(volume),
                            v(change),
                            {{"in_qty", in}, {"out_qty", v(volume) - in}}});
        }
        folder.add_stock("2330", "台積電");
        folder.add_day_bars("2330", rows);
        auto user = folder.open(db::Database::user);
        s.stock_rows = chart::read_stock_rows(user, "2330");
        place(w);
        w.P_main_m.set_recording(true);
        // The newest strong band before the last bar waits for a next bar
        // that does not confirm it: one that stays just beyond its close.
        const Loop drawn = draw_loop();
        for (int i = 398; i > drawn.first_bar; --i) {
            const int tradable = drawn.flow_tradable[static_cast<std::size_t>(i)];
            if (tradable == 0) continue;
            const float c = s.disp_series(i, chart::col::close) * (tradable == 10 ? 1.004f : 0.996f);
            for (int k : {open, high, low, chart::col::close}) s.disp_series(i + 1, k) = c;
            break;
        }
    }

    struct Loop {
        QImage pane;
        std::vector<ui::DrawRecord> records;
        std::vector<int> flow_marks, flow_tradable, candle_flags, mon_marks;
        std::array<int, 101> levels{};
        int first_bar = 0;
    };
    Loop draw_loop() {
        chart::ChartState& s = chart::chart_state();
        w.P_main_m.cls();
        w.P_main_m.clear_records();
        double bw = s.bar_width;
        chart::draw_main_chart(w, s, bw);
        const chart::FrameMarks& m = w.frame_marks;
        const auto bars = [&](const auto& a) { return std::vector<int>(a.begin(), a.begin() + 401); };
        return {w.P_main_m.backing_image().copy(),
                w.P_main_m.records(),
                bars(m.flow_marks),
                bars(m.flow_tradable),
                bars(m.candle_flags),
                m.mon_marks,
                s.flow_level_hist,
                s.first_bar};
    }
    static bool same_records(const std::vector<ui::DrawRecord>& a, const std::vector<ui::DrawRecord>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
                   return x.op == y.op && x.x1 == y.x1 && x.y1 == y.y1 && x.x2 == y.x2 && x.y2 == y.y2 &&
                          x.color == y.color && x.mode == y.mode && x.text == y.text;
               });
    }
    static bool same_loop(const Loop& a, const Loop& b) {
        return a.pane == b.pane && same_records(a.records, b.records) && a.flow_marks == b.flow_marks &&
               a.flow_tradable == b.flow_tradable && a.candle_flags == b.candle_flags && a.mon_marks == b.mon_marks &&
               a.levels == b.levels && a.first_bar == b.first_bar;
    }
    // Draws afresh and then with what was kept before; true when the
    // drawing differs from the step before's.
    bool same_as_afresh(const char* step) {
        SCOPED_TRACE(step);
        chart::KeptBarSignals& kept = chart::chart_state().kept_bar_signals;
        const chart::KeptBarSignals before = kept;
        kept = {};
        draw_loop();  // the drawing fixes the first bar the next one starts from
        kept = {};
        const Loop fresh = draw_loop();
        kept = before;
        const Loop again = draw_loop();
        EXPECT_TRUE(kept.keyed);
        EXPECT_TRUE(again.pane == fresh.pane);
        EXPECT_TRUE(same_records(again.records, fresh.records));
        EXPECT_EQ(again.flow_marks, fresh.flow_marks);
        EXPECT_EQ(again.flow_tradable, fresh.flow_tradable);
        EXPECT_EQ(again.candle_flags, fresh.candle_flags);
        EXPECT_EQ(again.mon_marks, fresh.mon_marks);
        EXPECT_EQ(again.levels, fresh.levels);
        EXPECT_EQ(failures, std::vector<std::string>{});
        const bool changed = !same_loop(fresh, last);
        last = fresh;
        return changed;
    }

    chart::f_pan w;
    Loop last;
};

TEST_F(KeptBarLoop, KeptJudgementsDrawAsJudgementsWorkedAfresh) {
    chart::ChartState& s = chart::chart_state();
    EXPECT_TRUE(same_as_afresh("first"));
    int bands = 0, highlights = 0;
    for (const ui::DrawRecord& r : last.records) {
        bands += r.op == ui::DrawOp::filled_box && r.y2 == w.P_main_m.scale_height();
        highlights += r.op == ui::DrawOp::filled_box && r.color == ui::colors::magenta;
    }
    ASSERT_GT(bands, 5);
    ASSERT_GT(highlights, 3);
    EXPECT_FALSE(same_as_afresh("unchanged"));
    s.disp_series(400, chart::col::close) *= 1.03f;
    s.disp_series(400, high) = std::max(s.disp_series(400, high), s.disp_series(400, chart::col::close));
    EXPECT_TRUE(same_as_afresh("the newest bar's quote"));
    s.disp_series(390, volume) *= 8;
    EXPECT_TRUE(same_as_afresh("a middle bar's volume"));
    for (int i = 390; i > last.first_bar; --i) {
        if (last.flow_marks[static_cast<std::size_t>(i)] == 0) continue;
        s.stock_rows.rows[static_cast<std::size_t>(i - 1)].inout[3] = 0;  // no flow on the day of a band
        s.stock_rows.rows[static_cast<std::size_t>(i - 1)].inout[4] = 0;
        break;
    }
    EXPECT_TRUE(same_as_afresh("a day's flow"));
    s.end_bar = 399;
    EXPECT_TRUE(same_as_afresh("the view one bar back"));
    s.end_bar = 400;
    EXPECT_TRUE(same_as_afresh("and forth"));
    s.bar_width = 0.4f;
    EXPECT_TRUE(same_as_afresh("zoomed out"));
    s.signal_mode = 0;
    EXPECT_TRUE(same_as_afresh("no small bands"));
    s.f8_mode = 0;
    EXPECT_TRUE(same_as_afresh("no confirmation"));
}

// A picture of the chart window on a sample-like stock, written beside the
// test program for a person to look at.
TEST(MainChartPicture, ChartWindowOnASampleLikeStock) {
    chart::register_windows();
    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
    app::shell() = app::ShellState{};
    common::stock_list() = common::StockList{};
    chart::chart_state() = chart::ChartState{};
    platform.clock.set(2014, 7, 1, 10, 0, 0);
    std::vector<test_support::day_bar> rows;
    double c = 50;
    unsigned seed = 7;
    for (int k = 0; k < 160; ++k) {
        seed = seed * 1103515245u + 12345u;
        const double move = ((seed >> 16) % 1000 / 1000.0 - 0.48) * 2.2;
        const double o = c;
        c = std::max(5.0, c + move);
        const double h = std::max(o, c) + ((seed >> 8) % 100) / 120.0;
        const double l = std::min(o, c) - ((seed >> 4) % 100) / 120.0;
        char key[8];
        std::snprintf(key, sizeof key, "A3%02d%02d", 1 + k / 27, 1 + k % 27);
        rows.push_back({key, o, h, l, c, 1000.0 + (seed % 3000), c - o});
    }
    folder.add_stock("1101", "台泥");
    folder.add_day_bars("1101", rows);
    common::stock_list().stk_list[0] = "1101  台泥";
    app::shell().frame_w = 22000;
    app::shell().side_panel_w = 6900;
    app::shell().grid_area_h = 7000;
    app::shell().pan_area_h = 8000;

    auto& w = static_cast<chart::f_pan&>(ui::show_form("f_pan"));
    w.Timer1.set_enabled(false);
    chart::ChartState& s = chart::chart_state();
    // Shown, the window's first repaint of the main pane uses up the
    // first-drawing flag and draws nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(s.skip_draw_once, 0);
    EXPECT_EQ(s.drawn_key, "");
    s.tec_pane_count = 2;
    set_desk(s);
    s.desk_setup[15] = "點線";
    s.desk_setup[16] = std::to_string(ui::RGB(90, 90, 90));
    s.desk_setup[13] = s.desk_setup[14] = std::to_string(ui::colors::yellow);
    for (int item : {2, 6, 17, 19, 31, 33}) s.desk_setup[item] = "1";  // plain black backgrounds
    for (int item : {3, 7, 18, 20, 32, 34}) s.desk_setup[item] = "0";
    // The poller's first tick serves the start-up's "chg_wall": backgrounds,
    // every pane, the view at the newest bar.
    w.Timer1.tick();
    EXPECT_EQ(app::shell().pan_command, "");
    EXPECT_EQ(s.drawn_key.substr(0, 4), "1101");
    EXPECT_GT(s.first_bar, 1);
    EXPECT_EQ(s.end_bar, 160);
    EXPECT_EQ(ui::test::pixel(w.P_d1_m, 500, 400), ui::colors::black);

    const std::string path = (QCoreApplication::applicationDirPath() + "/chart_main_window.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(w, path));
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
    w.unload();
    chart::chart_state() = chart::ChartState{};
    app::shell() = app::ShellState{};
    common::stock_list() = common::StockList{};
}

}  // namespace
