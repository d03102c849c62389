// The chart window's opening (Form_Load), its stock loading, and the frame
// opening it at start-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include "app/mdi_form1.h"
#include "app/shell_state.h"
#include "app/windows.h"
#include "chart/chart_state.h"
#include "chart/render/redraw.h"
#include "chart/shell/f_pan.h"
#include "chart/windows.h"
#include "common/records.h"
#include "common/stock_list.h"
#include "data/db/connection.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "support/shown_words.h"
#include "ui_support/harness.h"

namespace {

void write_records(const std::filesystem::path& file, std::initializer_list<std::string> texts) {
    common::RecordWriter w;
    for (const auto& t : texts) w.text_line(t);
    w.save(file.string());
}

class ChartWindow : public ui::test::WindowTest {
protected:
    ChartWindow() {
        chart::register_windows();
        app::shell() = app::ShellState{};
        common::stock_list() = common::StockList{};
        chart::chart_state() = chart::ChartState{};
        platform.clock.set(2014, 1, 6, 10, 0, 0);

        folder.add_stock("1101", "台泥");
        folder.add_day_bars("1101", {{"A30102", 14, 14.5, 13.8, 14.1, 800, 0.1, {{"stk_num", 80}}},
                                     {"A30103", 14.1, 15, 14, 14.8, 900, 0.7, {{"stk_num", 90}}}});
        common::stock_list().stk_list[0] = "1101  台泥";
        app::shell().frame_w = 24000;
        app::shell().grid_area_h = 8000;
        app::shell().pan_area_h = 9000;
    }
    ~ChartWindow() override {
        chart::chart_state() = chart::ChartState{};
        app::shell() = app::ShellState{};
        common::stock_list() = common::StockList{};
    }
    chart::f_pan& open() { return static_cast<chart::f_pan&>(ui::show_form("f_pan")); }
    // The width of the quote grid's columns.
    static double quote_columns_width(chart::f_pan& w) {
        double sum = 0;
        for (int c = 0; c < w.MSF1.cols(); ++c) sum += w.MSF1.col_width(c);
        return sum;
    }
    // The main frame, 1600 x 1000 pixels, after start-up has opened the chart
    // (maximized) in it.
    app::MDIForm1& start_up() {
        app::register_windows();
        write_records(folder.file("anno.inf"), {"OFF"});
        folder.add_stock("2330", "台積電");
        folder.add_day_bars("2330", {{"A30103", 130, 131, 129, 130.5, 30000}});
        auto& frame = static_cast<app::MDIForm1&>(ui::show_form("MDIForm1"));
        frame.set_window_state(ui::WindowState::normal);
        frame.move(0, 0, 24000, 15000);
        ui::do_events();
        frame.Timer2.tick();
        ui::do_events();
        return frame;
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(ChartWindow, OpensWithItsSettingsAndTheStockOfSlotZero) {
    write_records(folder.file("pan_info.txt"), {"4"});
    write_records(folder.file("tec_1.inf"), {"KD", "RSI", "MACD", "無此指標", "W%R", "DMI"});
    for (auto [name, no, seq] : {std::tuple{"KD", 6, 1}, {"RSI", 7, 2}, {"MACD", 9, 3}, {"W%R", 10, 4}, {"DMI", 15, 5}})
        folder.insert(db::Database::comb, "tec", {{"tec_name", name}, {"tec_no", no}, {"seq", seq}});
    folder.insert(db::Database::comb, "pres", {{"stk_no", "0000"}, {"price", 0}, {"wt", 1030103}});
    folder.add_alldata("2330", {{"A30103", 1, 1, 1, 1, 1}});
    write_records(folder.file("gold.inf"), {"2"});
    write_records(folder.file("ma.inf"), {"y"});
    folder.write_file("main.inf", "1\r\n0.75\r\n0.7\r\n0.6\r\n0.5\r\n");
    write_records(folder.file("onstk.inf"), {"0106", "1101", "36000", "2330", "36100"});
    common::RecordWriter desk;
    for (int i = 1; i <= 50; ++i) desk.text_line(i == 37 ? "D:\\pics\\wall.bmp" : i == 38 ? "255" : "0");
    desk.save(folder.file("intable.fng").string());

    chart::f_pan& w = open();
    const chart::ChartState& s = chart::chart_state();

    EXPECT_TRUE(w.startup_problems().empty());
    EXPECT_TRUE(ui::test::messages().empty());
    EXPECT_EQ(w.caption(), "看盤畫面");
    EXPECT_EQ(s.cur_stk, "1101  台泥");
    EXPECT_EQ(s.pan_active, -1);
    // The stock is loaded and shown as the day period.
    EXPECT_EQ(s.day_count, 2);
    EXPECT_EQ(s.period_mode, 1);
    EXPECT_EQ(s.end_bar, 2);
    EXPECT_EQ(s.last_bar, 2);
    EXPECT_EQ(s.disp_series(2, chart::col::date), 1030103);
    EXPECT_FLOAT_EQ(s.disp_series(2, chart::col::close), 14.8f);
    EXPECT_FLOAT_EQ(s.disp_series(2, chart::col::disp_trades), 90);
    EXPECT_EQ(s.disp_series(2, chart::col::marker), 0);
    EXPECT_EQ(s.last_bar_date, "A30103");
    EXPECT_EQ(w.L_stkno.caption(), "1101");
    EXPECT_EQ(w.L_stkname.caption(), " 台泥");
    EXPECT_EQ(s.recalc_flag, -1);
    // Settings.
    EXPECT_EQ(s.data_date, "1030103");
    EXPECT_EQ(s.last_data_date, "A30103");
    EXPECT_EQ(s.tec_count, 6);
    EXPECT_EQ(s.tec_list_no[3], 9);
    EXPECT_EQ(s.tec_list_no[4], 0);  // a name without a catalogue row keeps its place
    EXPECT_EQ(s.tec_list_seq[6], 5);
    EXPECT_EQ(s.tec_pane_count, 4);
    EXPECT_EQ(w.T_tec_num.text(), "4");
    EXPECT_EQ(w.VScroll1.min(), 1);
    EXPECT_EQ(w.VScroll1.max(), 3);
    EXPECT_EQ(s.gold_mode, 2);
    EXPECT_EQ(s.ma_deduct_on, -1);
    EXPECT_FLOAT_EQ(s.main_rate[1], 0.75f);
    EXPECT_EQ(s.pane_top[1][2], 6331);
    EXPECT_EQ(s.desk_setup[37], "C:\\pics\\wall.bmp");
    EXPECT_EQ(s.desk_wallpaper, "C:\\pics\\wall.bmp");
    EXPECT_EQ(w.L_stkno.fore_color(), ui::RGB(255, 0, 0));
    EXPECT_EQ(s.onstk_count, 2);
    EXPECT_EQ(s.onstk_pts[2][0], 2330);
    // Start values and tables.
    EXPECT_EQ(s.bar_width, 1.25f);
    EXPECT_EQ(s.right_blank, 4);
    EXPECT_EQ(s.rev_on, -1);
    // The first-drawing flag was set, and the window's first repaint of the
    // main pane used it up (that drawing draws nothing).
    EXPECT_EQ(s.skip_draw_once, 0);
    EXPECT_EQ(s.cross_y[5], -80);
    EXPECT_EQ(s.line_pt_y[4][2], -180);
    EXPECT_EQ(s.light3_mode, 3);
    EXPECT_EQ(s.ana_date, "0");
    EXPECT_EQ(s.tec_page_map[15], 3);
    EXPECT_EQ(s.tec_page_map[33], 34);
    EXPECT_EQ(s.min_rows_max, 1620);
    EXPECT_EQ(s.slot_of_minute[425], 55);
    EXPECT_EQ(s.slot_times[56], "1330");
    EXPECT_EQ(w.Cb_onl.text(), "無");
    EXPECT_EQ(w.Cb_t6.text(), "靈敏");
    EXPECT_FALSE(w.L_light3.visible());
    EXPECT_EQ(app::shell().pan_command, "chg_wall");
    EXPECT_EQ(app::shell().side_panel_w, 6900);
    EXPECT_TRUE(w.Timer5.running());
    EXPECT_EQ(w.Timer5.interval(), 200);
    EXPECT_TRUE(w.Timer1.running());
}

TEST_F(ChartWindow, MissingFilesAndAStockThatCannotBeLoadedLeaveTheRestRunning) {
    // No settings file at all, and slot 0 names a stock that is not listed.
    common::stock_list().stk_list[0] = "9999  無此股";
    app::shell().frame_w = 20000;
    ui::test::answer_next_message(ui::Button::ok);

    chart::f_pan& w = open();
    const chart::ChartState& s = chart::chart_state();

    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].title, "錯誤訊息");
    EXPECT_NE(ui::test::messages()[0].text.find("9999"), std::string::npos);
    EXPECT_TRUE(w.startup_problems().empty());
    EXPECT_EQ(s.day_count, 0);
    EXPECT_EQ(s.period_mode, 1);
    EXPECT_EQ(s.tec_count, 0);
    EXPECT_EQ(s.tec_pane_count, 3);
    EXPECT_EQ(w.T_tec_num.text(), "3");
    EXPECT_EQ(w.VScroll1.max(), 1);
    EXPECT_EQ(s.gold_mode, 1);
    EXPECT_EQ(s.ma_deduct_on, 0);
    EXPECT_EQ(s.main_rate, (std::array<float, 5>{1, 0.8f, 0.7f, 0.6f, 0.5f}));
    EXPECT_EQ(s.onstk_count, 0);
    EXPECT_EQ(s.desk_wallpaper, "");
    EXPECT_EQ(s.slot_of_minute[0], 2);
    EXPECT_EQ(s.min_slot_table.start[0][0], "0905");
    EXPECT_EQ(app::shell().pan_command, "chg_wall");
    EXPECT_EQ(app::shell().side_panel_w, 4900);
    EXPECT_TRUE(w.Timer5.running());
}

TEST_F(ChartWindow, BrokenSettingsAreToldOnceAndGetTheirDefaults) {
    write_records(folder.file("gold.inf"), {"abc"});
    folder.write_file("main.inf", "1\r\nzz\r\n");
    ui::test::answer_next_message(ui::Button::ok);

    chart::f_pan& w = open();
    const chart::ChartState& s = chart::chart_state();
    EXPECT_EQ(w.startup_problems().size(), 2u);
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].title, "注意");
    EXPECT_NE(ui::test::messages()[0].text.find("gold.inf"), std::string::npos);
    EXPECT_NE(ui::test::messages()[0].text.find("main.inf"), std::string::npos);
    EXPECT_EQ(s.gold_mode, 1);
    EXPECT_FLOAT_EQ(s.main_rate[1], 0.8f);
    EXPECT_EQ(s.day_count, 2);  // the stock still loaded
}

TEST_F(ChartWindow, DatabasesThatAreNoDatabasesAreToldInTheProgramsWords) {
    for (const char* name : {"comb.fan", "user.fan"}) {
        db::close_connections_to(folder.file(name));
        folder.write_file(name, "這不是資料庫\r\n" + std::string(4096, 'x'));
    }
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::answer_next_message(ui::Button::ok);
    open();
    const auto& shown = ui::test::messages();
    ASSERT_EQ(shown.size(), 2u);
    // The stock's load, then the settings of comb.fan: each box names its
    // file once, says what is wrong and what to do.
    const struct {
        const char* file;
        const char* name;
    } told[] = {{"C:\\tovek\\user.fan", "user.fan"}, {"C:\\tovek\\comb.fan", "comb.fan"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& text = shown[i].text;
        SCOPED_TRACE(text);
        EXPECT_NE(text.find(std::string("資料庫 ") + told[i].file + " 無法開啟：檔案不是資料庫"), std::string::npos);
        EXPECT_NE(text.find(std::string("以備份的 ") + told[i].name + " 取代此檔"), std::string::npos);
        EXPECT_EQ(text.find(std::string(told[i].name) + ": "), std::string::npos);
        EXPECT_EQ(test_support::foreign_words_in(text, folder.root()), "");
    }
    EXPECT_EQ(shown[0].text.rfind("無法載入股票 1101!!\n", 0), 0u);
    EXPECT_EQ(shown[1].title, "注意");
}

// Tables gone from the stores and a settings file that cannot be read: the
// opening and a reload say which file and what to do, in the program's words.
TEST_F(ChartWindow, TablesGoneFromTheStoresAreToldInTheProgramsWords) {
    chart::f_pan& w = open();
    for (const char* table : {"pres", "alldata", "stkname"})
        folder.exec(db::Database::comb, std::string("drop table ") + table);
    folder.write_file("tec_1.inf", "\"KD\"\r\n\"\xff\xff\xff\"\r\n");
    const std::size_t from = ui::test::messages().size();
    ui::test::answer_next_message(ui::Button::ok);
    EXPECT_FALSE(w.load_stk(chart::f_pan::LoadDrawing::in_switch));
    w.unload();
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::answer_next_message(ui::Button::ok);
    open();
    const auto& shown = ui::test::messages();
    ASSERT_EQ(shown.size(), from + 3);
    EXPECT_NE(shown.back().text.find("C:\\tovek\\tec_1.inf"), std::string::npos) << shown.back().text;
    for (std::size_t i = from; i < shown.size(); ++i) {
        EXPECT_NE(shown[i].text.find("C:\\tovek\\"), std::string::npos) << shown[i].text;
        EXPECT_EQ(test_support::foreign_words_in(shown[i].text, folder.root()), "") << shown[i].text;
    }
}

TEST_F(ChartWindow, AFailedReloadKeepsWhatTheChartShows) {
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    ASSERT_EQ(s.day_count, 2);
    s.rev_gap = 0.5f;

    s.cur_stk = "2330  台積電";  // not listed in this folder
    ui::test::answer_next_message(ui::Button::ok);
    EXPECT_FALSE(w.load_stk(chart::f_pan::LoadDrawing::in_switch));
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_NE(ui::test::messages()[0].text.find("2330"), std::string::npos);
    EXPECT_EQ(s.day_count, 2);
    EXPECT_FLOAT_EQ(s.day_series(2, chart::col::close), 14.8f);
    EXPECT_EQ(s.last_bar_date, "A30103");
    EXPECT_EQ(s.rev_gap, 0.5f);
    EXPECT_EQ(w.L_stkno.caption(), "1101");

    s.cur_stk = "1101  台泥";
    EXPECT_TRUE(w.load_stk(chart::f_pan::LoadDrawing::in_switch));
    EXPECT_EQ(s.rev_gap, 0);
}

TEST_F(ChartWindow, ActivationFlag) {
    app::register_windows();
    chart::f_pan& w = open();
    const chart::ChartState& s = chart::chart_state();
    EXPECT_EQ(s.pan_active, -1);
    ui::show_form("F_version");
    EXPECT_EQ(s.pan_active, 0);
    w.activate();
    EXPECT_EQ(s.pan_active, -1);
}

TEST_F(ChartWindow, TheReadOutsOfTheTitleStripHoldTheirTextsSideBySide) {
    chart::f_pan& w = open();
    EXPECT_FALSE(w.L_wait.visible());  // shown by the online switch only
    w.L_diff.set_caption("▲20.00 1.99%");
    EXPECT_GE(w.L_diff.widget()->width(), w.L_diff.widget()->sizeHint().width());
    const std::vector<ui::Label*> strip = {&w.L_stkno, &w.L_stkname, &w.L_date, &w.L_o,       &w.L_o_num,
                                           &w.L_h,     &w.L_h_num,   &w.L_l,    &w.L_l_num,   &w.L_c,
                                           &w.L_c_num, &w.L_diff,    &w.L_qty,  &w.L_qty_num, &w.L_k_stylus};
    for (std::size_t i = 0; i + 1 < strip.size(); ++i)
        EXPECT_LE(strip[i]->left() + strip[i]->width(), strip[i + 1]->left()) << strip[i]->name();
}

TEST_F(ChartWindow, TheButtonColumnStandsClearOfThePanesAndTheSideColumn) {
    chart::f_pan& w = open();
    chart::paint_all(w, chart::chart_state());
    const double panes_right = w.P_main_r.left() + w.P_main_r.width();
    const double side_right = w.C_tmp_stk.left() + w.C_tmp_stk.width();
    ASSERT_GT(panes_right, w.P_main_m.left() + w.P_main_m.width());
    const std::vector<ui::CommandButton*> column = {
        &w.C_day, &w.C_week, &w.C_month, &w.C_minuate, &w.C_rev,    &w.C_prev, &w.C_next,  &w.C_add,      &w.C_sub,
        &w.C_top, &w.C_bb,   &w.C_ff,    &w.C_last,    &w.C_online, &w.C_loop, &w.C_color, &w.C_tec_setup};
    for (std::size_t i = 0; i < column.size(); ++i) {
        const ui::CommandButton& b = *column[i];
        EXPECT_GE(b.left(), panes_right) << b.name();
        EXPECT_GE(b.left(), side_right) << b.name();
        for (std::size_t j = i + 1; j < column.size(); ++j) {
            const ui::CommandButton& o = *column[j];
            const bool apart = b.left() + b.width() <= o.left() || o.left() + o.width() <= b.left() ||
                               b.top() + b.height() <= o.top() || o.top() + o.height() <= b.top();
            EXPECT_TRUE(apart) << b.name() << " and " << o.name();
        }
    }
}

TEST_F(ChartWindow, TheFrameOpensTheChartAtStartUp) {
    app::register_windows();
    write_records(folder.file("anno.inf"), {"OFF"});
    folder.add_stock("2330", "台積電");
    folder.add_day_bars("2330", {{"A30103", 130, 131, 129, 130.5, 30000}});
    auto& frame = static_cast<app::MDIForm1&>(ui::show_form("MDIForm1"));
    EXPECT_FALSE(ui::is_form_loaded("f_pan"));
    frame.Timer2.tick();

    auto* w = ui::find_form<chart::f_pan>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->visible());
    ASSERT_NE(w->mdi_window(), nullptr);  // a document window of the frame
    EXPECT_EQ(chart::chart_state().cur_stk, "2330  台積電");
    EXPECT_EQ(chart::chart_state().day_count, 1);
    EXPECT_EQ(w->L_stkno.caption(), "2330");

    // It fills the frame's client area, at start-up and when opened again.
    for (int round = 0; round < 2; ++round) {
        ui::do_events();
        EXPECT_EQ(w->window_state(), ui::WindowState::maximized) << round;
        EXPECT_EQ(w->mdi_window()->size(), frame.mdi_area()->viewport()->size()) << round;
        EXPECT_GT(w->client_width(), ui::pixels_to_twips(frame.mdi_area()->viewport()->width() - 20)) << round;
        w->unload();
        ui::do_events();
        w = &static_cast<chart::f_pan&>(ui::show_form("f_pan"));
    }
}

// Opened maximized, the chart comes back from the frame's restore at the
// size its controls are laid out for, whole inside the frame's client area.
// Its panes are placed from the frame's size: restored, its client keeps
// the frame's area, and it shows its lowest pane and corner button whole,
// scrolled to its foot, as the maximized window shows them without
// scrolling.
TEST_F(ChartWindow, RestoredFromMaximizedItComesBackWholeInsideTheFrame) {
    auto& frame = start_up();
    auto* w = ui::find_form<chart::f_pan>();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->mdi_window(), nullptr);
    const QRect area = frame.mdi_area()->viewport()->rect();
    ASSERT_GE(area.width(), 1500);
    ASSERT_GE(area.height(), 700);

    for (int round = 0; round < 2; ++round) {  // at start-up, then opened again
        SCOPED_TRACE("round " + std::to_string(round));
        w->Timer5.tick();  // the quote grid's columns
        w->Timer1.tick();  // the panes laid out
        ui::do_events();
        EXPECT_EQ(w->window_state(), ui::WindowState::maximized);
        // The lowest shown sub-pane's corner button.
        QWidget* corner = nullptr;
        for (ui::CommandButton* b : {&w->C_d1, &w->C_d2, &w->C_d3, &w->C_d4})
            if (b->widget()->isVisibleTo(w->window_widget()) &&
                (!corner || b->widget()->mapTo(w->window_widget(), QPoint(0, 0)).y() >
                                corner->mapTo(w->window_widget(), QPoint(0, 0)).y()))
                corner = b->widget();
        ASSERT_NE(corner, nullptr);
        const auto shown_in = [corner](QWidget* view) {
            return view->rect().contains(QRect(corner->mapTo(view, QPoint(0, 0)), corner->size()));
        };
        EXPECT_TRUE(shown_in(w->window_widget()));
        if (auto* s = w->window_widget()->findChild<QScrollArea*>("client_scroller")) {
            EXPECT_FALSE(s->verticalScrollBar()->isVisible() || s->horizontalScrollBar()->isVisible());
        }
        w->set_window_state(ui::WindowState::normal);
        ui::do_events();
        EXPECT_EQ(w->window_state(), ui::WindowState::normal);
        EXPECT_GE(w->client_width(), ui::pixels_to_twips(area.width()));
        EXPECT_GE(w->client_height(), ui::pixels_to_twips(area.height()));
        auto* scroller = w->window_widget()->findChild<QScrollArea*>("client_scroller");
        ASSERT_NE(scroller, nullptr);
        EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
        EXPECT_TRUE(shown_in(scroller->viewport()));
        const QRect g = w->mdi_window()->geometry();
        EXPECT_TRUE(area.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height() << " in "
                                      << area.width() << "x" << area.height();
        // The panes, the button column and the whole quote grid at the
        // frame's layout, cut only by the frame's client area where that is
        // smaller.
        EXPECT_GE(w->client_width(), std::min(22000.0, ui::pixels_to_twips(area.width()) - 300));
        EXPECT_GE(w->client_width(), w->MSF1.left() + quote_columns_width(*w));
        EXPECT_GE(w->client_height(), std::min(11100.0, ui::pixels_to_twips(area.height()) - 900));
        w->unload();
        ui::do_events();
        w = &static_cast<chart::f_pan&>(ui::show_form("f_pan"));
        ui::do_events();
    }
}

// Opened on a 1600 x 1000 and on a 1366 x 768 screen and restored, the
// chart shows its lowest pane whole (the MACD pane with its corner button
// and its D-M line), scrolled to its foot; scrolled back up by the user it
// stays where it was put while the window is resized, and maximized again
// it needs no scrolling.
TEST_F(ChartWindow, RestoredOnEachScreenItShowsItsLowestPaneWhole) {
    auto& frame = start_up();
    chart::f_pan* w = nullptr;
    for (const QSize screen : {QSize(1600, 1000), QSize(1366, 768)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + " x " + std::to_string(screen.height()));
        if (auto* open = ui::find_form<chart::f_pan>()) open->unload();
        frame.move(0, 0, ui::pixels_to_twips(screen.width()), ui::pixels_to_twips(screen.height() - 19));
        ui::do_events();
        w = &static_cast<chart::f_pan&>(ui::show_form("f_pan"));
        ui::do_events();
        w->Timer5.tick();
        w->Timer1.tick();
        ui::do_events();
        w->set_window_state(ui::WindowState::normal);
        ui::do_events();
        auto* scroller = w->window_widget()->findChild<QScrollArea*>("client_scroller");
        ASSERT_NE(scroller, nullptr);
        ASSERT_TRUE(scroller->verticalScrollBar()->isVisible());
        // The lowest shown sub-pane: its drawing box, its right box and the
        // corner button on it.
        const std::array<std::array<QWidget*, 3>, 4> rows{{{w->P_d1_m.widget(), w->P_d1_r.widget(), w->C_d1.widget()},
                                                           {w->P_d2_m.widget(), w->P_d2_r.widget(), w->C_d2.widget()},
                                                           {w->P_d3_m.widget(), w->P_d3_r.widget(), w->C_d3.widget()},
                                                           {w->P_d4_m.widget(), w->P_d4_r.widget(), w->C_d4.widget()}}};
        const std::array<QWidget*, 3>* lowest = nullptr;
        for (const auto& row : rows)
            if (row[0]->isVisibleTo(w->window_widget())) lowest = &row;
        ASSERT_NE(lowest, nullptr);
        QWidget* view = scroller->viewport();
        const auto whole = [view](QWidget* c) {
            return view->rect().contains(QRect(c->mapTo(view, QPoint(0, 0)), c->size()));
        };
        for (QWidget* c : *lowest) EXPECT_TRUE(whole(c)) << c->objectName().toStdString();

        // Scrolled to the top, it stays there while the window grows.
        scroller->verticalScrollBar()->setValue(0);
        w->mdi_window()->resize(w->mdi_window()->size() + QSize(0, 4));
        ui::do_events();
        EXPECT_EQ(scroller->verticalScrollBar()->value(), 0);
    }
    w->set_window_state(ui::WindowState::maximized);
    ui::do_events();
    auto* scroller = w->window_widget()->findChild<QScrollArea*>("client_scroller");
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
}

// Opened again over a maximized report, the chart takes the frame; the
// frame's restore brings it back at the size its controls are laid out for,
// whole inside the frame, and leaves the report behind it as it stood.
TEST_F(ChartWindow, OpenedOverAMaximizedReportAndRestoredItComesBackWhole) {
    auto& frame = start_up();
    ui::find_form<chart::f_pan>()->unload();
    ui::do_events();
    ui::Form report("report", ui::FormKind::document);
    report.set_client_size(9000, 6000);
    report.set_window_state(ui::WindowState::maximized);
    report.show();
    ui::do_events();
    chart::f_pan& w = open();
    ui::do_events();
    ASSERT_EQ(w.window_state(), ui::WindowState::maximized);
    const QRect report_at = report.mdi_window()->geometry();
    const ui::WindowState report_state = report.window_state();

    w.mdi_window()->showNormal();  // the restore button
    ui::do_events();
    EXPECT_EQ(w.window_state(), ui::WindowState::normal);
    const QRect area = frame.mdi_area()->viewport()->rect(), g = w.mdi_window()->geometry();
    EXPECT_TRUE(area.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
    EXPECT_GE(w.client_width(), std::min(22000.0, ui::pixels_to_twips(area.width()) - 300));
    EXPECT_GE(w.client_height(), std::min(11100.0, ui::pixels_to_twips(area.height()) - 900));
    EXPECT_EQ(report.mdi_window()->geometry(), report_at);
    EXPECT_EQ(report.window_state(), report_state);
    w.unload();
    ui::do_events();
}

// A report opened over the maximized chart takes the frame; the chart, put
// back to the normal state by the switch, stands behind it at the size its
// panes and side column are laid out for, whole inside the frame's client
// area with its whole quote grid (not as the bare box a window has before it
// is given a size), and is maximized again when the report closes.
TEST_F(ChartWindow, AReportOverTheMaximizedChartLeavesItMaximizedWhenItCloses) {
    auto& frame = start_up();
    auto* w = ui::find_form<chart::f_pan>();
    ASSERT_NE(w, nullptr);
    const QRect area = frame.mdi_area()->viewport()->rect();
    w->Timer5.tick();  // the quote grid's columns

    for (bool maximized : {true, false}) {  // a report opened maximized, and one opened at its size
        SCOPED_TRACE(maximized ? "maximized report" : "report at its size");
        ASSERT_EQ(w->window_state(), ui::WindowState::maximized);
        ui::Form report("report", ui::FormKind::document);
        report.set_client_size(9000, 6000);
        if (maximized) report.set_window_state(ui::WindowState::maximized);
        report.show();
        ui::do_events();
        EXPECT_TRUE(report.is_active());
        EXPECT_EQ(w->window_state(), ui::WindowState::normal);
        const QRect g = w->mdi_window()->geometry();
        EXPECT_TRUE(area.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
        EXPECT_GE(w->client_width(), w->MSF1.left() + quote_columns_width(*w));
        EXPECT_GE(w->client_height(), std::min(11100.0, ui::pixels_to_twips(area.height()) - 900));
        report.mdi_window()->close();  // its close button
        // The window below becomes the active one (on a desktop the focus
        // moving to it does it).
        w->mdi_window()->mdiArea()->activateNextSubWindow();
        ui::do_events();
        // The report closed, the chart stands maximized again as it was left.
        EXPECT_TRUE(w->is_active());
        EXPECT_EQ(w->window_state(), ui::WindowState::maximized);
    }
}

// Opened from the menu right after start-up, the chart fills the frame and
// draws every pane where it stands. A window-system window of the chart's own
// (which the window system may still report at the size it was created with)
// would shrink the chart inside its maximized sub-window and cut the panes
// off at that size.
TEST_F(ChartWindow, OpenedFromTheMenuRightAfterStartUpItShowsEveryPaneWhole) {
    app::register_windows();
    write_records(folder.file("anno.inf"), {"OFF"});
    folder.add_stock("2330", "台積電");
    folder.add_day_bars("2330", {{"A30102", 128, 131, 127, 129, 20000}, {"A30103", 130, 131, 129, 130.5, 30000}});
    auto& frame = static_cast<app::MDIForm1&>(ui::show_form("MDIForm1"));
    frame.set_window_state(ui::WindowState::normal);
    frame.move(0, 0, 24000, 15000);
    frame.Timer2.tick();
    frame.menu("m11").click();

    auto* w = ui::find_form<chart::f_pan>();
    ASSERT_NE(w, nullptr);
    // What the window system would report for a window of the chart's own.
    if (QWindow* own = w->window_widget()->windowHandle()) {
        own->setWindowStates(Qt::WindowNoState);
        own->resize(320, 240);
    }
    ui::do_events();
    w->Timer1.tick();
    ui::do_events();

    // Then the frame is made smaller: the chart follows it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round == 1) {
            frame.move(0, 0, 21000, 13500);
            ui::do_events();
            w->Timer1.tick();
            ui::do_events();
        }
        EXPECT_EQ(w->window_state(), ui::WindowState::maximized);
        const QImage shown = w->window_widget()->grab().toImage();
        EXPECT_EQ(shown.size(), frame.mdi_area()->viewport()->size());
        // Each pane's far corner is on the window, showing what the pane drew.
        for (const ui::Canvas* pane : {&w->P_main_m, &w->P_d1_m, &w->P_d2_m, &w->P_d3_m}) {
            SCOPED_TRACE(pane->name());
            ASSERT_TRUE(pane->visible());
            const QWidget* c = pane->widget();
            const QPoint inside(c->width() - 2, c->height() - 2);
            const QPoint corner = c->mapTo(w->window_widget(), inside);
            ASSERT_TRUE(shown.rect().contains(corner)) << corner.x() << "," << corner.y();
            EXPECT_EQ(shown.pixel(corner), pane->backing_image().pixel(inside));
        }
        if (round == 0) {
            const auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path();
            EXPECT_TRUE(shown.save(QString::fromStdString((exe / "chart_from_menu.png").string())));
        }
    }
}

}  // namespace

TEST_F(ChartWindow, SensitivityComboStartsSensitiveAndIsReadByItsText) {
    chart::f_pan& w = open();
    EXPECT_FALSE(w.Cb_t6.visible());
    EXPECT_EQ(w.Cb_t6.text(), "靈敏");
    EXPECT_TRUE(w.light_sensitive());
    w.Cb_t6.set_list_index(1);  // a choice redraws the chart
    EXPECT_EQ(w.Cb_t6.text(), "正常");
    EXPECT_FALSE(w.light_sensitive());
}
