// The main pane's SAR line and the MFI, MAO and turning-point sub-panes over
// a small bar series: what they leave in sar_buf and tec_buf, their failures,
// and pictures probed pixel by pixel.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/osc/osc_panes.h"
#include "chart/osc/pane_fixture.h"
#include "chart/osc/sar_overlay.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/osc/tec_pane.h"
#include "chart/overlay/overlay_table.h"
#include "chart/render/overlay_hooks.h"
#include "chart/render/pane_paint.h"
#include "chart/shell/f_pan.h"
#include "indicators/mao.h"
#include "indicators/mfi.h"
#include "indicators/sar.h"
#include "indicators/turn_states.h"
#include "support/data_folder.h"
#include "ui/canvas.h"
#include "ui_support/harness.h"

namespace {

using chart::tec_cell;

constexpr ui::Color kRef = ui::RGB(100, 100, 100);
constexpr ui::Color kSar = ui::RGB(255, 0, 255);

// The SAR as the overlay table runs it on the main pane, with this scale and
// base.
void run_sar(chart::f_pan& w, float scale, float base) {
    chart::ChartState& s = chart::chart_state();
    s.main_scale = scale;
    s.main_base = base;
    double bw = s.bar_width;
    chart::OverlayArgs args{s.main_scale, s.main_base, bw, w.frame_marks};
    chart::run_overlay(*chart::find_overlay("draw_sar"), w, s, args);
}
constexpr ui::Color kMfi = ui::RGB(0, 255, 255);
constexpr ui::Color kBull = ui::RGB(255, 128, 0), kBear = ui::RGB(0, 128, 255);

class OverlayPanes : public ui::test::WindowTest {
protected:
    OverlayPanes() {
        chart::register_sub_pane_engines();
        chart::ChartState& s = chart::chart_state();
        pane_test::set_view_and_desk(s, kRef);
        s.desk_setup[11] = "1Arial";
        folder.write_file("sar.inf", "\"5\",\"0.02\",\"0.2\"," + std::to_string(kSar) + ",77\r\n");
        folder.write_file("mfi1.inf", "\"1\",\"14\"," + std::to_string(kMfi) + ",5\r\n");
        folder.write_file("mfi2.inf", "\"2\",\"10\"," + std::to_string(kMfi) + ",6\r\n");
        folder.write_file("mfi3.inf", "\"1\",\"5\",1,7\r\n");
        folder.write_file("maba21.inf", "\"5\",\"10\",\"10\",\"20\",\"20\",\"30\"\r\n");
        folder.write_file("maba22.inf", "\"3\",\"6\",\"6\",\"12\"\r\n");
        folder.write_file("maba23.inf", "\"5\",\"10\",\"10\",\"20\",\"20\",\"30\"\r\n");
        chart::set_paint_failure_sink([this](const std::string& l) { failures.push_back(l); });
    }
    ~OverlayPanes() override {
        chart::set_paint_failure_sink(nullptr);
        chart::chart_state() = chart::ChartState{};
        app::shell() = app::ShellState{};
    }

    // `count` bars from bar 1: a rise and fall around 50 with ranges.
    void set_bars(int count, bool flat = false) { pane_test::set_wave_bars(chart::chart_state(), count, flat); }

    void show(std::vector<int> list) {
        chart::ChartState& s = chart::chart_state();
        s.tec_count = static_cast<int>(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) s.tec_list_no[i + 1] = list[i];
        w.VScroll1.set_max(50);
        w.VScroll1.set_value(1);
    }

    void draw_panes(int count) {
        for (int p = 1; p <= count; ++p) chart::sub_pane(w, chart::chart_state(), chart::chart_state(), p)->mid->cls();
        for (int p = 1; p <= count; ++p) chart::draw_tec_pane(w, chart::chart_state(), p);
    }

    static std::string out_dir() { return QCoreApplication::applicationDirPath().toStdString(); }

    test_support::DataFolder folder{false};
    chart::f_pan w;
    std::vector<std::string> failures;
};

// ---- SAR

TEST_F(OverlayPanes, SarFillsItsBufferAndDrawsItsLineOnTheMainPane) {
    set_bars(200);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 130;
    w.P_main_m.cls();
    const double H = w.P_main_m.scale_height();
    float scale = static_cast<float>((H - 40) / 40), base = 30;
    run_sar(w, scale, base);
    ASSERT_TRUE(failures.empty());
    ASSERT_TRUE(ui::test::save_png(w.P_main_m, out_dir() + "/main_sar.png"));

    // Start bar 30 (100 bars before the view); pair p is bar 29 + p.
    const ind::SarSeries ref = ind::sar(chart::disp_columns(s), 30, 200, ind::SarParams{5, 0.02f, 0.2f});
    ASSERT_EQ(ref.size(), 172);
    for (int i = 0; i < ref.size(); ++i) {
        EXPECT_EQ(chart::sar_cell(w.frame_marks.sar, i + 1, 0), ref.stops[static_cast<std::size_t>(i)].sell) << i;
        EXPECT_EQ(chart::sar_cell(w.frame_marks.sar, i + 1, 1), ref.stops[static_cast<std::size_t>(i)].buy) << i;
    }
    EXPECT_EQ(chart::sar_cell(w.frame_marks.sar, 1699, 1), 77);
    EXPECT_EQ(chart::sar_cell(w.frame_marks.sar, 1700, 0), 171);
    EXPECT_EQ(chart::sar_cell(w.frame_marks.sar, 1700, 1), 5);

    // The line ends at each shown bar's stop unless the run reversed there.
    const chart::PaneGeometry geo = chart::pane_geometry(s, w.P_main_m.scale_width());
    int probed = 0;
    for (int b = 140; b <= 200; ++b) {
        const float sell = chart::sar_cell(w.frame_marks.sar, b - 29, 0),
                    buy = chart::sar_cell(w.frame_marks.sar, b - 29, 1);
        if (sell > 0 && buy > 0) continue;
        const float v = sell > 0 ? sell : buy;
        EXPECT_EQ(ui::test::pixel(w.P_main_m, geo.x(b), H - 20 - (v - base) * scale), kSar) << b;
        ++probed;
    }
    EXPECT_GT(probed, 40);
}

TEST_F(OverlayPanes, SarKeepsItsBufferWhenItCannotDraw) {
    set_bars(200);
    chart::ChartState& s = chart::chart_state();
    float scale = 1, base = 0;
    const auto untouched = [&](const char* what) {
        w.frame_marks.sar.sar_buf.fill(-1);
        run_sar(w, scale, base);
        EXPECT_EQ(chart::sar_cell(w.frame_marks.sar, 1, 0), -1) << what;
        EXPECT_EQ(chart::sar_cell(w.frame_marks.sar, 1700, 0), -1) << what;
    };
    s.first_bar = s.end_bar = 200;
    untouched("one bar in view");
    s.first_bar = 130;
    for (const char* bad : {"\"0\",\"0.02\",\"0.2\",1,2", "\"5\",\"0\",\"0.2\",1,2", "\"5\",\"0.02\",\"-1\",1,2"}) {
        folder.write_file("sar.inf", std::string(bad) + "\r\n");
        untouched(bad);
    }
    EXPECT_TRUE(failures.empty());
    // A history shorter than the window.
    folder.write_file("sar.inf", "\"5\",\"0.02\",\"0.2\",1,2\r\n");
    set_bars(3);
    s.first_bar = 1;
    untouched("three bars");
    // A missing file is reported and the drawer goes on.
    std::filesystem::remove(folder.file("sar.inf"));
    set_bars(200);
    s.first_bar = 130;
    untouched("no sar.inf");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("draw_sar"), std::string::npos);
}

TEST_F(OverlayPanes, SarStartsAtBarNNearTheStartOfTheSeries) {
    set_bars(60);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 1;
    float scale = 1, base = 0;
    run_sar(w, scale, base);
    EXPECT_EQ(chart::sar_cell(w.frame_marks.sar, 1700, 0), 56);  // end_bar 60 is pair 56 of start bar 5
    EXPECT_EQ(chart::sar_start_bar(900, 2600, 5), 904);          // end_bar's next bar keeps a pair
}

// ---- the new sub-panes

TEST_F(OverlayPanes, DispatchCountsThreeLinesAndWritesEachKind) {
    set_bars(200);
    chart::chart_state().first_bar = 120;
    const int tecs[] = {28, 29, 30, 31, 32, 33, 34};
    const int kinds[] = {38, 38, 38, 39, 40, 41, 42};
    show(std::vector<int>(std::begin(tecs), std::end(tecs)));
    for (std::size_t i = 0; i < std::size(tecs); ++i) {
        SCOPED_TRACE(tecs[i]);
        chart::chart_state().tec_buf.fill(-1);
        w.VScroll1.set_value(static_cast<int>(i) + 1);
        chart::draw_tec_pane(w, chart::chart_state(), 1);
        EXPECT_EQ(chart::chart_state().pane_tec[1], 3);
        EXPECT_EQ(tec_cell(chart::chart_state(), chart::kTecKindRow, 0), kinds[i]);
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(OverlayPanes, MfiRowsOfBothKinds) {
    set_bars(200);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 130;
    show({chart::tec::mfi, chart::tec::mfi2});
    draw_panes(2);
    ASSERT_TRUE(failures.empty());
    const ind::BarColumns cols = chart::disp_columns(s);
    // The index from the bar before the view, on the fixed band.
    const ind::MfiSeries i = ind::mfi(cols, 129, 200, {.n = 14});
    ASSERT_EQ(tec_cell(s, 850, 0), 72);
    for (int r = 1; r <= 72; ++r) EXPECT_EQ(tec_cell(s, r, 0), i.mfi[static_cast<std::size_t>(r - 1)]) << r;
    EXPECT_EQ(tec_cell(s, 851, 0), 14);
    EXPECT_EQ(tec_cell(s, 852, 0), 5);
    EXPECT_EQ(s.pane_base[1], -5);
    // The ratio from row 0 = 0 on the range of its values.
    const ind::MfiSeries q = ind::mfi(cols, 129, 200, {.n = 10, .kind = ind::MfiKind::ratio});
    EXPECT_EQ(tec_cell(s, 0, 3), 0);
    EXPECT_EQ(tec_cell(s, 72, 3), q.mfi.back());
    const float lo = *std::min_element(q.mfi.begin(), q.mfi.end());
    EXPECT_LT(s.pane_base[2], lo);

    // Near the start: rows from bar n, which is 0.
    s.first_bar = 10;
    draw_panes(1);
    EXPECT_EQ(tec_cell(s, 850, 0), 187);
    EXPECT_EQ(tec_cell(s, 1, 0), 0);
    // The widest view stays within 849 rows; a wider one draws nothing.
    set_bars(1000);
    s.first_bar = 150;
    draw_panes(1);
    EXPECT_EQ(tec_cell(s, 850, 0), 849);
    s.first_bar = 149;
    tec_cell(s, 850, 0) = -1;
    draw_panes(1);
    EXPECT_EQ(tec_cell(s, 850, 0), -1);
}

TEST_F(OverlayPanes, MaoPeriodsFlatClosesAndShortFiles) {
    set_bars(200);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 130;
    show({chart::tec::mao2, chart::tec::mao});
    draw_panes(1);
    ASSERT_TRUE(failures.empty());
    // A file of four periods: the third line takes 20 and 30.
    const float want[] = {3, 6, 6, 12, 20, 30};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(tec_cell(s, 851 + k, 0), want[k]);
    // From L = 30 bars before the view.
    EXPECT_EQ(tec_cell(s, 850, 0), 101);
    const ind::MaoSeries m = ind::mao(chart::disp_columns(s), 100, 200, {{3, 6, 6, 12, 20, 30}});
    for (int k = 0; k < 3; ++k) EXPECT_EQ(tec_cell(s, 101, k), m.line[static_cast<std::size_t>(k)].back());
    EXPECT_EQ(tec_cell(s, 0, 2), m.line[2][0]);  // each line starts from its own first value

    // A flat close still gets a scale, and its lines are drawn at zero (the
    // third, green, last).
    set_bars(200, true);
    draw_panes(1);
    EXPECT_TRUE(std::isfinite(s.pane_scale[1]) && s.pane_scale[1] > 0);
    const chart::SubPane pane = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 1);
    const chart::ValueScale v{pane.H, s.pane_scale[1], s.pane_base[1]};
    EXPECT_EQ(ui::test::pixel(w.P_d1_m, 300, v.y(0)), ui::RGB(0, 128, 0));

    // Five values: a damaged file draws nothing.
    folder.write_file("maba22.inf", "\"3\",\"6\",\"6\",\"12\",\"20\"\r\n");
    draw_panes(1);
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(OverlayPanes, TurnPaneLinesAndTheirRows) {
    set_bars(200);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 130;
    s.tec_buf.fill(1);  // an earlier pane's rows: no state is taken from them
    show({chart::tec::turn});
    draw_panes(1);
    ASSERT_TRUE(failures.empty());
    const ind::BarColumns cols = chart::disp_columns(s);
    const ind::TurnSeries lines[] = {ind::turn_short_line(cols, 93, 200), ind::turn_medium_line(cols, 120, 200),
                                     ind::turn_long_line(cols, 99, 200)};
    const int counts[] = {108, 81, 83};
    for (int k = 0; k < 3; ++k) {
        const ind::TurnSeries& l = lines[k];
        ASSERT_EQ(tec_cell(s, 850, k), counts[k]) << k;
        ASSERT_EQ(l.size(), counts[k]);
        for (int r = 1; r <= counts[k]; ++r)
            EXPECT_EQ(tec_cell(s, r, k), l.state[static_cast<std::size_t>(r - 1)]) << k << " " << r;
    }
    EXPECT_EQ(tec_cell(s, 860, 0), 42);

    // More than 851 bars in view: the short line alone.
    set_bars(1000);
    s.first_bar = 100;
    s.tec_buf.fill(-7);
    draw_panes(1);
    EXPECT_EQ(tec_cell(s, 850, 0), 849);
    EXPECT_EQ(tec_cell(s, 850, 1), -7);
    EXPECT_EQ(tec_cell(s, 860, 0), -7);
    // Widest views keep every line within 849 rows.
    s.first_bar = 150;
    draw_panes(1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(tec_cell(s, 850, k), 849) << k;
}

TEST_F(OverlayPanes, NewPanesPaintedHeadless) {
    set_bars(200);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 130;
    show({chart::tec::mfi, chart::tec::mao, chart::tec::turn, chart::tec::mfi2});
    for (int p = 1; p <= 4; ++p) chart::sub_pane(w, chart::chart_state(), chart::chart_state(), p)->left->cls();
    draw_panes(4);
    ASSERT_TRUE(failures.empty());
    ASSERT_TRUE(ui::test::save_png(w.P_d1_m, out_dir() + "/osc_mfi_pane.png"));
    ASSERT_TRUE(ui::test::save_png(w.P_d2_m, out_dir() + "/osc_mao_pane.png"));
    ASSERT_TRUE(ui::test::save_png(w.P_d3_m, out_dir() + "/osc_turn_pane.png"));
    ASSERT_TRUE(ui::test::save_png(w.P_d3_l, out_dir() + "/osc_turn_labels.png"));

    // MFI: the 50 line and the curve at the last bar.
    const chart::SubPane mfi = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 1);
    const chart::ValueScale mv = chart::fixed_band(mfi.H, mfi.H1);
    EXPECT_EQ(ui::test::pixel(w.P_d1_m, 300, mv.y(50)), kRef);
    EXPECT_EQ(ui::test::pixel(w.P_d1_m, mfi.geo.x(200), mv.y(tec_cell(s, 72, 0))), kMfi);
    // MAO: the first line in yellow at the last bar.
    const chart::SubPane mao = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 2);
    const chart::ValueScale av{mao.H, s.pane_scale[2], s.pane_base[2]};
    const int rows = static_cast<int>(tec_cell(s, 850, 3));
    EXPECT_EQ(ui::test::pixel(w.P_d2_m, mao.geo.x(200), av.y(tec_cell(s, rows, 3))), ui::RGB(255, 255, 0));
    // Turning points: each strip's block of every shown bar in its state's
    // colour, nothing between the strips.
    const chart::SubPane turn = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 3);
    const double H = turn.H;
    const double mid_y[] = {H - 0.66 * H - (80 + H / 3.5) / 2, H - 0.33 * H - (80 + H / 3.5) / 2,
                            H - (80 + H / 3.5) / 2};
    const ui::Color back = ui::test::pixel(w.P_d3_m, 10, H - 0.33 * H + 10);
    for (int k = 0; k < 3; ++k) {
        const int count = static_cast<int>(tec_cell(s, 850, 6 + k));
        for (int b = 135; b <= 200; b += 5) {
            const float st = tec_cell(s, count - (200 - b), 6 + k);
            const ui::Color want = st == 1 ? kBull : st == -1 ? kBear : back;
            EXPECT_EQ(ui::test::pixel(w.P_d3_m, turn.geo.x(b), mid_y[k]), want) << k << " " << b;
        }
    }
    EXPECT_NE(back, kBull);
    // The labels in light grey at the left box's places.
    const auto grey_near = [&](double y) {
        int n = 0;
        for (double x = 670; x < 1000; x += 10)
            for (double dy = 0; dy < 200; dy += 10) n += ui::test::pixel(w.P_d3_l, x, y + dy) == ui::RGB(224, 224, 224);
        return n;
    };
    for (int k = 0; k < 3; ++k) EXPECT_GT(grey_near(k * (turn.L1 / 3) + 140), 0) << k;
    // The title (desk yellow) ends left of the labels.
    int title_on_labels = 0;
    for (double x = 640; x < w.P_d3_l.width(); x += 5)
        for (double y = 0; y < turn.L1; y += 5)
            title_on_labels += ui::test::pixel(w.P_d3_l, x, y) == ui::RGB(255, 255, 0);
    EXPECT_EQ(title_on_labels, 0);
    EXPECT_LE(turn.title_right, 640);
}

}  // namespace
