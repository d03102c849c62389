// The volume-family, AO, in/out-flow and chip panes, and the in/out-flow
// values of the main chart: formulas on worked cases, what each engine
// leaves in tec_buf, the chip rows loaded from a small day table, and
// pictures of the panes probed pixel by pixel.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/osc/osc_panes.h"
#include "chart/osc/pane_fixture.h"
#include "chart/osc/sub_pane_frame.h"
#include "chart/osc/tec_legend.h"
#include "chart/osc/tec_pane.h"
#include "chart/render/overlay_hooks.h"
#include "chart/render/pane_paint.h"
#include "chart/render/redraw.h"
#include "chart/render/view.h"
#include "chart/overlay/kept_overlays.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/navigation.h"
#include "chart/shell/stock_loader.h"
#include "chart/tools/pane_mouse.h"
#include "chart/trend/ao_pane.h"
#include "chart/trend/chip_pane.h"
#include "chart/trend/inout_pane.h"
#include "chart/trend/stock_rows.h"
#include "chart/trend/trade_panes.h"
#include "common/cp950.h"
#include "common/dates.h"
#include "data/db/databases.h"
#include "data/db/schema.h"
#include "indicators/ao.h"
#include "indicators/inout_flow.h"
#include "support/data_folder.h"
#include "settings_files/desk_style.h"
#include "settings_files/info_settings.h"
#include "support/overlay_settings.h"
#include "ui/canvas.h"
#include "ui_support/harness.h"

namespace {

using chart::tec_cell;

constexpr ui::Color kRef = ui::RGB(100, 100, 100);
// diff.inf: net buy, net sell, cumulative line, legend 3, 4, outline, legend 6.
constexpr ui::Color kBuy = ui::RGB(255, 0, 0), kSell = ui::RGB(0, 160, 0), kCum = ui::RGB(255, 255, 0);
constexpr ui::Color kFlowUp = kCum, kFlowDown = ui::RGB(0, 0, 255), kOutline = ui::RGB(0, 255, 255);
constexpr ui::Color kC0 = ui::RGB(200, 100, 50);

std::string num(long long v) { return std::to_string(v); }

class TrendChipPanes : public ui::test::WindowTest {
protected:
    TrendChipPanes() {
        chart::register_sub_pane_engines();
        chart::ChartState& s = chart::chart_state();
        pane_test::set_view_and_desk(s, kRef);
        s.period_mode = 1;
        folder.write_file("qty.inf", num(kC0) + ",2,3,7,8,9\r\n\"1\",\"5\"\r\n\"0\",\"20\"\r\n");
        folder.write_file("ao.inf", "5,10\r\n");
        folder.write_file("diff.inf", num(kBuy) + "," + num(kSell) + "," + num(kCum) + ",11," + num(kFlowDown) + "," +
                                          num(kOutline) + ",13,1\r\n");
        folder.write_file("tcf.inf", "1,2,3,4,5,6,7,8,9,10,11,12,\"1\",\"0\",\"0\"\r\n");
    }
    ~TrendChipPanes() override {
        chart::chart_state() = chart::ChartState{};
        app::shell() = app::ShellState{};
    }

    // Panes as wide as a window of 1,600 pixels.
    void wide_panes() {
        app::shell().frame_w = 24000;
        app::shell().grid_area_h = 8000;
        app::shell().pan_area_h = 9000;
        w.compute_pane_tops();
    }

    // A day of a wave of prices and volumes.
    static void wave_bar(int b, test_support::day_bar& r) {
        r.c = 100.0 + (b % 3 ? -4 : 4) + b % 11;
        r.o = r.c - 1;
        r.h = r.c + 2;
        r.l = r.c - 3;
        r.diff = b % 3 ? -4.0 : 4.0;
        r.qty = 1000.0 + 10 * b + (b % 9 == 0 ? 5000 : 0);
    }

    // The same with in/out-flow and foreign-investor cells.
    static void flow_bar(int b, test_support::day_bar& r) {
        wave_bar(b, r);
        r.extra = {{"in_qty", 1.0 + b % 7},
                   {"out_qty", 2.0 + b % 5},
                   {"f_diff", b % 4 ? 200.0 : -300.0},
                   {"f_baln", 1000.0 + b}};
    }

    // Stock 2330 of `days` days of flow_bar, with the overlays' settings, in
    // `panes` sub-panes as wide as a window of 1,600 pixels.
    void flow_stock(int panes, int days) {
        folder.add_stock("2330", "測試");
        write_overlay_settings(folder);
        chart::chart_state().tec_pane_count = panes;
        wide_panes();
        set_days("2330", days, flow_bar);
    }

    // `count` weekdays from 2 January 2024 as bars 1..count (dates in
    // disp_series) with a wave of prices; the same days as day rows of `code`,
    // each row set by `fill`.
    std::vector<std::string> set_days(const std::string& code, int count,
                                      const std::function<void(int, test_support::day_bar&)>& fill) {
        chart::ChartState& s = chart::chart_state();
        pane_test::set_wave_bars(s, count);
        const auto keys = test_support::weekday_keys(common::Date{2024, 1, 2}, count);
        std::vector<test_support::day_bar> rows;
        for (int b = 1; b <= count; ++b) {
            s.disp_series(b, chart::col::date) = float(*common::date_number_from_key(keys[b - 1]));
            test_support::day_bar r{keys[b - 1], 10, 11, 9, 10, 1000, 0};
            fill(b, r);
            rows.push_back(r);
        }
        folder.add_day_bars(code, rows);
        s.cur_stk = code + (code.size() == 3 ? " " : "") + "  測試";
        read_rows(code);
        return keys;
    }

    // The stock's day rows into the document, as its load reads them.
    static void read_rows(const std::string& code) {
        auto user = db::open_db(db::Database::user);
        chart::chart_state().stock_rows = chart::read_stock_rows(user, code);
    }

    void show(std::vector<int> list, std::vector<int> seqs = {}) {
        chart::ChartState& s = chart::chart_state();
        s.tec_count = static_cast<int>(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            s.tec_list_no[i + 1] = list[i];
            s.tec_list_seq[i + 1] = i < seqs.size() ? seqs[i] : 0;
        }
        w.VScroll1.set_max(50);
        w.VScroll1.set_value(1);
    }

    std::string picture(ui::Canvas& c, const std::string& name) {
        const std::string path = QCoreApplication::applicationDirPath().toStdString() + "/" + name;
        EXPECT_TRUE(ui::test::save_png(c, path));
        return path;
    }

    test_support::DataFolder folder;
    chart::f_pan w;
};

TEST_F(TrendChipPanes, DailyFlowAndLotsPerTradeOnWorkedDays) {
    // A rising day with mostly outer volume gives a small negative flow.
    EXPECT_NEAR(*ind::day_flow(105, 5, 300, 700, 2000), -5, 1e-3);
    EXPECT_EQ(*ind::day_flow(105, 5, 0, 0, 2000), 0);   // no inner or outer volume
    EXPECT_FALSE(ind::day_flow(5, 5, 300, 700, 2000));  // no previous close

    struct Case {
        float volume, trades, lots;
    };
    for (const Case c :
         {Case{1250, 100, 12.5f}, Case{1000, 3, 333.33f}, Case{5, 3, 1.66f}, Case{700, 0, 0}, Case{700, -1, 0}}) {
        SCOPED_TRACE(c.volume);
        EXPECT_FLOAT_EQ(chart::lots_per_trade(c.volume, c.trades), c.lots);
    }
}

TEST_F(TrendChipPanes, TradesAndLotsPanesShareTheVolumeBand) {
    chart::ChartState& s = chart::chart_state();
    pane_test::set_wave_bars(s, 60);
    for (int b = 1; b <= 60; ++b) s.disp_series(b, chart::col::disp_trades) = float(b % 4);
    s.disp_series(30, chart::col::volume) = 7;  // 7 / 2 trades = 3.5 lots, the largest
    for (int b = 1; b <= 60; ++b)
        if (b != 30) s.disp_series(b, chart::col::volume) = float(b % 4);
    s.first_bar = 11;
    show({chart::tec::trades, chart::tec::lots});

    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(s.pane_tec[1], 3);
    EXPECT_EQ(tec_cell(s, chart::kTecKindRow, 0), 16);
    EXPECT_EQ(tec_cell(s, 850, 0), 51);     // bars 10..60
    EXPECT_EQ(tec_cell(s, 853, 0), 7);      // c3..c5 for the legend
    EXPECT_EQ(tec_cell(s, 51, 0), 60 % 4);  // row N is end_bar
    const chart::SubPane trades = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 1);
    const chart::ValueScale tv{trades.H, s.pane_scale[1], s.pane_base[1]};
    // Every bar orange, whatever its direction.
    EXPECT_EQ(ui::test::pixel(w.P_d1_m, trades.geo.left(59) + 20, tv.y(1)), ui::RGB(255, 128, 0));

    chart::draw_tec_pane(w, chart::chart_state(), 2);
    EXPECT_EQ(tec_cell(s, chart::kTecKindRow, 3), 17);
    EXPECT_FLOAT_EQ(tec_cell(s, 30 - 9, 3), 3.5f);
    EXPECT_FLOAT_EQ(tec_cell(s, 32 - 9, 3), 0);  // no trades
    // Largest 3.5: step 1, top 4.2, base -0.21.
    EXPECT_NEAR(s.pane_base[2], -0.21, 1e-6);
    const chart::SubPane lots = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 2);
    const chart::ValueScale lv{lots.H, s.pane_scale[2], s.pane_base[2]};
    EXPECT_EQ(ui::test::pixel(w.P_d2_m, lots.geo.left(30) + 20, lv.y(2)), kC0);
    picture(w.P_d2_m, "trend_lots_pane.png");

    // Every bar without trades: a flat pane still gets its scale and title.
    for (int b = 1; b <= 60; ++b) s.disp_series(b, chart::col::disp_trades) = 0;
    s.pane_scale[1] = 0;
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_GT(s.pane_scale[1], 0);
}

TEST_F(TrendChipPanes, AoStartsP2BarsBeforeTheViewAndColoursByThePreviousChange) {
    chart::ChartState& s = chart::chart_state();
    pane_test::set_wave_bars(s, 120);
    // Ranges that widen and narrow over a cycle of 9 bars.
    for (int b = 1; b <= 120; ++b)
        s.disp_series(b, chart::col::high) = s.disp_series(b, chart::col::close) + float(std::abs(b % 18 - 9));
    s.first_bar = 61;
    show({chart::tec::ao});
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(s.pane_tec[1], 3);
    EXPECT_EQ(tec_cell(s, chart::kTecKindRow, 0), 43);
    EXPECT_EQ(tec_cell(s, 851, 0), 5);
    EXPECT_EQ(tec_cell(s, 852, 0), 10);
    const int n = static_cast<int>(tec_cell(s, 850, 0));
    EXPECT_EQ(n, 120 - 51 + 1);  // from first_bar - P2
    // The AO of a bar: mean half-range over 5 bars less over 10.
    const auto half = [&](int b) {
        return (double(s.disp_series(b, chart::col::high)) - s.disp_series(b, chart::col::low)) / 2;
    };
    double m5 = 0, m10 = 0;
    for (int b = 116; b <= 120; ++b) m5 += half(b);
    for (int b = 111; b <= 120; ++b) m10 += half(b);
    EXPECT_NEAR(tec_cell(s, n, 0), m5 / 5 - m10 / 10, 1e-5);

    const chart::SubPane pane = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 1);
    const chart::ValueScale v{pane.H, s.pane_scale[1], s.pane_base[1]};
    // Each bar's colour shows the change that ended at the bar before.
    for (int r = n - 6; r <= n; ++r) {
        SCOPED_TRACE(r);
        const float a = tec_cell(s, r, 0), b1 = tec_cell(s, r - 1, 0), b2 = tec_cell(s, r - 2, 0);
        ASSERT_GT(std::fabs(a) * s.pane_scale[1], 60);  // at least four pixels high
        const ui::Color want = b1 > b2 ? ui::RGB(0, 128, 0) : ui::RGB(255, 0, 0);
        EXPECT_EQ(ui::test::pixel(w.P_d1_m, pane.geo.x(120 - n + r), v.y(a / 2)), want);
    }
    picture(w.P_d1_m, "trend_ao_pane.png");

    // Near the start the series begins once both means lie on bars 1 and up.
    s.first_bar = 3;
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(tec_cell(s, 850, 0), 120 - 11 + 1);
    const ind::AoSeries early = ind::ao(chart::disp_columns(s), 1, 20, {5, 10});
    EXPECT_EQ(early.first, 11);
}

// A fresh data folder has no ao.inf: the pane takes 5 and 34. An engine
// that ends before it writes (here on an ao.inf that holds no numbers)
// leaves no count or legend kind behind, so the legend shows nothing rather
// than the values of what the pane showed before.
TEST_F(TrendChipPanes, AoWithoutItsFileTakesFiveAndThirtyFourAndAFailedEngineLeavesNoLegend) {
    chart::ChartState& s = chart::chart_state();
    pane_test::set_wave_bars(s, 120);
    s.first_bar = 61;
    std::filesystem::remove(folder.file("ao.inf"));
    show({chart::tec::ao});
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(tec_cell(s, chart::kTecKindRow, 0), 43);
    EXPECT_EQ(tec_cell(s, 851, 0), 5);
    EXPECT_EQ(tec_cell(s, 852, 0), 34);
    chart::show_tec_legend(w, chart::chart_state(), 1);
    EXPECT_NE(w.L_d_data[0].caption(), "");

    folder.write_file("ao.inf", "\"x\",\"y\"\r\n");
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(tec_cell(s, chart::kTecKindRow, 0), 0);
    EXPECT_EQ(tec_cell(s, chart::kTecCountRow, 0), 0);
    chart::show_tec_legend(w, chart::chart_state(), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.L_d_data[i].caption(), "") << i;
}

TEST_F(TrendChipPanes, InoutWindowLevelsTheTotalAndHalvesOutliers) {
    // Flows 300, 1,000, -100 and 50 (prev close 100, no tilt): the 1,000 is
    // more than twice the runner-up and halves, -100 against 50 too.
    const auto day = [](double flow) {
        const float change = flow >= 0 ? 4.0f : -4.0f;
        return chart::InoutDay{100 + change, change, float(std::fabs(flow) / 0.03), 1, 1};
    };
    const std::vector<chart::InoutDay> days = {day(300), day(1000), day(-100), day(50)};
    const chart::InoutWindow win = chart::inout_window(days, 6, false);
    EXPECT_EQ(win.z, 4);
    EXPECT_NEAR(win.max_flow, 500, 0.1);
    EXPECT_NEAR(win.min_flow, -50, 0.1);
    EXPECT_NEAR(win.min_flow - 0.25 * (win.max_flow - win.min_flow), -187.5, 0.1);
    // Running totals 300, 1,300, 1,200, 1,250 less the lowest; rows past the
    // rows read are 0 less the lowest.
    EXPECT_NEAR(win.total[0], 0, 0.1);
    EXPECT_NEAR(win.total[3], 950, 0.1);
    EXPECT_NEAR(win.total[5], -300, 0.1);

    // A group code adds 100 times each flow; a day without a previous close
    // ends the reading, counted with no flow.
    const chart::InoutWindow g = chart::inout_window(days, 6, true);
    EXPECT_NEAR(g.max_total - g.min_total, 100000, 10);
    const std::vector<chart::InoutDay> broken = {day(300), chart::InoutDay{5, 5, 100, 1, 1}, day(50)};
    const chart::InoutWindow b = chart::inout_window(broken, 6, false);
    EXPECT_EQ(b.z, 2);
    EXPECT_EQ(b.flow[1], 0);
    EXPECT_TRUE(chart::is_inout_group_code("000"));
    EXPECT_FALSE(chart::is_inout_group_code("024"));
}

TEST_F(TrendChipPanes, InoutPaneReadsTheWindowEndingAtTheView) {
    chart::ChartState& s = chart::chart_state();
    // Each day's flow is 10 times its bar number, up on even bars, down on odd.
    set_days("2330", 150, [](int b, test_support::day_bar& r) {
        r.c = 100.0 + (b % 2 ? -4 : 4);
        r.diff = b % 2 ? -4.0 : 4.0;
        r.qty = 10.0 * b / 0.03;
        r.extra = {{"in_qty", 1.0}, {"out_qty", 1.0}};
    });
    s.inout_days = 20;
    s.first_bar = 101;
    s.end_bar = 140;  // ten bars before the newest
    show({chart::tec::inout});
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(s.pane_tec[1], 1);
    EXPECT_EQ(tec_cell(s, chart::kTecKindRow, 0), 15);
    EXPECT_EQ(tec_cell(s, 850, 0), 20);
    EXPECT_EQ(tec_cell(s, 851, 0), 11);
    EXPECT_NEAR(tec_cell(s, 1, 1), -1210, 0.5);  // bar 121
    EXPECT_NEAR(tec_cell(s, 20, 1), 1400, 0.5);  // bar 140, end_bar
    const chart::SubPane pane = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 1);
    picture(w.P_d1_m, "trend_inout_pane.png");
    // Bar 140 rises in colour 2 from the flows' zero; bar 139 falls in colour 4.
    const double span = 1400 + 1390;  // highest and lowest flows, neither halved
    const double scale = (pane.H1 - 40) / (1.5 * span), base = -1390 - 0.25 * span;
    const auto y = [&](double v) { return pane.H - 20 - (v - base) * scale; };
    EXPECT_EQ(ui::test::pixel(w.P_d1_m, pane.geo.left(140) + 20, y(300)), kFlowUp);
    EXPECT_EQ(ui::test::pixel(w.P_d1_m, pane.geo.left(139) + 20, y(-300)), kFlowDown);

    // Other periods, and codes that are neither four digits nor a group code,
    // show the title alone.
    for (const auto& [mode, stk] : {std::pair{2, std::string("2330  測試")}, std::pair{1, std::string("001   測試")}}) {
        s.period_mode = mode;
        s.cur_stk = stk;
        w.P_d1_m.cls();
        w.P_d1_m.set_recording(true);
        w.P_d1_m.clear_records();
        chart::draw_tec_pane(w, chart::chart_state(), 1);
        EXPECT_TRUE(w.P_d1_m.records().empty());
        EXPECT_EQ(tec_cell(s, chart::kTecKindRow, 0), 15);
    }
}

TEST_F(TrendChipPanes, InoutValuesSpanEightyDaysBeforeTheViewAndNeverStopTheChart) {
    chart::ChartState& s = chart::chart_state();
    set_days("2330", 120, [](int b, test_support::day_bar& r) {
        // Day 100 is the worked day (about -500 once times 100).
        const bool worked = b == 100;
        r.c = worked ? 105 : 104;
        r.diff = worked ? 5 : 4;
        r.qty = worked ? 2000 : 1000;
        r.extra = {{"in_qty", worked ? 300.0 : 1.0}, {"out_qty", worked ? 700.0 : 1.0}};
    });
    s.first_bar = 81;
    s.end_bar = 100;
    chart::draw_inout_marks(s, s, s, w.frame_marks);
    EXPECT_EQ(w.frame_marks.inout_count, 100);  // end_bar - first_bar + 81 days, up to end_bar's day
    EXPECT_NEAR(w.frame_marks.inout_vals[100], -500, 0.05);
    EXPECT_NEAR(w.frame_marks.inout_vals[1], 100 * 1000 * 0.75 * 0.04, 0.05);

    // A table shorter than the span: every row up to end_bar's day.
    s.first_bar = 51;
    chart::draw_inout_marks(s, s, s, w.frame_marks);
    EXPECT_EQ(w.frame_marks.inout_count, 100);
    // The span reaches past the first row: the whole table up to end_bar.
    s.first_bar = 1;
    s.end_bar = 120;
    chart::draw_inout_marks(s, s, s, w.frame_marks);
    EXPECT_EQ(w.frame_marks.inout_count, 120);

    // A code that cannot name a table, or a stock without one: no values,
    // and no error reaches the drawer.
    for (const std::string stk : {"2'3  x", "9999  無"}) {
        s.cur_stk = stk;
        EXPECT_NO_THROW(chart::draw_inout_marks(s, s, s, w.frame_marks));
        EXPECT_EQ(w.frame_marks.inout_count, 0);
    }
}

// The in/out-flow pane, the chip pane, the main chart's in/out-flow values
// and every main-pane overlay (the weekly trend's weeks among them) come from
// what the stock's load read: with user.fan moved away after the load, the
// first redraw of every pane reports nothing and draws what it draws with
// the database there.
TEST_F(TrendChipPanes, ADrawingOpensNoDatabase) {
    chart::ChartState& s = chart::chart_state();
    set_days("2330", 400, flow_bar);
    folder.add_stock("2330", "測試");
    write_overlay_settings(folder);
    s.ma_on = s.bol_on = s.qty_prc_on = s.bali_on = s.cci_bali_on = s.trd_on = -1;
    s.pan3_on = s.pan4_on = s.pan7_on = s.light_on = -1;
    s.bol_mode_a = s.bol_mode_b = s.cci_mode_a = s.cci_mode_b = s.light_mode = s.pan5_mode = -1;
    chart::StockLoad load = chart::load_stock({s.cur_stk, 1, false, {}, true});
    chart::apply_stock_load(s, load);
    s.inout_days = 20;
    s.end_bar = 396;
    show({chart::tec::inout, chart::tec::chip}, {0, 0});
    std::vector<std::string> failures;
    chart::set_paint_failure_sink([&](const std::string& line) { failures.push_back(line); });
    const auto draw = [&] {
        s.recalc_flag = -1;  // the chip pane takes its rows again
        chart::redraw_all(w, s);
        chart::draw_tec_pane(w, s, 1);
        chart::draw_tec_pane(w, s, 2);
        chart::draw_inout_marks(s, s, s, w.frame_marks);
        return std::tuple{w.P_main_m.backing_image().copy(), w.P_d1_m.backing_image().copy(),
                          w.P_d2_m.backing_image().copy(), w.frame_marks.inout_vals, w.frame_marks.inout_count};
    };
    // The chip pane has the chip cells of its rows read when it first draws
    // them; drawn again, it reads none.
    draw();
    EXPECT_TRUE(failures.empty()) << failures.front();
    const std::filesystem::path user = folder.data() / "user.fan", away = folder.data() / "user.fan.away";
    std::filesystem::rename(user, away);
    const auto loaded = draw();
    std::filesystem::rename(away, user);
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_GT(s.first_bar, 300);         // the newest bars, past every overlay's look-back
    EXPECT_GT(std::get<4>(loaded), 80);  // the values were found
    EXPECT_GT(s.chip_row_count, 0);
    EXPECT_GT(s.trend_week_count, 70);  // the weekly trend's weeks
    // The same drawing with the database there.
    s.kept_overlays.get() = {};
    const auto again = draw();
    chart::set_paint_failure_sink(nullptr);
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(std::get<0>(again), std::get<0>(loaded));
    EXPECT_EQ(std::get<1>(again), std::get<1>(loaded));
    EXPECT_EQ(std::get<2>(again), std::get<2>(loaded));
    EXPECT_EQ(std::get<3>(again), std::get<3>(loaded));
    EXPECT_EQ(std::get<4>(again), std::get<4>(loaded));
}

// A view of a stock with more rows than a load keeps: at its newest bars it
// draws from the rows the load kept, opening no database; scrolled back to
// its oldest bars or zoomed out past the kept rows, it has the older rows
// read once and its main pane, its in/out-flow marks and panes and its chip
// pane are those drawn with all the rows read. A stock with fewer rows than
// a view reaches is kept whole.
TEST_F(TrendChipPanes, AViewPastTheKeptRowsDrawsWhatAllTheRowsDraw) {
    chart::ChartState& s = chart::chart_state();
    folder.add_stock("2330", "測試");
    write_overlay_settings(folder);
    wide_panes();
    std::vector<std::string> failures;
    chart::set_paint_failure_sink([&](const std::string& line) { failures.push_back(line); });
    const auto draw = [&] {
        failures.clear();
        s.kept_overlays.get() = {};
        s.recalc_flag = -1;  // the chip pane takes its rows again
        chart::redraw_all(w, s);
        chart::draw_tec_pane(w, s, 1);
        chart::draw_tec_pane(w, s, 2);
        return std::tuple{w.P_d1_m.backing_image().copy(),
                          w.P_d2_m.backing_image().copy(),
                          w.frame_marks.inout_vals,
                          w.frame_marks.inout_count,
                          s.chip_row_count,
                          w.P_main_m.backing_image().copy()};
    };
    struct Case {
        const char* what;
        int days, end_bar;
        float bar_width;
        bool read_later;  // the older rows are read for the view
    };
    const int long_table = chart::kHeldStockRows + 400;
    for (const Case& c : {Case{"the newest bars", long_table, long_table, 1.25f, false},
                          Case{"scrolled back to the oldest bars", long_table, 120, 1.25f, true},
                          Case{"zoomed out past the kept rows", long_table, long_table - 150, 0.125f, true},
                          Case{"fewer rows than the view reaches", 300, 300, 0.125f, false}}) {
        SCOPED_TRACE(c.what);
        folder.exec(db::Database::user, "drop table if exists \"2330\"");
        pane_test::set_view_and_desk(s, kRef);
        set_days("2330", c.days, flow_bar);
        s.pan3_on = -1;  // the in/out-flow marks
        show({chart::tec::inout, chart::tec::chip}, {0, 0});
        // The view after a load, with the rows it kept or with all of them.
        const auto load_and_view = [&] {
            chart::StockLoad load = chart::load_stock({s.cur_stk, 1, false, {}, true});
            chart::apply_stock_load(s, load);
            s.inout_days = 200;
            s.end_bar = c.end_bar;
            s.bar_width = c.bar_width;
        };
        load_and_view();
        ASSERT_EQ(s.stock_rows.rows.size(), static_cast<std::size_t>(std::min(c.days, chart::kHeldStockRows)));
        EXPECT_EQ(s.stock_rows.older, c.days > chart::kHeldStockRows);
        // A view within the kept rows, drawn again once the chip pane had its
        // rows' chip cells read, draws with user.fan gone.
        const std::filesystem::path user = folder.data() / "user.fan", away = folder.data() / "user.fan.away";
        if (!c.read_later) {
            draw();
            EXPECT_TRUE(failures.empty()) << failures.front();
            std::filesystem::rename(user, away);
        }
        const auto drawn = draw();
        if (!c.read_later) std::filesystem::rename(away, user);
        EXPECT_TRUE(failures.empty()) << failures.front();
        EXPECT_EQ(s.stock_rows.rows.size(),
                  static_cast<std::size_t>(c.read_later ? c.days : std::min(c.days, chart::kHeldStockRows)));
        EXPECT_EQ(s.stock_rows.older, c.days > chart::kHeldStockRows && !c.read_later);
        EXPECT_GT(std::get<3>(drawn), 100);  // the in/out-flow marks were found
        if (c.bar_width > 1) {
            EXPECT_GT(std::get<4>(drawn), 100);  // and the chip rows
        }
        if (c.end_bar < 200) {
            EXPECT_EQ(s.first_bar, 1);
        }
        // The same view with every row of the table.
        load_and_view();
        read_rows("2330");
        const auto whole = draw();
        EXPECT_TRUE(failures.empty()) << failures.front();
        EXPECT_EQ(drawn, whole);
    }
    chart::set_paint_failure_sink(nullptr);
}

// Every move that takes the view past what the load read has it read before
// the drawing: across a scroll back past the kept rows, a switch to the week
// (whose chip series the load left) and back to the day, no painter of the
// sequence opens a database (the in/out-flow marks, the week trend, the
// in/out-flow and chip panes among them), and each view draws what a chart
// loaded afresh with every row read draws. The drawings outside the
// sequences read before they draw as well: the key-info panel after a load
// and from its button, and the price-volume bars of a range.
TEST_F(TrendChipPanes, NoPainterOpensADatabaseAcrossTheMoves) {
    chart::ChartState& s = chart::chart_state();
    const int days = chart::kHeldStockRows + 400;
    flow_stock(2, days);
    show({chart::tec::inout, chart::tec::chip}, {0, 0});
    s.pan3_on = s.trd_on = -1;  // the in/out-flow marks and the week trend
    std::vector<std::string> failures;
    chart::set_paint_failure_sink([&](const std::string& line) { failures.push_back(line); });
    // The opens asked for when the sequence's first painter starts.
    std::optional<std::uint64_t> at_painters;
    std::vector<std::string> steps;
    chart::set_redraw_trace([&](const std::string& step) {
        if (!at_painters) at_painters = db::open_db_calls();
        steps.push_back(step);
    });
    // The key-info panel's settings and row, a range's prices and colours.
    settings_files::InfoSettings info = settings_files::builtin_info_settings();
    info.shown.fill(1);
    folder.write_file("now.ifo", common::utf8_to_cp950(settings_files::info_settings_text(info)));
    folder.write_file("pq.inf", "255\r\n0\r\n65280\r\n");
    s.last_data_date = chart::date_key_of_bar(s, days);
    folder.insert(db::Database::comb, "wise",
                  {{"stk_no", "2330"}, {"stk_date", s.last_data_date}, {"kd_mark", "T"}, {"stop_mark", "Y"}});
    folder.insert(db::Database::comb, "div", {{"stk_no", "2330"}, {"div_date", s.last_data_date}, {"stop_ch", "1"}});
    folder.create_code_table(db::CodeTable::price_volume, "prc23");
    for (int b : {days - 20, days - 10})
        folder.insert(db::Database::byprice, db::prc_table_name("2330"),
                      {{"stk_no", "2330"},
                       {"stk_date", chart::date_key_of_bar(s, b)},
                       {"price", 100.0 + b % 7},
                       {"total_qty", 500.0}});
    const auto x_of_bar = [&](int b) {
        const double P = s.bar_width * 112.0;
        return w.P_main_m.width() - 80 - (s.end_bar + s.right_blank - b + 1) * P + P * s.x_scale / 2;
    };
    const auto pictures = [&] {
        return std::tuple{w.P_main_m.backing_image().copy(), w.P_d1_m.backing_image().copy(),
                          w.P_d2_m.backing_image().copy(),   w.frame_marks.inout_vals,
                          w.frame_marks.inout_count,         s.chip_row_count};
    };
    const auto load = [&](bool chips_later) {
        chart::StockLoad load = chart::load_stock({s.cur_stk, 1, false, {}, chips_later});
        chart::apply_stock_load(s, load);
        s.inout_days = 200;
        chart::show_period_series(s, 1);
    };
    struct Move {
        const char* what;
        std::function<void()> move;
        int period, end_bar;            // period 0: a drawing outside the sequences, the view unchanged
        bool reads;                     // the move has rows read
        const char* drawing = nullptr;  // the drawing it makes
    };
    const auto scroll = [&](int end_bar) {
        return [&s, this, end_bar] {
            s.end_bar = end_bar;
            s.recalc_flag = -1;
            chart::redraw_all(w, s);
        };
    };
    load(true);
    const std::vector<Move> moves{
        {"the newest bars", scroll(days), 1, days, true},  // the chip pane's cells
        {"scrolled back past the kept rows", scroll(120), 1, 120, true},
        {"the week", [&] { w.C_week_Click(); }, 2, 0, true},
        {"the day again", [&] { w.C_day_Click(); }, 1, days, false},
        {"the load's drawing with the key-info panel on",
         [&] {
             s.info_on = -1;
             w.show_loaded_period(chart::f_pan::LoadDrawing::in_switch);
         },
         0, 0, true, "show_event_tags"},
        {"the key-info panel's button",
         [&] {
             s.info_on = 0;
             w.C_info_Click();
         },
         0, 0, true, "show_event_tags"},
        {"a price-volume range",
         [&] {
             ui::test::click(w.C_pq);
             ui::test::mouse_down(w.P_main_m, x_of_bar(days - 25), 1000);
             ui::test::mouse_up(w.P_main_m, x_of_bar(days - 5), 1000);
         },
         0, 0, true, "draw_price_qty"},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        failures.clear();
        steps.clear();
        at_painters.reset();
        const std::uint64_t before = db::open_db_calls();
        m.move();
        ASSERT_TRUE(at_painters.has_value());
        EXPECT_EQ(db::open_db_calls(), *at_painters);  // the painters opened nothing
        EXPECT_EQ(*at_painters > before, m.reads);
        EXPECT_TRUE(failures.empty()) << failures.front();
        if (m.drawing) {
            EXPECT_NE(std::find(steps.begin(), steps.end(), m.drawing), steps.end()) << m.drawing;
            EXPECT_GT(s.info_line_count + s.pq_count, 0);  // it drew what was read
        }
        if (m.period == 0) continue;
        // The bars the rows were held for: those the drawing showed, or more.
        const chart::DrawnBars bars = chart::drawn_bars(s, w.P_main_m.scale_width(), s.bar_width);
        EXPECT_EQ(bars.end, s.end_bar);
        EXPECT_LE(bars.first, s.first_bar);
        const auto moved = pictures();
        if (m.period == 1) {
            EXPECT_GT(std::get<4>(moved), 100);  // the in/out-flow marks were found
            EXPECT_GT(std::get<5>(moved), 100);  // and the chip rows
        }
        // The same view of a chart loaded afresh, with every row read.
        const std::vector<chart::StockRow> rows = s.stock_rows.rows;
        load(false);
        read_rows("2330");
        ASSERT_EQ(s.stock_rows.rows.size(), static_cast<std::size_t>(days));
        s.kept_overlays.get() = {};
        if (m.period == 2) chart::show_period_series(s, 2);
        if (m.period == 1) s.end_bar = m.end_bar;
        s.recalc_flag = -1;
        chart::redraw_all(w, s);
        EXPECT_TRUE(failures.empty()) << failures.front();
        EXPECT_TRUE(pictures() == moved);
        // Back to the chart as the moves left it.
        load(true);
        s.stock_rows.rows = rows;
        s.stock_rows.older = rows.size() < static_cast<std::size_t>(days);
        if (m.period == 2) chart::show_period_series(s, 2);
        if (m.period == 1) s.end_bar = m.end_bar;
    }
    chart::set_redraw_trace(nullptr);
    chart::set_paint_failure_sink(nullptr);
}

// The main pane drawn twice from the same state, with another view drawn
// between and no background file, is the same picture: the drawing between
// neither shows through nor leaves its pen (the grid's built-in colour is
// the pane's own).
TEST_F(TrendChipPanes, TheMainPaneDrawnTwiceFromOneStateIsOnePicture) {
    chart::ChartState& s = chart::chart_state();
    folder.add_stock("2330", "測試");
    write_overlay_settings(folder);
    wide_panes();
    set_days("2330", 300, wave_bar);
    chart::StockLoad load = chart::load_stock({s.cur_stk, 1, false, {}, true});
    chart::apply_stock_load(s, load);
    s.desk_setup[settings_files::desk::price_grid_style] = "直線";
    s.desk_setup[settings_files::desk::price_grid_color] = "";  // the grid in the pane's own colour
    const auto draw = [&](int end_bar) {
        s.end_bar = end_bar;
        s.kept_overlays.get() = {};
        chart::redraw_all(w, s);
        return w.P_main_m.backing_image().copy();
    };
    const QImage first = draw(300);
    ASSERT_GT(first.width(), 100);
    EXPECT_NE(draw(250), first);
    EXPECT_EQ(draw(300), first);
}

// The same for the sub-panes, their left panels and the comparison strip:
// drawn twice from one state with another view between, no background file
// and no colour of the reference lines, each is the same picture.
TEST_F(TrendChipPanes, TheSubPanesDrawnTwiceFromOneStateAreOnePicture) {
    chart::ChartState& s = chart::chart_state();
    flow_stock(4, 300);
    chart::StockLoad load = chart::load_stock({s.cur_stk, 1, false, {}, true});
    chart::apply_stock_load(s, load);
    s.inout_days = 200;
    s.desk_setup[settings_files::desk::ref_line_color] = "";  // the reference lines in their built-in colour
    show({chart::tec::qty, chart::tec::inout, chart::tec::chip, chart::tec::qty}, {0, 0, 0, 0});
    ui::Canvas* const panes[] = {&w.P_d1_m, &w.P_d2_m, &w.P_d3_m,   &w.P_d4_m,   &w.P_d1_l,  &w.P_d2_l,
                                 &w.P_d3_l, &w.P_d4_l, &w.P_comp_l, &w.P_comp_m, &w.P_comp_r};
    const char* const names[] = {"P_d1_m", "P_d2_m", "P_d3_m",   "P_d4_m",   "P_d1_l",  "P_d2_l",
                                 "P_d3_l", "P_d4_l", "P_comp_l", "P_comp_m", "P_comp_r"};
    const auto draw = [&](int end_bar) {
        s.end_bar = end_bar;
        s.kept_overlays.get() = {};
        s.recalc_flag = -1;  // the chip pane takes its rows again
        chart::redraw_all(w, s);
        for (int column = 0; column < 3; ++column) chart::P_comp_Paint(w, s, column);
        std::vector<QImage> pictures;
        for (ui::Canvas* c : panes) pictures.push_back(c->backing_image().copy());
        return pictures;
    };
    const std::vector<QImage> first = draw(300);
    const std::vector<QImage> between = draw(250);
    const std::vector<QImage> again = draw(300);
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(names[i]);
        if (i < 4) {
            ASSERT_GT(first[i].width(), 100);
            EXPECT_NE(between[i], first[i]);
        }
        EXPECT_EQ(again[i], first[i]);
    }
}

TEST_F(TrendChipPanes, ChipRowsFillZeroBalancesAndMatchBarsByDate) {
    const auto row = [](int date, float f_diff, float margin, float holding) {
        chart::ChipDayRow r;
        r.date = date;
        r.v[0] = f_diff;
        r.v[4] = margin;
        r.v[7] = holding;
        r.baln = {float(date % 100), 0, 0, 0};
        return r;
    };
    // Margin 500, 0, 0, 520; holdings 1,000 then zeros with f_diff 30 and
    // -10; the bar of the 4th has no row of its own.
    const std::vector<chart::ChipDayRow> rows = {row(1130301, 0, 500, 1000), row(1130302, 30, 0, 0),
                                                 row(1130303, -10, 0, 0), row(1130305, 5, 520, 2000)};
    std::vector<chart::ChipValues> v;
    std::vector<chart::ChipBalances> b;
    chart::match_chip_rows({1130301, 1130302, 1130303, 1130304, 1130305}, rows, v, b);
    ASSERT_EQ(v.size(), 5u);
    const std::vector<float> margin = {v[0][4], v[1][4], v[2][4], v[3][4], v[4][4]};
    EXPECT_EQ(margin, (std::vector<float>{500, 500, 500, 500, 520}));
    const std::vector<float> holding = {v[0][7], v[1][7], v[2][7], v[3][7], v[4][7]};
    EXPECT_EQ(holding, (std::vector<float>{1000, 1030, 1020, 1020, 2000}));
    EXPECT_EQ(v[3][0], 0);  // no row: no flows
    EXPECT_EQ(b[3][0], 3);  // and the balances of the bar before
    // A first row with a zero margin keeps 0; a zero holding becomes its f_diff.
    chart::match_chip_rows({1130302}, rows, v, b);
    EXPECT_EQ(v[0][4], 0);
    EXPECT_EQ(v[0][7], 30);
}

TEST_F(TrendChipPanes, ChipScaleStepWideningAndReferenceLines) {
    chart::ChipLines c;
    c.v = {100, -20};
    c.change = {0, -120};
    const chart::ChipScale sc = chart::chip_scale(4, 1, c);
    EXPECT_EQ(sc.step, 60);
    EXPECT_FLOAT_EQ(float(sc.top2), 112);
    EXPECT_FLOAT_EQ(float(sc.bottom2), -33.2f);
    EXPECT_EQ(chart::chip_ref_values(4, sc), (std::vector<long long>{0, 60}));

    // Group A by day stacks the amounts on the balances: top 1,400, bottom 0.
    chart::ChipLines a;
    a.v = {-300, 200};
    a.baln = {1000, 1200};
    const chart::ChipScale sa = chart::chip_scale(0, 1, a);
    EXPECT_EQ(sa.top, 1400);
    EXPECT_EQ(sa.bottom, 0);
    EXPECT_EQ(chart::chip_ref_values(0, sa).front(), 0);
    // Group D: the sell side sets the bottom, by day and by week.
    chart::ChipLines d;
    d.v = {500};
    d.sell = {-700};
    EXPECT_EQ(chart::chip_scale(8, 1, d).bottom, -700);
    EXPECT_EQ(chart::chip_scale(8, 2, d).bottom, -700);
    EXPECT_EQ(chart::chip_scale(8, 2, d).top, 500);
    // A range of 1 gives a step of 0 and the two half-band lines.
    chart::ChipLines flat;
    flat.v = {1, 0};
    EXPECT_EQ(chart::chip_scale(11, 1, flat).step, 0);
    // Every value below zero: the upper half-band line keeps its sign.
    chart::ChipLines neg;
    neg.v = {-100, -300};
    const chart::ChipScale sn = chart::chip_scale(11, 1, neg);
    EXPECT_EQ(chart::chip_ref_values(11, sn), (std::vector<long long>{-40, -100}));

    // The cumulative line's fit.
    EXPECT_NEAR(chart::chip_cum_fit(300, -50, 500, -100), 300.0 / 450, 1e-9);
    EXPECT_NEAR(chart::chip_cum_fit(-200, -600, 200, -400), 600.0 / 360, 1e-9);
    EXPECT_EQ(chart::chip_cum_fit(0, 0, 0, 0), 0);

    EXPECT_EQ(chart::chip_title(7, "222   台指期"), "未平倉");
    for (const char* stk : {"2330  台積電", "000   加權指數", "011   水泥", "900   x"})
        EXPECT_EQ(chart::chip_title(7, stk), "外資持");
}

// The window's load in the day period leaves the week and month chips for
// later: switched to weeks or months, the chip pane shows a whole load's
// chips.
TEST_F(TrendChipPanes, WeekAndMonthChipPanesAfterADayLoadShowTheWholeLoadsChips) {
    chart::ChartState& s = chart::chart_state();
    folder.add_stock("2330", "測試");
    set_days("2330", 60, [](int b, test_support::day_bar& r) {
        r.extra = {{"f_diff", 10.0 * b + 0.3}, {"ts_today_qty", 500.0 + b}};
    });
    const chart::StockLoad whole = chart::load_stock({s.cur_stk});
    chart::StockLoad later = chart::load_stock({s.cur_stk, 1, false, {}, true});
    ASSERT_FALSE(later.chips_read);
    chart::apply_stock_load(s, later);
    show({chart::tec::chip, chart::tec::chip}, {0, 4});
    for (const int period : {2, 3}) {
        SCOPED_TRACE(period);
        const chart::Series& chips = period == 2 ? whole.week_chip_series : whole.month_chip_series;
        const int count = period == 2 ? whole.week_count : whole.month_count;
        s.period_mode = period;
        s.first_bar = 2;
        s.end_bar = count;
        chart::hold_drawn_rows(w, s);  // as the period switch's redraw does
        chart::draw_tec_pane(w, s, 1);
        chart::draw_tec_pane(w, s, 2);
        ASSERT_EQ(tec_cell(s, chart::kTecCountRow, 0), count);
        for (int k = 1; k <= count; ++k) {
            EXPECT_EQ(tec_cell(s, k, 0), chips(k, chart::chip::f_diff)) << "bar " << k;
            EXPECT_EQ(tec_cell(s, k, 3), chips(k, chart::chip::ts_today_qty)) << "bar " << k;
        }
        EXPECT_NE(tec_cell(s, count, 0), 0);
    }
}

TEST_F(TrendChipPanes, ChipPaneStacksTheDayAmountOnTheBalanceAndReloadsOnAViewChange) {
    chart::ChartState& s = chart::chart_state();
    // Foreign net buying 200 on a balance of 1,000 every day, but -300 on
    // bar 40; the margin balance rises by 10 a day.
    set_days("2330", 60, [](int b, test_support::day_bar& r) {
        r.extra = {{"f_diff", b == 40 ? -300.0 : 200.0},
                   {"f_baln", 1000.0},
                   {"ts_today_qty", 500.0 + 10 * b},
                   {"b_buy", 500.0},
                   {"b_sale", b == 40 ? 300.0 : 700.0}};
    });
    s.first_bar = 21;
    s.recalc_flag = -1;
    show({chart::tec::chip, chart::tec::chip, chart::tec::chip}, {0, 4, 8});
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(s.pane_tec[1], 1);
    EXPECT_EQ(tec_cell(s, chart::kTecKindRow, 0), 20);
    EXPECT_EQ(s.chip_row_count, 41);  // bars 20..60
    EXPECT_EQ(s.recalc_flag, 0);
    EXPECT_EQ(s.chip_offset_on, -1);  // diff.inf's check is on
    EXPECT_EQ(tec_cell(s, 41, 0), 200);
    const chart::SubPane pane = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 1);
    const chart::ValueScale v{pane.H, s.pane_scale[1], s.pane_base[1]};
    picture(w.P_d1_m, "trend_chip_pane.png");
    // Bar 50: 0..1,000 in the net-sell colour, 1,000..1,200 in the net-buy
    // colour; bar 40 the other way round.
    const double x50 = pane.geo.left(50) + 20, x40 = pane.geo.left(40) + 20;
    EXPECT_EQ(ui::test::pixel(w.P_d1_m, x50, v.y(500)), kSell);
    EXPECT_EQ(ui::test::pixel(w.P_d1_m, x50, v.y(1150)), kBuy);
    EXPECT_EQ(ui::test::pixel(w.P_d1_m, x40, v.y(500)), kBuy);
    EXPECT_EQ(ui::test::pixel(w.P_d1_m, x40, v.y(1250)), kSell);

    // Margin (group C): the balance line, the change bars switched on.
    chart::draw_tec_pane(w, chart::chart_state(), 2);
    EXPECT_EQ(tec_cell(s, 851, 3), 1);
    EXPECT_EQ(tec_cell(s, 41, 3), 1100);
    EXPECT_EQ(tec_cell(s, 41, 4), 10);
    // Big orders (group D): buy 500, sell -700 gives a net -200 bar.
    chart::draw_tec_pane(w, chart::chart_state(), 3);
    EXPECT_EQ(tec_cell(s, 41, 7), -700);
    const chart::SubPane d = *chart::sub_pane(w, chart::chart_state(), chart::chart_state(), 3);
    const chart::ValueScale dv{d.H, s.pane_scale[3], s.pane_base[3]};
    EXPECT_EQ(ui::test::pixel(w.P_d3_m, d.geo.left(50) + 20, dv.y(-100)), kSell);

    // Scrolling without the flag set reloads the rows of the new view.
    s.first_bar = 11;
    s.end_bar = 50;
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(s.chip_row_count, 41);      // bars 10..50
    EXPECT_EQ(tec_cell(s, 31, 0), -300);  // bar 40 at row 40 - 10 + 1
    // The view's end alone moved back and forth: bars 10..49, then 10..50.
    for (const int end : {49, 50}) {
        s.end_bar = end;
        chart::draw_tec_pane(w, chart::chart_state(), 1);
        EXPECT_EQ(s.chip_row_count, end - 9);
    }
    // The same view is drawn from the stored rows; the rows come with the
    // stock's load, so a changed table shows once the stock is read again.
    folder.exec(db::Database::user, "update \"2330\" set f_diff = 7");
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(tec_cell(s, 31, 0), -300);
    s.recalc_flag = -1;
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(tec_cell(s, 31, 0), -300);
    read_rows("2330");
    s.recalc_flag = -1;
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(tec_cell(s, 31, 0), 7);

    // A minute period shows the title alone.
    s.period_mode = 5;
    tec_cell(s, chart::kTecKindRow, 0) = 0;
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    EXPECT_EQ(tec_cell(s, chart::kTecKindRow, 0), 20);
}

// A day of every chip column, each its own value, and in/out flows.
void chip_day(int b, test_support::day_bar& r) {
    const double x = b + 0.25;
    r.c = 100.0 + b % 13;
    r.o = r.c - 1;
    r.h = r.c + 2;
    r.l = r.c - 3;
    r.qty = 1000.0 + 10 * b;
    r.extra = {{"in_qty", 1.0 + b % 7},        {"out_qty", 2.0 + b % 5},         {"ts_ch_baln", 3.0 + b % 9},
               {"f_diff", b % 4 ? x : -3 * x}, {"t_diff", 0.5 * x - 40},         {"s_diff", 7.0 - b % 15},
               {"m_diff", b % 6 - 2.5},        {"ts_today_qty", 500.0 + b % 21}, {"ch_today_qty", 80.0 + b % 17},
               {"f_total", 3000.0 - b % 31},   {"b_buy", 60.0 + b % 11},         {"n_buy", 40.0 + b % 19},
               {"b_sale", 55.0 + b % 23},      {"n_sale", 45.0 + b % 29},        {"f_baln", 1000.0 + x},
               {"t_baln", 200.0 + b % 8},      {"s_baln", 90.0 - b % 10},        {"m_baln", 30.0 + b % 12}};
}

// Rows of `code` before `key` moved to the end of the table (written out of
// date order: a load reads them through the date index).
void move_older_rows(test_support::DataFolder& folder, const std::string& code, const std::string& key) {
    const std::string t = "\"" + code + "\"", before = " where stk_date < '" + key + "'";
    folder.exec(db::Database::user, "create table moved as select * from " + t + before);
    folder.exec(db::Database::user, "delete from " + t + before);
    folder.exec(db::Database::user, "insert into " + t + " select * from moved");
    folder.exec(db::Database::user, "drop table moved");
}

// The chip pane after a load, whichever way the load read the day table,
// draws what it draws from a whole read of the table: the load keeps the
// rows without the cells only the chip pane reads, and the pane has them
// read for the rows it reaches, and only those.
TEST_F(TrendChipPanes, TheChipPaneAfterALoadDrawsWhatAWholeReadDraws) {
    chart::ChartState& s = chart::chart_state();
    wide_panes();
    std::vector<std::string> failures;
    chart::set_paint_failure_sink([&](const std::string& line) { failures.push_back(line); });
    const int days = chart::kHeldStockRows + 100;
    for (const bool out_of_order : {false, true}) {
        SCOPED_TRACE(out_of_order ? "out of date order" : "in date order");
        const std::string code = out_of_order ? "1101" : "2330";
        folder.add_stock(code, "測試");
        pane_test::set_view_and_desk(s, kRef);
        const std::vector<std::string> keys = set_days(code, days, chip_day);
        if (out_of_order) move_older_rows(folder, code, keys[400]);
        show({chart::tec::chip, chart::tec::chip, chart::tec::chip, chart::tec::chip}, {0, 4, 8, 3});
        const auto draw = [&] {
            failures.clear();
            s.recalc_flag = -1;
            chart::redraw_all(w, s);
            for (int p = 1; p <= 4; ++p) chart::draw_tec_pane(w, s, p);
            return std::tuple{w.P_d1_m.backing_image().copy(),
                              w.P_d2_m.backing_image().copy(),
                              w.P_d3_m.backing_image().copy(),
                              w.P_d4_m.backing_image().copy(),
                              s.chip_rows,
                              s.chip_offset_buf};
        };
        chart::StockLoad load = chart::load_stock({s.cur_stk, 1, false, {}, true});
        chart::apply_stock_load(s, load);
        s.end_bar = days;
        s.bar_width = 1.25f;
        const auto drawn = draw();
        EXPECT_TRUE(failures.empty()) << failures.front();
        ASSERT_GT(s.chip_row_count, 100);
        // The rows reached are those of a whole read; the one before them is
        // left as the load kept it.
        chart::StockRows kept = s.stock_rows;
        read_rows(code);
        const chart::StockRows& whole = s.stock_rows;
        const int first = kept.at_or_before(keys[static_cast<std::size_t>(s.first_bar - 2)]);
        ASSERT_GT(first, 0);
        EXPECT_TRUE(kept.rows[static_cast<std::size_t>(first - 1)].chips_later);
        const std::size_t shift = whole.rows.size() - kept.rows.size();
        for (std::size_t r = static_cast<std::size_t>(first); r < kept.rows.size(); ++r) {
            const chart::StockRow &g = kept.rows[r], &want = whole.rows[r + shift];
            ASSERT_EQ(g.key, want.key);
            EXPECT_FALSE(g.chips_later) << g.key;
            EXPECT_EQ(g.chips, want.chips) << g.key;
            EXPECT_EQ(g.balances, want.balances) << g.key;
            EXPECT_EQ(g.chips_empty, want.chips_empty) << g.key;
        }
        EXPECT_EQ(draw(), drawn);
        EXPECT_TRUE(failures.empty()) << failures.front();
    }
    chart::set_paint_failure_sink(nullptr);
}

// A row deleted from the day table between the load and the chip pane's
// first drawing of it: the chip pane reports that the table changed, at
// every drawing, and the in/out-flow pane and marks draw on.
// The day chip pane on rows whose big-order, retail and holding cells are
// empty (a folder filled from the exchanges' public data): those cells are
// no data, and the foreign net buying and its balance are drawn.
TEST_F(TrendChipPanes, EmptyChipCellsAreNoDataInTheDayChipPane) {
    chart::ChartState& s = chart::chart_state();
    std::vector<std::string> failures;
    chart::set_paint_failure_sink([&](const std::string& line) { failures.push_back(line); });
    set_days("2330", 60, [](int, test_support::day_bar& r) {
        r.extra = {{"f_diff", 200.0},   {"f_baln", 1000.0}, {"t_baln", nullptr}, {"b_buy", nullptr},
                   {"b_sale", nullptr}, {"n_buy", nullptr}, {"in_qty", nullptr}, {"out_qty", nullptr}};
    });
    s.first_bar = 21;
    s.recalc_flag = -1;
    show({chart::tec::chip, chart::tec::chip, chart::tec::chip}, {0, 4, 8});
    chart::draw_tec_pane(w, chart::chart_state(), 1);
    chart::draw_tec_pane(w, chart::chart_state(), 3);
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(s.chip_row_count, 41);
    EXPECT_EQ(tec_cell(s, 41, 0), 200);
    EXPECT_EQ(tec_cell(s, 41, 7), 0);  // big orders: no data
    chart::set_paint_failure_sink({});
}

TEST_F(TrendChipPanes, ARowDeletedAfterTheLoadFailsTheChipPaneOnly) {
    chart::ChartState& s = chart::chart_state();
    wide_panes();
    std::vector<std::string> failures;
    chart::set_paint_failure_sink([&](const std::string& line) { failures.push_back(line); });
    const int days = 300;
    for (const bool out_of_order : {false, true}) {
        SCOPED_TRACE(out_of_order ? "out of date order" : "in date order");
        const std::string code = out_of_order ? "1101" : "2330";
        folder.add_stock(code, "測試");
        pane_test::set_view_and_desk(s, kRef);
        const std::vector<std::string> keys = set_days(code, days, chip_day);
        if (out_of_order) move_older_rows(folder, code, keys[100]);
        s.pan3_on = -1;  // the in/out-flow marks
        show({chart::tec::inout, chart::tec::chip}, {0, 0});
        chart::StockLoad load = chart::load_stock({s.cur_stk, 1, false, {}, true});
        chart::apply_stock_load(s, load);
        s.inout_days = 20;
        s.end_bar = days;
        s.bar_width = 1.25f;
        folder.exec(db::Database::user,
                    "delete from \"" + code + "\" where stk_date = '" + keys[static_cast<std::size_t>(days - 5)] + "'");
        for (int n = 0; n < 2; ++n) {
            failures.clear();
            s.recalc_flag = -1;
            chart::redraw_all(w, s);
            chart::draw_tec_pane(w, s, 1);
            chart::draw_tec_pane(w, s, 2);
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_NE(failures[0].find("日資料已變更，請重新載入"), std::string::npos) << failures[0];
            EXPECT_EQ(s.stock_rows.failure, "");
            EXPECT_GT(w.frame_marks.inout_count, 100);
            EXPECT_EQ(tec_cell(s, chart::kTecCountRow, 0), 20);  // the in/out-flow pane's days
        }
    }
    chart::set_paint_failure_sink(nullptr);
}

}  // namespace
