// The sub-pane legends: the cursor row, each layout's captions and colours
// from small tec_buf fixtures, the multi-line oscillators' settings files,
// and the legends of engines drawn over a bar series, which must show the
// values the engines left at the bar under the cursor.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/osc/osc_panes.h"
#include "chart/osc/pane_fixture.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/osc/tec_legend.h"
#include "chart/osc/tec_pane.h"
#include "chart/shell/f_pan.h"
#include "common/format.h"
#include "support/data_folder.h"
#include "ui_support/harness.h"

namespace {

using chart::tec_cell;

constexpr ui::Color kRed = ui::RGB(255, 0, 0), kGreen = ui::RGB(0, 128, 0);

class TecLegend : public ui::test::WindowTest {
protected:
    TecLegend() {
        chart::ChartState& s = chart::chart_state();
        s = chart::ChartState{};
        s.tec_list_no[1] = 3;  // any indicator: the kind row decides the layout
        s.cursor_bar = 1;
    }
    ~TecLegend() override {
        chart::chart_state() = chart::ChartState{};
        app::shell() = app::ShellState{};
    }

    // Line `line`: rows 0.. from `rows` (row 0 first), n = rows.size() - 1,
    // parameters P1.. from `params`.
    static void line(int line, std::vector<float> rows, std::vector<float> params = {}) {
        chart::ChartState& s = chart::chart_state();
        for (std::size_t r = 0; r < rows.size(); ++r) tec_cell(s, static_cast<int>(r), line) = rows[r];
        tec_cell(s, chart::kTecCountRow, line) = static_cast<float>(rows.size() - 1);
        for (std::size_t k = 0; k < params.size(); ++k)
            tec_cell(s, chart::kTecCountRow + 1 + static_cast<int>(k), line) = params[k];
    }
    static void kind(int p, int k) { tec_cell(chart::chart_state(), chart::kTecKindRow, chart::tec_base_line(p)) = k; }

    static std::vector<std::string> captions(int p = 1) {
        std::vector<std::string> out;
        for (const auto& l : chart::tec_legend(chart::chart_state(), p, p).lines) out.push_back(l.caption);
        return out;
    }
    static chart::LegendLine label(std::size_t i, int p = 1) {
        return chart::tec_legend(chart::chart_state(), p, p).lines.at(i);
    }

    test_support::DataFolder folder{false};
};

TEST_F(TecLegend, CursorRowFollowsThePlaceAndStaysInsideTheRows) {
    chart::ChartState& s = chart::chart_state();
    s.right_blank = 4;
    struct Case {
        float n;
        int place, row;
    };
    const Case cases[] = {{20, 1, 20}, {20, 5, 20}, {20, 6, 19}, {20, 23, 2}, {20, 40, 1},
                          {1, 9, 1},   {0, 1, 0},   {-3, 1, 0},  {850, 1, 0}, {849, 1, 849}};
    for (const Case& c : cases) {
        s.cursor_bar = c.place;
        EXPECT_EQ(chart::legend_row(s, s, c.n), c.row) << c.n << " " << c.place;
    }
}

TEST_F(TecLegend, LayoutsFormTheirValuesAndArrows) {
    // KD: K 60 and D 50 give J 80; RSV unchanged shows no arrow.
    kind(1, 3);
    line(0, {50, 55, 60}, {9, 3, 3, 11, 12, 13, 14});
    line(1, {50, 52, 50});
    line(2, {70, 70, 70});
    EXPECT_EQ(captions(), (std::vector<std::string>{"RSV9: 70.00", "K3: 60.00↑", "D3: 50.00↓", "J值: 80.00↑"}));
    EXPECT_EQ(label(3).colour, ui::Color{14});

    // MACD: D-M falling takes P7 and "↓"; unchanged takes P6 and no arrow.
    kind(1, 6);
    line(0, {0, 1.0f, 1.5f}, {9, 12, 26, 1, 2, 6, 7});
    line(1, {0, 0.5f, 1.25f});
    EXPECT_EQ(captions(), (std::vector<std::string>{"MACD[12,26]", "DIF: 1.50↑", "Macd9: 1.25↑", "D-M: 0.25↓"}));
    EXPECT_EQ(label(3).colour, ui::Color{7});
    line(1, {0, 0.5f, 1.0f});
    EXPECT_EQ(captions()[3], "D-M: 0.50");
    EXPECT_EQ(label(3).colour, ui::Color{6});

    // Volume with average 1 off: average 2 is the second label.
    kind(1, 1);
    line(0, {0, 1000, 12345678}, {0, 5, 3, 4, 5});
    line(1, {0, 0, 0});
    line(2, {0, 900.7f, 880.2f});
    EXPECT_EQ(captions(), (std::vector<std::string>{"成交量: 1.234568E+07", "Avg5 : 880↓"}));
    EXPECT_EQ(label(1).colour, ui::Color{5});

    // DMI: +DI + -DI = 0 leaves the DX empty; otherwise DX = |a - b| / (a + b).
    kind(1, 12);
    line(0, {0, 0, 30}, {10, 1, 2, 3});
    line(1, {0, 0, 10});
    line(2, {0, 0, 20});
    EXPECT_EQ(captions()[3], "DX10: 50.00");
    EXPECT_EQ(label(3).colour, ui::RGB(128, 128, 128));
    line(0, {0, 10, 0}, {10, 1, 2, 3});
    line(1, {0, 30, 0});
    EXPECT_EQ(captions()[3], "DX10: ");

    // AO: the colour compares rows r - 1 and r - 2; row 1 shows no value.
    kind(1, 43);
    line(0, {1, 2, 3, 2.5f});
    EXPECT_EQ(captions(), std::vector<std::string>{"數值 : 2.5000"});
    EXPECT_EQ(label(0).colour, kGreen);
    line(0, {1, 0.25f});
    EXPECT_EQ(captions(), std::vector<std::string>{"數值 : "});
    EXPECT_FALSE(label(0).colour);

    // Turning points: 1 bull in red, -1 bear in green, 0 the caption alone.
    kind(1, 42);
    line(0, {0, 1});
    line(1, {0, 0, 0, -1});
    line(2, {0, 0});
    EXPECT_EQ(captions(), (std::vector<std::string>{"短線 : 多", "中線 : 空", "長線 : "}));
    EXPECT_EQ(label(0).colour, kRed);
    EXPECT_EQ(label(1).colour, kGreen);
    EXPECT_FALSE(label(2).colour);

    // MAO: three differences in fixed colours with F3.
    kind(1, 40);
    line(0, {0, 0.1234f}, {3, 6, 5, 10, 20, 30});
    line(1, {0, -1});
    line(2, {0, 0});
    EXPECT_EQ(captions(), (std::vector<std::string>{"(3,6):0.123↑", "(5,10):-1.000↓", "(20,30):0.000"}));

    // A kind without a layout writes nothing.
    kind(1, 2);
    EXPECT_TRUE(captions().empty());
}

TEST_F(TecLegend, ChipSeriesAndFlowFollowThePeriodAndTheStock) {
    chart::ChartState& s = chart::chart_state();
    s.period_mode = 1;
    // A buy and sell pair: net -200 in P4, the offset shows the buy side.
    kind(1, 28);
    line(0, {0, 300}, {0, 2, 3, 4, 0, 6});
    line(1, {0, -500});
    EXPECT_EQ(captions(), (std::vector<std::string>{"大單買賣:", "-200", "買賣相抵:300"}));
    EXPECT_EQ(label(1).colour, ui::Color{4});
    EXPECT_EQ(label(2).colour, ui::Color{6});

    // Net series: whole numbers round halves to even and carry "+"; -0.3
    // shows 0 without the sign.
    kind(1, 20);
    const std::pair<float, const char*> nets[] = {{1234.5f, "+1234"}, {1235.5f, "+1236"}, {-0.3f, "0"}};
    for (const auto& [v, text] : nets) {
        line(0, {0, v}, {0, 2, 3, 4, 0, 6});
        EXPECT_EQ(captions().at(1), text);
    }
    s.chip_offset_on = -1;
    s.chip_offset_buf[1 * 4 + 0] = 77;
    EXPECT_EQ(captions().at(2), "買賣相抵:77");

    // Series 27's name by the stock code.
    kind(1, 27);
    const std::pair<const char*, const char*> names[] = {
        {"222 指數期貨", "未平倉量:"}, {"2330 台積電", "外資持股:"}, {"000 加權指數", "外資持股:"}};
    for (const auto& [stk, name] : names) {
        s.cur_stk = stk;
        EXPECT_EQ(captions().at(0), name) << stk;
    }
    // Five minutes still shows chip rows, ten minutes does not.
    s.period_mode = 5;
    EXPECT_EQ(captions().size(), 3u);
    s.period_mode = 10;
    EXPECT_TRUE(captions().empty());

    // In/out flow shows only in the day period.
    kind(1, 15);
    line(0, {0, 10, 12.4f}, {7});
    s.period_mode = 2;
    EXPECT_TRUE(captions().empty());
    s.period_mode = 1;
    s.inout_days = 60;
    EXPECT_EQ(captions(), (std::vector<std::string>{"Val(60): 12", "+2"}));
}

TEST_F(TecLegend, MultiLineOscillatorsFollowTheirSettingsFile) {
    folder.write_file("rsi.inf", "\"1\",\"6\",255,1\r\n\"0\",\"12\",65280,2\r\n\"1\",\"24\",16711680,3\r\n");
    kind(2, 4);
    chart::chart_state().tec_list_no[2] = 4;
    line(3, {0, 40, 45.671f}, {6, 11});
    line(4, {0, 60, 60}, {24, 22});
    EXPECT_EQ(captions(2), (std::vector<std::string>{"RSI6: 45.67↑", "RSI24: 60.00"}));
    EXPECT_EQ(label(1, 2).colour, ui::Color{22});

    chart::f_pan w;
    w.VScroll1.set_max(50);
    w.VScroll1.set_value(1);
    chart::chart_state().tec_list_no[2] = 4;
    for (int i = 5; i < 10; ++i) w.L_d_data[i].set_caption("old");
    chart::show_tec_legend(w, chart::chart_state(), 2);
    EXPECT_EQ(w.L_d_data[5].caption(), "RSI6: 45.67↑");
    EXPECT_EQ(w.L_d_data[6].caption(), "RSI24: 60.00");
    EXPECT_EQ(w.L_d_data[7].caption(), "");
    EXPECT_EQ(w.L_d_data[9].caption(), "");

    // A file that ends early: the lines read stay, the rest keep their text.
    for (int i = 5; i < 10; ++i) w.L_d_data[i].set_caption("old");
    folder.write_file("rsi.inf", "\"1\",\"6\",255,1\r\n\"1\",\"12\"\r\n");
    chart::show_tec_legend(w, chart::chart_state(), 2);
    EXPECT_EQ(w.L_d_data[5].caption(), "RSI6: 45.67↑");
    EXPECT_EQ(w.L_d_data[6].caption(), "old");
    // A missing file writes nothing, and the next call reads the file again.
    std::filesystem::remove(folder.file("rsi.inf"));
    chart::show_tec_legend(w, chart::chart_state(), 2);
    EXPECT_EQ(w.L_d_data[5].caption(), "RSI6: 45.67↑");
    folder.write_file("rsi.inf", "\"0\",\"6\",255,1\r\n\"0\",\"12\",65280,2\r\n\"1\",\"24\",16711680,3\r\n");
    chart::show_tec_legend(w, chart::chart_state(), 2);
    EXPECT_EQ(w.L_d_data[5].caption(), "RSI6: 45.67↑");  // the third record's line is c0
    EXPECT_EQ(w.L_d_data[6].caption(), "");

    // An entry without an indicator clears the pane's labels.
    chart::chart_state().tec_list_no[2] = 0;
    chart::show_tec_legend(w, chart::chart_state(), 2);
    for (int i = 5; i < 10; ++i) EXPECT_EQ(w.L_d_data[i].caption(), "");
}

TEST_F(TecLegend, DrawnPanesShowTheirValuesAtTheCursorBar) {
    chart::register_sub_pane_engines();
    chart::ChartState& s = chart::chart_state();
    pane_test::set_view_and_desk(s, ui::RGB(100, 100, 100));
    pane_test::set_wave_bars(s, 200);
    s.first_bar = 130;
    s.right_blank = 3;
    folder.write_file("kd.inf", "\"9\",\"3\",\"3\",255,65280,1,2,3,16711680\r\n");
    folder.write_file("macd.inf", "\"9\",\"12\",\"26\",255,65280,16711680,16776960,1,2,3,4\r\n");
    chart::f_pan w;
    s.tec_count = 2;
    s.tec_list_no[1] = 3;
    s.tec_list_no[2] = 6;
    w.VScroll1.set_max(50);
    w.VScroll1.set_value(1);
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    chart::draw_tec_pane(w, chart::chart_state(), 2);
    const int n_kd = static_cast<int>(tec_cell(s, 850, 0));
    const int n_macd = static_cast<int>(tec_cell(s, 850, 3));
    for (int place : {1, 4, 5, 17, 60}) {
        s.cursor_bar = place;
        chart::show_tec_legend(w, chart::chart_state(), 1);
        chart::show_tec_legend(w, chart::chart_state(), 2);
        // The bar under the cursor, and its row (row n is end_bar's).
        const int bar = std::min(s.end_bar + s.right_blank - place + 1, s.end_bar);
        const int kd_row = n_kd - (s.end_bar - bar);
        const int macd_row = n_macd - (s.end_bar - bar);
        const float k = tec_cell(s, kd_row, 0), d = tec_cell(s, kd_row, 1);
        const std::string k_text = "K3: " + common::format_number(k, "###0.00");
        EXPECT_EQ(w.L_d_data[1].caption().substr(0, k_text.size()), k_text) << place;
        const std::string j_text = "J值: " + common::format_number(3 * k - 2 * d, "###0.00");
        EXPECT_EQ(w.L_d_data[3].caption().substr(0, j_text.size()), j_text) << place;
        const std::string dif = "DIF: " + common::format_number(tec_cell(s, macd_row, 3), "###0.00");
        EXPECT_EQ(w.L_d_data[6].caption().substr(0, dif.size()), dif) << place;
        EXPECT_EQ(w.L_d_data[4].caption(), "");
    }
}

}  // namespace
