// The main-chart legend: each section's texts and colours, the rows it
// brings into the buffers, the order in which later sections win, the exit
// list's bound, un-restored prices and the dates written from the number.

#include <gtest/gtest.h>

#include <string>

#include "chart/chart_state.h"
#include "chart/frame_marks.h"
#include "chart/osc/sar_overlay.h"
#include "chart/render/main_legend.h"
#include "chart/shell/f_pan.h"
#include "ui_support/harness.h"

namespace {

using chart::ChartState;
using chart::FrameMarks;
using chart::MainLegend;

float& ma(FrameMarks& m, int r, int k) {
    return m.ma_lines.ma_buf[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)];
}
float& bol(FrameMarks& m, int r, int k) { return m.bollinger.bol_buf[static_cast<std::size_t>(k * 851 + r)]; }

std::string caption(const MainLegend& g, int k) { return g[static_cast<std::size_t>(k)].caption.value_or("<kept>"); }

MainLegend legend(const ChartState& s, const FrameMarks& m, int row = 1) {
    int a = row, b = row, c = row;
    return chart::main_legend(s, m, false, a, b, c);
}

// Three lines (5, 20, EMA 120) over rows 1..10, each rising by one a row.
void three_averages(ChartState& s, FrameMarks& m) {
    s.ma_on = -1;
    ma(m, 0, 0) = 3;
    ma(m, 850, 0) = 10;
    const float periods[] = {5, 20, 120};
    for (int k = 1; k <= 3; ++k) {
        ma(m, 0, k) = periods[k - 1];
        ma(m, 850, k) = static_cast<float>(100 * k);
        for (int r = 1; r <= 10; ++r) ma(m, r, k) = 10.0f * k + r;
    }
    ma(m, 851, 3) = 1;
    ma(m, 9, 2) = ma(m, 10, 2);  // line 2 flat on the last row
}

TEST(MainLegend, MovingAveragesPaddedWithArrowsAndRowsFitted) {
    ChartState s;
    FrameMarks m;
    three_averages(s, m);
    int row = 15, sar = 1, bolr = 1;
    MainLegend g = chart::main_legend(s, m, false, row, sar, bolr);
    EXPECT_EQ(row, 10) << "a row past the buffer shows the last bar and is handed back";
    EXPECT_EQ(caption(g, 1), "  MA5: 20.00↑");
    EXPECT_EQ(caption(g, 2), " MA20: 30.00");
    EXPECT_EQ(caption(g, 3), "EMA120: 40.00↑");
    EXPECT_EQ(g[2].color, 200);
    for (int k = 4; k <= 7; ++k) EXPECT_EQ(caption(g, k), "") << k;
    g = legend(s, m, 1);
    EXPECT_EQ(caption(g, 1), "  MA5: 11.00") << "no arrow at row 1";
    row = -3;
    g = chart::main_legend(s, m, false, row, sar, bolr);
    EXPECT_EQ(row, 1) << "a row below 1 reads row 1";
    EXPECT_EQ(caption(g, 1), "  MA5: 11.00");
    ma(m, 0, 0) = 0;
    g = legend(s, m, 5);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(caption(g, k), "") << "no line: all cleared";
}

TEST(MainLegend, BollingerAndSarSections) {
    ChartState s;
    FrameMarks m;
    s.bol_on = s.bol_mode_a = -1;
    bol(m, 850, 0) = 5;
    bol(m, 847, 0) = 20;
    bol(m, 848, 0) = 1, bol(m, 849, 0) = 2, bol(m, 848, 1) = 3;
    bol(m, 4, 0) = 50, bol(m, 4, 1) = 2;
    bol(m, 5, 0) = 51, bol(m, 5, 1) = 1.5f;
    MainLegend g = legend(s, m, 5);
    EXPECT_EQ(caption(g, 1), "保歷加通道(20)");
    EXPECT_EQ(caption(g, 2), "上限: 52.50↑");
    EXPECT_EQ(caption(g, 3), "中軸: 51.00↑");
    EXPECT_EQ(caption(g, 4), "下限: 49.50↑");
    EXPECT_EQ(caption(g, 5), "寬度: 3.00↓");
    EXPECT_EQ(g[2].color, 1);
    EXPECT_EQ(g[4].color, 3);
    EXPECT_EQ(caption(g, 6), "<kept>");

    ChartState r;
    FrameMarks rm;
    r.sar_on = -1;
    chart::sar_cell(rm.sar, chart::kSarPairs - 1, 0) = 3;
    chart::sar_cell(rm.sar, chart::kSarPairs - 1, 1) = 10;
    chart::sar_cell(rm.sar, chart::kSarPairs - 2, 1) = 77;
    // Row 3 is a reversal bar (both sides); row 4, the next day, is short.
    chart::sar_cell(rm.sar, 3, 0) = 95, chart::sar_cell(rm.sar, 3, 1) = 105;
    chart::sar_cell(rm.sar, 4, 1) = 104.5f;
    g = legend(r, rm, 3);
    EXPECT_EQ(caption(g, 1), "SAR s10: 95.00");
    EXPECT_EQ(caption(g, 2), "SAR b10: 105.00");
    EXPECT_EQ(caption(g, 3), "次日空單回補價位");
    EXPECT_EQ(caption(g, 4), "104.50");
    EXPECT_EQ(g[4].color, 77);
    EXPECT_EQ(caption(g, 5), "");
}

TEST(MainLegend, MonitorLineAfterTheAveragesWins) {
    ChartState s;
    FrameMarks m;
    three_averages(s, m);
    s.light_on = -1;
    s.rev_on = -1;
    s.monitor_date = 991231;  // a six-digit date before ROC year 100
    m.bull_line_level = 45.3f;
    const MainLegend g = legend(s, m, 5);
    EXPECT_EQ(caption(g, 1), "多空監控線");
    EXPECT_EQ(caption(g, 2), "日\u3000期: 99/12/31");
    EXPECT_EQ(caption(g, 3), "明空單補: ------");
    EXPECT_EQ(caption(g, 4), "明多單出: 45.3");
    EXPECT_EQ(g[3].color, ui::RGB(0, 128, 0));
    for (int k = 5; k <= 7; ++k) EXPECT_EQ(caption(g, k), "") << k;
    EXPECT_EQ(chart::legend_date_text(1130315), "113/03/15");
}

TEST(MainLegend, ExitListFillsLabelsThreeToSeven) {
    ChartState s;
    FrameMarks m;
    s.pan3_on = s.pan3_mode = -1;
    s.rev_on = 0;
    s.rev_gap = 1.5f;
    s.exit_date = "1130315";
    s.long_exit_count = 3;
    s.short_exit_count = 4;
    s.long_exits = {0, 50, 51, 52};
    s.short_exits = {0, 60, 61, 62, 63};
    MainLegend g = legend(s, m);
    EXPECT_EQ(caption(g, 1), "日\u3000期: 113/03/15");
    EXPECT_EQ(caption(g, 2), "明日出場價:");
    EXPECT_EQ(caption(g, 3), "多單出: 48.500") << "un-restored";
    EXPECT_EQ(caption(g, 5), "多單出: 50.500");
    EXPECT_EQ(caption(g, 6), "空單補: 58.500");
    EXPECT_EQ(caption(g, 7), "空單補: 59.500");
    EXPECT_EQ(g[6].color, ui::RGB(0, 128, 0));

    s.long_exit_count = s.short_exit_count = 0;
    g = legend(s, m);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(caption(g, k), "") << k;
    s.pan3_mode = 0;
    EXPECT_EQ(caption(legend(s, m), 1), "<kept>") << "strategy 3 off its list mode";
    s.pan4_on = -1;
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(caption(legend(s, m), k), "") << k;
}

TEST(MainLegend, ProgramValuesAtTheCursorBar) {
    ChartState s;
    FrameMarks m;
    s.right_blank = 2;
    s.cursor_bar = 2;  // in the blank places: row 0
    s.show_val_names[0] = "A";
    s.show_val_names[2] = "C";
    s.show_vals[0][0] = 1.5f, s.show_vals[0][1] = 1;
    s.show_vals[2][0] = 3, s.show_vals[2][1] = 3;
    s.show_vals[0][2] = 7;
    s.show_val_colors[0] = 9;
    int a = 1, b = 1, c = 1;
    MainLegend g = chart::main_legend(s, m, true, a, b, c);
    EXPECT_EQ(caption(g, 5), "A:1.50↑");
    EXPECT_EQ(g[5].color, 9);
    EXPECT_EQ(caption(g, 6), "<kept>") << "an empty name leaves its label";
    EXPECT_EQ(caption(g, 7), "C:3.00");
    s.cursor_bar = 5;  // two bars before the last
    g = chart::main_legend(s, m, true, a, b, c);
    EXPECT_EQ(caption(g, 5), "A:7.00↑");
}

// On the window: captions and colours land on L_main_data, and a label no
// section writes keeps its caption.
class MainLegendWindow : public ui::test::WindowTest {};

TEST_F(MainLegendWindow, ShownOnTheWindowsLabels) {
    chart::chart_state() = ChartState{};
    chart::f_pan w;
    w.L_main_data[7].set_caption("x");
    ChartState& s = chart::chart_state();
    s.bol_on = s.bol_mode_a = -1;
    bol(w.frame_marks, 850, 0) = 1;
    bol(w.frame_marks, 849, 0) = static_cast<float>(ui::RGB(0, 0, 255));
    int a = 1, b = 1, c = 1;
    chart::show_main_legend(w, s, w.frame_marks, a, b, c);
    EXPECT_EQ(w.L_main_data[3].caption(), "中軸: 0.00");
    EXPECT_EQ(w.L_main_data[3].fore_color(), ui::RGB(0, 0, 255));
    EXPECT_EQ(w.L_main_data[7].caption(), "x");
    chart::chart_state() = ChartState{};
}

}  // namespace
