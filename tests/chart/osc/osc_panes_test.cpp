// The sub-pane frame and the oscillator and volume panes over a small bar
// series: the dispatch table, the geometry, what each engine leaves in
// tec_buf, and pictures of the panes probed pixel by pixel.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/osc/osc_panes.h"
#include "chart/osc/pane_fixture.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/osc/tec_pane.h"
#include "chart/render/pane_paint.h"
#include "chart/shell/f_pan.h"
#include "chart/trend/qty_pane.h"
#include "indicators/bias.h"
#include "indicators/cci.h"
#include "indicators/dmi.h"
#include "indicators/kd.h"
#include "indicators/macd.h"
#include "indicators/mtm.h"
#include "indicators/obv.h"
#include "indicators/psy.h"
#include "indicators/rsi.h"
#include "settings_files/desk_style.h"
#include "support/data_folder.h"
#include "ui/canvas.h"
#include "ui_support/harness.h"

namespace {

using chart::tec_cell;

constexpr ui::Color kRef = ui::RGB(100, 100, 100);
constexpr ui::Color kK = ui::RGB(255, 0, 0), kD = ui::RGB(0, 255, 0), kJ = ui::RGB(0, 0, 255);
constexpr ui::Color kUp = ui::RGB(255, 0, 255), kDown = ui::RGB(0, 255, 255), kSame = ui::RGB(255, 255, 0);
constexpr ui::Color kObv = ui::RGB(255, 128, 0);
constexpr ui::Color kPlusDi = ui::RGB(255, 0, 0), kMinusDi = ui::RGB(0, 255, 0), kAdx = ui::RGB(0, 0, 255);

class OscPanes : public ui::test::WindowTest {
protected:
    OscPanes() {
        chart::register_sub_pane_engines();
        chart::ChartState& s = chart::chart_state();
        pane_test::set_view_and_desk(s, kRef);
        folder.write_file("kd.inf", "\"9\",\"3\",\"3\",\"" + std::to_string(kK) + "\",\"" + std::to_string(kD) +
                                        "\",\"1\",\"2\",\"3\",\"" + std::to_string(kJ) + "\"\r\n");
        folder.write_file("kd2.inf", "\"5\",\"2\",\"2\",1,2,3,4,5,6\r\n");
        folder.write_file("macd.inf", "\"9\",\"12\",\"26\",255,65280,16711680,16776960,1,2,3,4\r\n");
        folder.write_file("macd2.inf", "\"3\",\"5\",\"8\",255,65280,16711680,16776960,1,2,3,4\r\n");
        folder.write_file("rsi.inf", "\"1\",\"6\",255,1\r\n\"0\",\"12\",65280,2\r\n\"1\",\"24\",16711680,3\r\n");
        folder.write_file("wr.inf", "\"0\",\"5\",255,1\r\n\"1\",\"10\",65280,2\r\n\"1\",\"20\",16711680,3\r\n");
        folder.write_file("wrsi.inf", "\"0\",\"6\",255,1\r\n\"1\",\"9\",65280,2\r\n\"0\",\"24\",16711680,3\r\n");
        folder.write_file("bias.inf", "\"1\",\"6\",255,1\r\n\"0\",\"12\",65280,2\r\n\"1\",\"24\",16711680,3\r\n");
        folder.write_file("psy.inf", "\"1\",\"10\",255,1\r\n\"0\",\"12\",65280,2\r\n\"1\",\"24\",16711680,3\r\n");
        folder.write_file("obv.inf", std::to_string(kObv) + ",7\r\n");
        const std::string dmi_colours =
            "," + std::to_string(kPlusDi) + ",1," + std::to_string(kMinusDi) + ",2," + std::to_string(kAdx) + ",3\r\n";
        folder.write_file("dmi.inf", "\"10\"" + dmi_colours);
        folder.write_file("dmi2.inf", "\"5\"" + dmi_colours);
        folder.write_file("mtm.inf", "\"10\"," + std::to_string(kK) + ",1,\"6\"," + std::to_string(kD) + ",2\r\n");
        folder.write_file("mtm3.inf", "\"3\"," + std::to_string(kK) + ",1,\"20\"," + std::to_string(kD) + ",2\r\n");
        folder.write_file("vk.inf", "\"10\"" + dmi_colours);
        folder.write_file("vk3.inf", "\"4\"" + dmi_colours);
        folder.write_file("cci.inf", "\"1\",\"9\",255,1\r\n\"0\",\"12\",65280,2\r\n\"1\",\"20\",16711680,3\r\n");
        folder.write_file("qty.inf", std::to_string(kUp) + "," + std::to_string(kDown) + "," + std::to_string(kSame) +
                                         ",7,8,9\r\n\"1\",\"5\"\r\n\"0\",\"20\"\r\n");
    }
    ~OscPanes() override {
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
    }

    test_support::DataFolder folder{false};
    chart::f_pan w;
};

TEST_F(OscPanes, DispatchTableGivesEachIndicatorItsEngineAndLockableLines) {
    set_bars(200);
    chart::chart_state().first_bar = 120;
    struct Case {
        int tec, pane_tec, kind;
    };
    const Case cases[] = {
        {1, 3, 1},  {3, 2, 3},   {18, 2, 3},  {6, 2, 6},   {20, 2, 6},  {4, 2, 4},   {7, 2, 7},
        {5, 1, 5},  {8, 2, 8},   {10, 1, 10}, {11, 2, 11}, {12, 3, 12}, {24, 3, 12}, {9, 2, 9},
        {23, 2, 9}, {13, 3, 13}, {27, 3, 13}, {14, 2, 14}, {0, 0, -1},  {36, 0, -1},
    };
    std::vector<int> list;
    for (const Case& c : cases) list.push_back(c.tec);
    show(list);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.tec);
        chart::chart_state().tec_buf.fill(-1);
        w.VScroll1.set_value(static_cast<int>(i) + 1);
        chart::draw_tec_pane(w, chart::chart_state(), 1);
        EXPECT_EQ(chart::chart_state().pane_tec[1], c.pane_tec);
        EXPECT_EQ(tec_cell(chart::chart_state(), chart::kTecKindRow, 0), c.kind);
    }
}

TEST_F(OscPanes, PerRecordIndicatorsDrawEachShownRecordInItsOwnColour) {
    set_bars(200);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 120;
    show({0, 7});
    w.VScroll1.set_value(1);
    chart::draw_tec_pane(w, chart::chart_state(), 2);  // lines 3 and 4
    EXPECT_EQ(s.pane_tec[2], 2);
    EXPECT_EQ(tec_cell(s, 851, 3), 10);  // record 2, the first shown
    EXPECT_EQ(tec_cell(s, 852, 3), 65280);
    EXPECT_EQ(tec_cell(s, 851, 4), 20);
    EXPECT_EQ(tec_cell(s, 852, 4), 16711680);  // record 3's own colour

    // A file without any shown record draws nothing and counts no line.
    folder.write_file("rsi.inf", "\"0\",\"6\",255,1\r\n\"0\",\"12\",65280,2\r\n\"0\",\"24\",1,3\r\n");
    show({4});
    w.P_d1_m.set_recording(true);
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(s.pane_tec[1], 0);
    EXPECT_TRUE(w.P_d1_m.records().empty());
}

TEST_F(OscPanes, BarXAndValueYRoundHalvesToEven) {
    chart::ChartState s;
    s.end_bar = 100;
    struct Case {
        float bw, x_scale;
        int right_blank, bar, x, left;
    };
    const Case cases[] = {
        {1.25f, 0.75f, 0, 100, 10832, 10780},                                      // 10780 + 52.5
        {1.25f, 0.75f, 0, 99, 10692, 10640},                                       // 10640 + 52.5
        {1.25f, 0.75f, 2, 100, 10552, 10500},                                      // 10500 + 52.5
        {1.0f, 0.75f, 0, 100, 10850, 10808},  {0.8f, 0.75f, 0, 98, 10685, 10651},  // 10651.2 + 33.5
    };
    for (const Case& c : cases) {
        s.bar_width = c.bw;
        s.x_scale = c.x_scale;
        s.right_blank = c.right_blank;
        const chart::PaneGeometry g = chart::pane_geometry(s, 11000);
        EXPECT_EQ(g.x(c.bar), c.x) << c.bw << " bar " << c.bar;
        EXPECT_EQ(g.left(c.bar), c.left) << c.bw << " bar " << c.bar;
    }
    const chart::ValueScale v = chart::fixed_band(1000, 1000);
    EXPECT_NEAR(v.y(50), 500, 1e-3);
    EXPECT_NEAR(v.y(-5), 980, 1e-3);
    EXPECT_NEAR(v.y(105), 20, 1e-3);
    // A flat range still gets a scale around its value.
    const chart::ValueScale flat = chart::value_band(1000, 1000, 3, 3);
    EXPECT_GT(flat.scale, 0);
    EXPECT_NEAR(flat.y(3), 500, 1e-3);
}

TEST_F(OscPanes, ReferenceLinesAndTheirLabels) {
    chart::SubPane pane = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 1);
    w.P_d1_l.set_recording(true);
    w.P_d1_m.set_recording(true);
    struct Case {
        int value;
        double height;
        double label_x, label_y;
        std::string text;
    };
    const Case cases[] = {
        {80, 200, 760, pane.L1 - 300, " 80"},
        {-20, 100, 760, pane.L1 - 200, "-20"},
        {12000, 5000, 490, 40, " 12000"},  // a label above 40 twips stays at 40
    };
    for (const Case& c : cases) {
        w.P_d1_l.clear_records();
        w.P_d1_m.clear_records();
        chart::draw_ref_line(pane, c.value, c.height, kRef);
        ASSERT_EQ(w.P_d1_m.records().size(), 1u) << c.value;
        EXPECT_EQ(w.P_d1_m.records()[0].y1, pane.H - 20 - c.height);
        EXPECT_EQ(w.P_d1_m.records()[0].x1, 10);
        const ui::DrawRecord& label = w.P_d1_l.records().back();
        EXPECT_EQ(label.text, c.text);
        EXPECT_EQ(label.x1, c.label_x) << c.value;
        EXPECT_EQ(label.y1, c.label_y) << c.value;
    }
    // In a low pane two lines' labels both stop at 40 twips: the second is
    // left out rather than printed over the first ("60000" over "30000"
    // reads as "80000"); both lines are drawn. One that clears it prints.
    w.P_d1_l.clear_records();
    w.P_d1_m.clear_records();
    chart::RefLabels printed;
    chart::draw_ref_line(pane, 30000, pane.L1, kRef, &printed);
    chart::draw_ref_line(pane, 60000, 2 * pane.L1, kRef, &printed);
    chart::draw_ref_line(pane, 20, 200, kRef, &printed);
    EXPECT_EQ(w.P_d1_m.records().size(), 3u);
    std::vector<std::string> labels;
    for (const ui::DrawRecord& r : w.P_d1_l.records())
        if (r.op == ui::DrawOp::print) labels.push_back(r.text);
    EXPECT_EQ(labels, (std::vector<std::string>{" 30000", " 20"}));

    // "無": neither lines nor labels.
    chart::chart_state().desk_setup[27] = "無";
    w.P_d1_l.clear_records();
    w.P_d1_m.clear_records();
    chart::draw_ref_line(pane, 50, 100, kRef);
    EXPECT_TRUE(w.P_d1_m.records().empty());
    EXPECT_TRUE(w.P_d1_l.records().empty());
}

TEST_F(OscPanes, KdStartsFourPeriodsBeforeTheViewAndCarriesFlatWindows) {
    set_bars(200);
    chart::ChartState& s = chart::chart_state();
    // first_bar 20, n 9: start 20 - 36 < 1 gives bar 1, the first value at bar 9.
    s.first_bar = 20;
    chart::draw_kd_pane(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), 1, chart::tec::kd);
    EXPECT_EQ(tec_cell(s, 850, 0), 200 - 9 + 1);
    const ind::KdSeries kd = ind::kd(chart::disp_columns(s), 9, 200, {});
    EXPECT_EQ(tec_cell(s, 1, 0), kd.k[0]);
    EXPECT_EQ(tec_cell(s, 192, 1), kd.d.back());
    EXPECT_EQ(tec_cell(s, 0, 0), 50);
    EXPECT_EQ(tec_cell(s, 851, 0), 9);
    EXPECT_EQ(tec_cell(s, 857, 0), kJ);
    // first_bar 100: start 64, first value at bar 72.
    s.first_bar = 100;
    chart::draw_kd_pane(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), 1, chart::tec::kd);
    EXPECT_EQ(tec_cell(s, 850, 0), 200 - 72 + 1);

    // A flat stock keeps 50.
    set_bars(200, true);
    chart::draw_kd_pane(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), 1, chart::tec::kd2);
    for (int r = 1; r <= tec_cell(s, 850, 0); ++r) ASSERT_EQ(tec_cell(s, r, 0), 50) << r;
    EXPECT_EQ(tec_cell(s, 851, 0), 5);
}

TEST_F(OscPanes, RowsStayBelow850WhateverTheWarmUp) {
    set_bars(2000);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 1160;  // a view of 841 bars plus the warm-up
    s.end_bar = 2000;
    for (const int tec : {chart::tec::kd, chart::tec::macd}) {
        show({tec});
        w.VScroll1.set_value(1);
        chart::draw_tec_pane(w, chart::chart_state(), 1);
        EXPECT_EQ(tec_cell(s, 850, 0), 849) << tec;
    }
}

TEST_F(OscPanes, RsiOfAConstantCloseIs50) {
    set_bars(100, true);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 5;  // the start is raised: no bar before bar 1
    show({4});
    w.VScroll1.set_value(1);
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(s.pane_tec[1], 2);
    EXPECT_EQ(tec_cell(s, 850, 0), 100 - 7 + 1);   // n 6: the first value at bar 7
    EXPECT_EQ(tec_cell(s, 850, 1), 100 - 25 + 1);  // n 24 (record 3): bar 25
    for (int r = 1; r <= 94; ++r) ASSERT_EQ(tec_cell(s, r, 0), 50) << r;
}

TEST_F(OscPanes, MacdFirstRowAndAConstantClose) {
    set_bars(300);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 200;
    chart::draw_macd_pane(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), 1, chart::tec::macd);
    // Row 1 belongs to bar first_bar - S - 2; the signal line starts at row S.
    const int rows = static_cast<int>(tec_cell(s, 850, 0));
    EXPECT_EQ(300 - rows + 1, 200 - 9 - 2);
    const ind::MacdSeries m = ind::macd(chart::disp_columns(s), 189, 300, {});
    EXPECT_EQ(tec_cell(s, 1, 0), m.dif[0]);
    EXPECT_EQ(tec_cell(s, 9, 1), m.macd[8]);
    EXPECT_EQ(tec_cell(s, 853, 0), 26);

    // A constant close: DIF and MACD are 0, and the pane still has a scale.
    set_bars(300, true);
    w.P_d1_m.set_recording(true);
    chart::draw_macd_pane(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), 1, chart::tec::macd);
    EXPECT_EQ(tec_cell(s, 50, 0), 0);
    EXPECT_GT(s.pane_scale[1], 0);
    EXPECT_FALSE(w.P_d1_m.records().empty());
}

TEST_F(OscPanes, VolumeReferenceStepAndAverages) {
    EXPECT_EQ(chart::qty_ref_step(12345), 6000);
    EXPECT_EQ(chart::qty_ref_step(1), 0);
    EXPECT_EQ(chart::qty_ref_step(24691356), 10000000);

    set_bars(40);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 1;
    s.disp_series(20, chart::col::volume) = 12345;
    w.P_d1_l.set_recording(true);
    chart::draw_qty_pane(w, chart::chart_state(), 1);
    std::vector<std::string> labels;
    for (const ui::DrawRecord& r : w.P_d1_l.records())
        if (r.op == ui::DrawOp::print) labels.push_back(r.text);
    // The 6000 line crosses the title of this low pane: moved above it, its
    // value would stand at the top, by the 12000 line, and is left out; the
    // 12000 line's value stands at its own line.
    EXPECT_EQ(labels, (std::vector<std::string>{"成交量", " 12000"}));
    EXPECT_EQ(tec_cell(s, 850, 0), 40);
    EXPECT_EQ(tec_cell(s, 5, 1), 0);  // average of 5: 0 through bar 5
    double sum = 0;
    for (int b = 2; b <= 6; ++b) sum += s.disp_series(b, chart::col::volume);
    EXPECT_NEAR(tec_cell(s, 6, 1), sum / 5, 1e-2);
    EXPECT_NEAR(s.pane_base[1], -740.7, 1e-2);

    // A view of more than 831 bars draws nothing.
    set_bars(900);
    s.first_bar = 2;
    w.P_d1_m.set_recording(true);
    w.P_d1_m.clear_records();
    chart::draw_qty_pane(w, chart::chart_state(), 1);
    EXPECT_TRUE(w.P_d1_m.records().empty());
}

// The 6000 line of the volume pane runs through the middle of the left box,
// where the title stands (a pane of a 1600 x 1000 screen): its value moves
// clear of the title, below it, and stays printed near its line, nearer it
// than the 12000 line, whose value prints at its own line.
TEST_F(OscPanes, ReferenceValuesStandClearOfThePaneTitle) {
    set_bars(40);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 1;
    s.disp_series(20, chart::col::volume) = 12345;
    ui::Canvas& l = w.P_d1_l;
    l.move(500, 5000, 1100, 1590);
    w.P_d1_m.move(1600, 5000, 11000, 1590);
    l.set_recording(true);
    chart::draw_qty_pane(w, chart::chart_state(), 1);
    std::map<std::string, QPointF> at;
    for (const ui::DrawRecord& r : l.records())
        if (r.op == ui::DrawOp::print) at[r.text] = QPointF(r.x1, r.y1);
    ASSERT_EQ(at.size(), 3u);
    l.set_font_size(16);
    const QRectF title(at["成交量"], QSizeF(l.text_width("成交量"), l.text_height("成交量")));
    l.set_font_size(9);
    const auto label = [&](const std::string& t) { return QRectF(at[t], QSizeF(l.text_width(t), l.text_height(t))); };
    // Where the value would stand by its line: over the title.
    const double L1 = l.height();
    const double level = std::round((6000 - s.pane_base[1]) * s.pane_scale[1]);
    const QRectF by_line(QPointF(at[" 6000"].x(), L1 - 100 - level), label(" 6000").size());
    ASSERT_TRUE(by_line.intersects(title));
    EXPECT_FALSE(label(" 6000").intersects(title.adjusted(20, 20, -20, -20)));
    EXPECT_LT(std::abs(label(" 6000").center().y() - by_line.center().y()), title.height() + by_line.height());
    const double upper = std::round((12000 - s.pane_base[1]) * s.pane_scale[1]);
    const double own_y = L1 - 20 - level, upper_y = L1 - 20 - upper;
    EXPECT_LT(std::abs(label(" 6000").center().y() - own_y), std::abs(label(" 6000").center().y() - upper_y));
    EXPECT_FALSE(label(" 12000").intersects(label(" 6000")));
    EXPECT_NEAR(label(" 12000").top(), L1 - 100 - upper, 1);
}

// In a low pane (71 pixels, the volume pane of a 1600 x 1000 screen at a
// scale of 1.5) the title takes the middle of the left box, across the
// 30000 line: a value printed stands nearer its own line than the other,
// never at another's place (a lone "30000" at the top, by the 60000 line,
// reads as that line's value and the bars as half their size); one that
// cannot is left out, its line drawn. At the height of a pane of that
// screen at 1, both stand by their lines.
TEST_F(OscPanes, ReferenceValuesInALowPaneStandAtTheirOwnLines) {
    set_bars(40);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 1;
    s.disp_series(20, chart::col::volume) = 65000;
    ui::Canvas& l = w.P_d1_l;
    ui::Canvas& m = w.P_d1_m;
    for (const double height : {1065.0, 1590.0}) {
        SCOPED_TRACE(height);
        l.move(500, 5000, 1100, height);
        m.move(1600, 5000, 11000, height);
        l.set_recording(true);
        m.set_recording(true);
        l.clear_records();
        m.clear_records();
        chart::draw_qty_pane(w, s, 1);
        std::map<std::string, QRectF> printed;
        for (const ui::DrawRecord& r : l.records())
            if (r.op == ui::DrawOp::print) printed[r.text] = QRectF(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2));
        int lines = 0;
        for (const ui::DrawRecord& r : m.records())
            lines += r.op == ui::DrawOp::line && r.x1 == 10 && r.color == kRef ? 1 : 0;
        EXPECT_EQ(lines, 2);
        const auto line_y = [&](int value) {
            return l.height() - 20 - std::round((value - s.pane_base[1]) * s.pane_scale[1]);
        };
        for (const int value : {30000, 60000}) {
            const std::string text = " " + std::to_string(value);
            const auto it = printed.find(text);
            EXPECT_TRUE(it != printed.end() || height < 1500) << text;
            if (it == printed.end()) continue;
            const double centre = it->second.center().y();
            const int other = value == 30000 ? 60000 : 30000;
            EXPECT_LT(std::abs(line_y(value) - centre), std::abs(line_y(other) - centre)) << text;
        }
        EXPECT_EQ(printed.count(" 60000"), 1u);
    }
}

// A Chinese title in a family without Chinese glyphs (the desk's font items
// name any installed family) prints alike at every drawing of its pane.
TEST_F(OscPanes, ATitleInAFamilyWithoutItsGlyphsPrintsAlikeEveryTime) {
    set_bars(40);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 1;
    s.desk_setup[settings_files::desk::chinese_title_font] = "0DejaVu Sans";
    ui::Canvas& l = w.P_d1_l;
    const auto drawn = [&] {
        l.cls();
        chart::draw_qty_pane(w, s, 1);
        return l.backing_image();
    };
    const QImage first = drawn();
    // Painted whole, the title is printed from what the canvas kept of it.
    l.set_retained(false);
    EXPECT_TRUE(drawn() == first);
}

TEST_F(OscPanes, WeightedRsiStartsFromHalfAndKeepsItsRecordsOwnPeriod) {
    set_bars(300);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 200;
    show({0, chart::tec::wrsi});
    w.VScroll1.set_value(1);
    chart::draw_tec_pane(w, chart::chart_state(), 2);
    // Only record 2 is on: one line, on the pane's first line, period 9; the
    // averages start at bar first_bar - 2n + n - 1.
    EXPECT_EQ(s.pane_tec[2], 1);
    EXPECT_EQ(tec_cell(s, 851, 3), 9);
    EXPECT_EQ(tec_cell(s, 852, 3), 65280);
    EXPECT_EQ(tec_cell(s, 0, 3), 50);
    const int rows = static_cast<int>(tec_cell(s, 850, 3));
    EXPECT_EQ(300 - rows + 1, 200 - 9 - 1);
    const ind::RsiSeries r = ind::wrsi(chart::disp_columns(s), 190, 300, {.n = 9});
    for (int i = 0; i < r.size(); ++i) ASSERT_EQ(tec_cell(s, i + 1, 3), r.rsi[i]) << i;
    EXPECT_FLOAT_EQ(s.pane_base[2], -5);

    // A view far wider than the rows: the warm-up starts later.
    set_bars(2000);
    s.first_bar = 1160;
    chart::draw_tec_pane(w, chart::chart_state(), 2);
    EXPECT_EQ(tec_cell(s, 850, 3), 849);
}

TEST_F(OscPanes, BiasLinesShareOneScale) {
    set_bars(300);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 200;
    show({chart::tec::bias});
    w.VScroll1.set_value(1);
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(s.pane_tec[1], 2);
    // Periods 6 and 24 (records 1 and 3, each in its own colour); row 1 is
    // bar first_bar - 3.
    EXPECT_EQ(tec_cell(s, 851, 1), 24);
    EXPECT_EQ(tec_cell(s, 852, 1), 16711680);
    const ind::BarColumns cols = chart::disp_columns(s);
    const ind::BiasSeries b6 = ind::bias(cols, 197, 300, {.n = 6});
    const ind::BiasSeries b24 = ind::bias(cols, 197, 300, {.n = 24});
    EXPECT_EQ(tec_cell(s, 850, 0), 104);
    EXPECT_EQ(tec_cell(s, 1, 0), b6.bias[0]);
    EXPECT_EQ(tec_cell(s, 104, 1), b24.bias[103]);
    // The scale spans both lines (rows 2 on): the first call's line, drawn
    // when only its own range was known, and the last agree.
    float hi = -1e9f, lo = 1e9f;
    for (const auto* b : {&b6, &b24})
        for (int i = 1; i < b->size(); ++i) {
            hi = std::max(hi, b->bias[i]);
            lo = std::min(lo, b->bias[i]);
        }
    const float top = static_cast<float>(hi + 0.05 * (double(hi) - lo));
    const float bottom = static_cast<float>(lo - 0.05 * (double(top) - lo));
    const chart::SubPane pane = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 1);
    EXPECT_EQ(s.pane_base[1], bottom);
    EXPECT_EQ(s.pane_scale[1], static_cast<float>((pane.H1 - 40) / (double(top) - bottom)));

    // The zero line at one height for both calls; a constant close still
    // draws (BIAS 0 on every row).
    w.P_d1_m.set_recording(true);
    set_bars(300, true);
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(s.pane_tec[1], 2);
    EXPECT_GT(s.pane_scale[1], 0);
    std::vector<double> zero_y;
    for (const ui::DrawRecord& r : w.P_d1_m.records())
        if (r.color == kRef) zero_y.push_back(r.y1);
    ASSERT_EQ(zero_y.size(), 2u);
    EXPECT_EQ(zero_y[0], zero_y[1]);
    EXPECT_EQ(tec_cell(s, 50, 0), 0);
}

TEST_F(OscPanes, PsyObvAndDmiDrawNothingPast830Bars) {
    set_bars(900);
    chart::ChartState& s = chart::chart_state();
    // end_bar - start = 830 draws; 831 draws nothing and leaves tec_buf and
    // the scale alone. PSY and OBV start two bars before the view, DMI 2n.
    struct Case {
        int tec, first_bar, rows;
    };
    for (const Case c : {Case{chart::tec::psy, 72, 831}, Case{chart::tec::obv, 72, 831},
                         Case{chart::tec::dmi, 90, 900 - (70 + 10 - 2) + 1}, Case{chart::tec::mtm, 82, 831},
                         Case{chart::tec::cci, 81, 831 - 9 + 1}}) {
        SCOPED_TRACE(c.tec);
        show({c.tec});
        w.VScroll1.set_value(1);
        s.first_bar = c.first_bar;
        s.pane_scale[1] = 0;
        chart::draw_tec_pane(w, chart::chart_state(), 1);
        EXPECT_EQ(tec_cell(s, 850, 0), c.rows);
        EXPECT_GT(s.pane_scale[1], 0);
        s.first_bar = c.first_bar - 1;
        s.tec_buf.fill(-1);
        s.pane_scale[1] = 0;
        w.P_d1_m.set_recording(true);
        w.P_d1_m.clear_records();
        chart::draw_tec_pane(w, chart::chart_state(), 1);
        EXPECT_EQ(tec_cell(s, 850, 0), -1);
        EXPECT_EQ(s.pane_scale[1], 0);
        EXPECT_TRUE(w.P_d1_m.records().empty());
        w.P_d1_m.set_recording(false);
    }
}

TEST_F(OscPanes, PsyAndObvRowsFromTwoBarsBeforeTheView) {
    set_bars(300);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 200;
    show({chart::tec::psy, chart::tec::obv});
    w.VScroll1.set_value(1);
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    chart::draw_tec_pane(w, chart::chart_state(), 2);
    const ind::BarColumns cols = chart::disp_columns(s);
    // PSY: records 1 (n 10) and 3 (n 24); row 1 is bar first_bar - 2.
    EXPECT_EQ(tec_cell(s, 850, 0), 103);
    EXPECT_EQ(tec_cell(s, 851, 1), 24);
    const ind::PsySeries p10 = ind::psy(cols, 198, 300, {.n = 10});
    for (int i = 0; i < p10.size(); ++i) ASSERT_EQ(tec_cell(s, i + 1, 0), p10.psy[i]) << i;
    // OBV: the total from bar 1; the range of the rows only, widened and
    // rounded to whole numbers.
    const ind::ObvSeries o = ind::obv(cols, 198, 300, {.lowest = 1});
    EXPECT_EQ(tec_cell(s, 850, 3), 103);
    EXPECT_EQ(tec_cell(s, 851, 3), 7);
    EXPECT_EQ(tec_cell(s, 860, 3), 10);
    for (int i = 0; i < o.size(); ++i) ASSERT_EQ(tec_cell(s, i + 1, 3), o.obv[i]) << i;
    const auto [lo, hi] = std::minmax_element(o.obv.begin(), o.obv.end());
    const double top = std::nearbyint(*hi + 0.05 * (double(*hi) - *lo));
    EXPECT_EQ(s.pane_base[2], static_cast<float>(std::nearbyint(*lo - 0.05 * (top - *lo))));

    // Near the start of the series PSY's rows begin at bar n, OBV's at bar 1;
    // bars of high = low keep the total, and the pane still draws.
    set_bars(60, true);
    s.first_bar = 1;
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    chart::draw_tec_pane(w, chart::chart_state(), 2);
    EXPECT_EQ(tec_cell(s, 850, 0), 60 - 10 + 1);
    EXPECT_EQ(tec_cell(s, 850, 3), 60);
    EXPECT_EQ(tec_cell(s, 60, 3), 0);
    EXPECT_GT(s.pane_scale[2], 0);
}

TEST_F(OscPanes, MtmFromNPlus2BarsBeforeTheViewAndNeverBar0) {
    set_bars(300);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 200;
    chart::draw_mtm_pane(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), 1,
                         chart::tec::mtm3);  // n 3, m 20
    const ind::MtmSeries m = ind::mtm(chart::disp_columns(s), 195, 300, {.n = 3, .m = 20});
    EXPECT_EQ(tec_cell(s, 850, 0), 300 - 195 + 1);
    EXPECT_EQ(tec_cell(s, 1, 0), m.mtm[0]);
    EXPECT_EQ(tec_cell(s, 0, 0), m.mtm[0]);  // the first segment starts from its own value
    EXPECT_EQ(tec_cell(s, 19, 1), 0);        // the average from the m-th row
    EXPECT_EQ(tec_cell(s, 20, 1), m.ma[19]);
    EXPECT_EQ(tec_cell(s, 852, 0), 20);
    EXPECT_EQ(tec_cell(s, 860, 0), 9);

    // Near the start the first row is bar n + 1 (bar n - n would be no bar);
    // a constant close (MTM and MA 0) still gets a scale and a drawing.
    set_bars(60, true);
    s.first_bar = 1;
    w.P_d1_m.set_recording(true);
    chart::draw_mtm_pane(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), 1, chart::tec::mtm);
    EXPECT_EQ(tec_cell(s, 850, 0), 60 - 11 + 1);
    EXPECT_GT(s.pane_scale[1], 0);
    EXPECT_FALSE(w.P_d1_m.records().empty());
}

TEST_F(OscPanes, VkWarmsUpThreePeriodsBeforeTheView) {
    set_bars(300);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 200;
    chart::draw_vk_pane(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), 3,
                        chart::tec::vk);  // n 10: the first row is bar 200 - 31
    const ind::VkSeries k = ind::vk(chart::disp_columns(s), 169, 300, {.n = 10});
    EXPECT_EQ(tec_cell(s, 850, 6), 300 - 169 + 1);
    for (int i = 0; i < k.size(); ++i) {
        ASSERT_EQ(tec_cell(s, i + 1, 6), k.vk[i]) << i;
        ASSERT_EQ(tec_cell(s, i + 1, 7), k.vd[i]) << i;
        ASSERT_EQ(tec_cell(s, i + 1, 8), k.j[i]) << i;
    }
    for (const int line : {6, 7, 8}) EXPECT_EQ(tec_cell(s, 0, line), 50) << line;  // J too starts from 50
    EXPECT_EQ(tec_cell(s, 860, 6), 13);
    chart::draw_vk_pane(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), 3, chart::tec::vk3);
    EXPECT_EQ(tec_cell(s, 851, 6), 4);
    EXPECT_EQ(tec_cell(s, 860, 6), 13);

    // end_bar - first_bar = 850 draws (the warm-up starts later to fit the
    // rows); 851 draws nothing.
    set_bars(900);
    s.first_bar = 50;
    s.tec_buf.fill(-1);
    chart::draw_vk_pane(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), 1, chart::tec::vk);
    EXPECT_EQ(tec_cell(s, 850, 0), 849);
    s.first_bar = 49;
    s.tec_buf.fill(-1);
    chart::draw_vk_pane(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), 1, chart::tec::vk);
    EXPECT_EQ(tec_cell(s, 850, 0), -1);
}

TEST_F(OscPanes, CciLinesOfTheShownRecords) {
    set_bars(300);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 200;
    show({chart::tec::cci});
    w.VScroll1.set_value(1);
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    // Records 1 and 3 (periods 9 and 20) on the pane's first two lines; the
    // first row is bar first_bar - 3.
    EXPECT_EQ(s.pane_tec[1], 2);
    EXPECT_EQ(tec_cell(s, 851, 1), 20);
    EXPECT_EQ(tec_cell(s, 852, 1), 16711680);
    const ind::CciSeries c9 = ind::cci(chart::disp_columns(s), 197, 300, {.n = 9});
    EXPECT_EQ(tec_cell(s, 850, 0), 104);
    for (int i = 0; i < c9.size(); ++i) ASSERT_EQ(tec_cell(s, i + 1, 0), c9.cci[i]) << i;
    EXPECT_EQ(tec_cell(s, 850, 1), 104);
    EXPECT_FLOAT_EQ(s.pane_base[1], -250);

    // Near the start the first typical price is bar J; flat prices (md 0)
    // keep the value 0.
    set_bars(60, true);
    s.first_bar = 1;
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(tec_cell(s, 850, 0), 60 - 17 + 1);  // the first value at bar 2J - 1
    EXPECT_EQ(tec_cell(s, 1, 0), 0);
}

TEST_F(OscPanes, DmiRowsLevelAndSettingsFiles) {
    EXPECT_EQ(chart::dmi_ref_level(60, 5), 30);   // 2.75 tens -> 3
    EXPECT_EQ(chart::dmi_ref_level(60, 10), 20);  // 2.5 tens -> the even 2
    EXPECT_EQ(chart::dmi_ref_level(0, 0), 0);

    set_bars(300);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 200;
    chart::draw_dmi_pane(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), 2,
                         chart::tec::dmi2);  // period 5
    const ind::DmiSeries d = ind::dmi(chart::disp_columns(s), 190, 300, {.n = 5});
    // Row 1 is bar first_bar - 2n + n - 2; the lines +DI, -DI, ADX.
    EXPECT_EQ(tec_cell(s, 850, 3), 300 - (200 - 10 + 5 - 2) + 1);
    for (int i = 0; i < d.size(); ++i) {
        ASSERT_EQ(tec_cell(s, i + 1, 3), d.plus_di[i]) << i;
        ASSERT_EQ(tec_cell(s, i + 1, 4), d.minus_di[i]) << i;
        ASSERT_EQ(tec_cell(s, i + 1, 5), d.adx[i]) << i;
    }
    EXPECT_EQ(tec_cell(s, 851, 3), 5);
    EXPECT_EQ(tec_cell(s, 852, 3), 1);
    EXPECT_EQ(tec_cell(s, 854, 3), 3);
    EXPECT_EQ(tec_cell(s, 860, 3), 12);

    // Flat bars: DI and ADX are 0, the pane still has a scale and a drawing.
    set_bars(300, true);
    w.P_d1_m.set_recording(true);
    chart::draw_dmi_pane(w, chart::chart_state(), chart::chart_state(), chart::chart_state(), 1, chart::tec::dmi);
    EXPECT_EQ(tec_cell(s, 50, 2), 0);
    EXPECT_GT(s.pane_scale[1], 0);
    EXPECT_FALSE(w.P_d1_m.records().empty());
}

TEST_F(OscPanes, ASettingsFileSpeltInAnotherCaseIsRead) {
    std::filesystem::remove(folder.file("wr.inf"));
    folder.write_file("WR.INF", "\"0\",\"7\",255,1\r\n\"1\",\"11\",65280,2\r\n\"1\",\"21\",16711680,3\r\n");
    const std::vector<std::string> f = chart::read_settings_fields("wr.inf", 12);
    EXPECT_EQ(f[1], "7");
    EXPECT_EQ(f[9], "21");
}

TEST_F(OscPanes, FourPanesPaintedHeadless) {
    set_bars(200);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 130;
    show({3, 1, 6, 7});
    w.VScroll1.set_value(1);
    for (int p = 1; p <= 4; ++p) chart::sub_pane(w, chart::chart_state(), chart::chart_state(), p)->mid->cls();
    for (int p = 1; p <= 4; ++p) chart::draw_tec_pane(w, chart::chart_state(), p);
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    ASSERT_TRUE(ui::test::save_png(w.P_d1_m, dir + "/osc_kd_pane.png"));
    ASSERT_TRUE(ui::test::save_png(w.P_d2_m, dir + "/osc_qty_pane.png"));

    // KD: the 20 line across the pane in the reference colour.
    const chart::SubPane pane = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 1);
    const chart::ValueScale v = chart::fixed_band(pane.H, pane.H1);
    EXPECT_EQ(ui::test::pixel(w.P_d1_m, 10000, v.y(20)), kRef);
    // The K line at the last bar, where its value puts it.
    const int rows = static_cast<int>(tec_cell(s, 850, 0));
    const double ky = v.y(tec_cell(s, rows, 0));
    EXPECT_EQ(ui::test::pixel(w.P_d1_m, pane.geo.x(200), ky), kK);
    // Volume: bar 200's body in its direction's colour, just above the zero line.
    const chart::SubPane qty = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 2);
    const ui::Color body = s.disp_series(200, chart::col::close) > s.disp_series(200, chart::col::open) ? kUp : kDown;
    const chart::ValueScale qv{qty.H, s.pane_scale[2], s.pane_base[2]};
    EXPECT_EQ(ui::test::pixel(w.P_d2_m, qty.geo.left(200) + 40, qv.y(0) - 30), body);
    // The title "KD" in the left box, in desk item 10's colour, right of x 120
    // and below y 300.
    int title_pixels = 0;
    for (double x = 120; x < 700; x += 15)
        for (double y = 300; y < 700; y += 15) title_pixels += ui::test::pixel(w.P_d1_l, x, y) == ui::RGB(255, 255, 0);
    EXPECT_GT(title_pixels, 0);
    EXPECT_EQ(ui::test::pixel(w.P_d1_l, 60, 200), ui::test::pixel(w.P_d1_l, 60, 900));
}

// The left boxes of the volume, KD, MACD and turning panes hold their
// titles and reference values as texts alone: no point is plotted where a
// text starts.
TEST_F(OscPanes, LeftBoxesHoldTextsWithoutAStrayPoint) {
    set_bars(200);
    chart::chart_state().first_bar = 130;
    show({chart::tec::qty, chart::tec::kd, chart::tec::macd, chart::tec::turn});
    w.VScroll1.set_value(1);
    for (ui::Canvas* c : {&w.P_d1_l, &w.P_d2_l, &w.P_d3_l, &w.P_d4_l}) c->set_recording(true);
    for (int p = 1; p <= 4; ++p) chart::draw_tec_pane(w, chart::chart_state(), p);
    for (ui::Canvas* c : {&w.P_d1_l, &w.P_d2_l, &w.P_d3_l, &w.P_d4_l}) {
        int texts = 0;
        for (const ui::DrawRecord& r : c->records()) {
            EXPECT_NE(r.op, ui::DrawOp::pset) << c->name() << " at " << r.x1 << "," << r.y1;
            texts += r.op == ui::DrawOp::print;
        }
        EXPECT_GE(texts, 2) << c->name();
    }
}

TEST_F(OscPanes, NewOscillatorPanesPaintedHeadless) {
    set_bars(200);
    chart::ChartState& s = chart::chart_state();
    s.first_bar = 130;
    show({chart::tec::wrsi, chart::tec::bias, chart::tec::obv, chart::tec::psy, chart::tec::dmi, chart::tec::vk,
          chart::tec::cci});
    w.VScroll1.set_value(1);
    for (int p = 1; p <= 4; ++p) chart::sub_pane(w, chart::chart_state(), chart::chart_state(), p)->mid->cls();
    for (int p = 1; p <= 4; ++p) chart::draw_tec_pane(w, chart::chart_state(), p);
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    ASSERT_TRUE(ui::test::save_png(w.P_d2_m, dir + "/osc_bias_pane.png"));
    ASSERT_TRUE(ui::test::save_png(w.P_d3_m, dir + "/osc_obv_pane.png"));

    // Most of a reference line's pixels across the pane keep its colour (the
    // indicator's lines cross it here and there).
    const auto mostly_ref = [](ui::Canvas& c, double width, double y) {
        int ref = 0, all = 0;
        for (double x = 200; x < width - 200; x += 150, ++all) ref += ui::test::pixel(c, x, y) == kRef;
        return ref * 4 > all * 3;
    };
    // BIAS: the zero line where 0 falls on the shared scale.
    const chart::SubPane bias = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 2);
    const chart::ValueScale bv{bias.H, s.pane_scale[2], s.pane_base[2]};
    EXPECT_TRUE(mostly_ref(w.P_d2_m, bias.geo.W, bv.y(0)));
    // OBV: the curve at the last bar where its total puts it; no reference line.
    const chart::SubPane obv = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 3);
    const chart::ValueScale ov{obv.H, s.pane_scale[3], s.pane_base[3]};
    const int rows = static_cast<int>(tec_cell(s, 850, 6));
    EXPECT_EQ(ui::test::pixel(w.P_d3_m, obv.geo.x(200), ov.y(tec_cell(s, rows, 6))), kObv);
    // PSY and wRSI: the 80 line of the fixed band.
    for (const int p : {1, 4}) {
        const chart::SubPane pane = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), p);
        const chart::ValueScale v = chart::fixed_band(pane.H, pane.H1);
        EXPECT_TRUE(mostly_ref(*pane.mid, pane.geo.W, v.y(80))) << p;
    }

    // DMI, VK and CCI four steps down the list.
    w.VScroll1.set_value(5);
    for (int p = 1; p <= 4; ++p) chart::sub_pane(w, chart::chart_state(), chart::chart_state(), p)->mid->cls();
    for (int p = 1; p <= 3; ++p) chart::draw_tec_pane(w, chart::chart_state(), p);
    ASSERT_TRUE(ui::test::save_png(w.P_d1_m, dir + "/osc_dmi_pane.png"));
    ASSERT_TRUE(ui::test::save_png(w.P_d2_m, dir + "/osc_vk_pane.png"));
    ASSERT_TRUE(ui::test::save_png(w.P_d3_m, dir + "/osc_cci_pane.png"));
    // DMI: the reference line at its level, and the white DX curve.
    const chart::SubPane dmi = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 1);
    const chart::ValueScale dv{dmi.H, s.pane_scale[1], s.pane_base[1]};
    const float top = static_cast<float>(dv.base + (dmi.H1 - 40) / dv.scale);
    EXPECT_TRUE(mostly_ref(w.P_d1_m, dmi.geo.W, dv.y(chart::dmi_ref_level(top, dv.base))));
    int white = 0;
    for (double x = 200; x < dmi.geo.W; x += 30)
        for (double y = 0; y < dmi.H; y += 30) white += ui::test::pixel(w.P_d1_m, x, y) == ui::RGB(255, 255, 255);
    EXPECT_GT(white, 0);
    // VK: the 80 line; CCI: the zero line at the middle of its band.
    const chart::SubPane vk = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 2);
    EXPECT_TRUE(mostly_ref(w.P_d2_m, vk.geo.W, chart::fixed_band(vk.H, vk.H1).y(80)));
    const chart::SubPane cci = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 3);
    EXPECT_TRUE(mostly_ref(w.P_d3_m, cci.geo.W, chart::value_band(cci.H, cci.H1, 250, -250).y(0)));
}

}  // namespace
