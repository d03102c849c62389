// The chart window's poller: the command words of the mailbox, the minute
// period, the index commentary and the indicator-list requests, in the
// order one tick serves them, and what a failing request does.

#include <gtest/gtest.h>

#include "chart/chart_window_test.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/render/panes.h"
#include "chart/shell/f_pan.h"
#include "chart/windows.h"
#include "common/records.h"
#include "common/text_file.h"
#include "common/stock_list.h"
#include "data/download/download_state.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui/form.h"
#include "ui/picture.h"
#include "ui_support/harness.h"

namespace {

namespace col = chart::col;

void write_records(const std::filesystem::path& file, std::initializer_list<std::string> texts) {
    common::RecordWriter w;
    for (const auto& t : texts) w.text_line(t);
    w.save(file.string());
}

class Poller : public ChartWindowTest {
protected:
    Poller() {
        add_two_stocks();
        folder.add_stock("000", "加權指數");
        folder.add_day_bars("000", {{"A30101", 8600, 8650, 8580, 8611, 90},
                                    {"A30102", 8611, 8640, 8590, 8620, 95},
                                    {"A30103", 8620, 8660, 8600, 8650, 99}});
        folder.add_min_bars("000", {{"A30103", "0900", 8620, 8630, 8615, 8625, 10},
                                    {"A30103", "0905", 8625, 8640, 8620, 8635, 12},
                                    {"A30103", "0910", 8635, 8650, 8630, 8645, 14}});
    }
};

TEST_F(Poller, ATickServesTheWordThenTheMinutePeriodThenTheCommentary) {
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    EXPECT_EQ(app::shell().pan_command, "");  // "chg_wall" of the start-up served

    common::stock_list().stk_list[0] = "2330  台積電";
    app::shell().pan_command = "rep_dbclick";
    // Two five-minute rows of a minute chart: 09:00-09:05 and 09:10-09:15.
    s.min_count = 2;
    s.min_series(1, col::date) = s.min_series(2, col::date) = 1030103;
    s.min_series(1, col::mark) = 905;
    s.min_series(2, col::mark) = 915;
    s.minute_period = 10;
    s.ana_request = -1;
    s.ana_date = "1030102";
    s.ana_long_signal = 3;
    s.right_blank = 0;

    w.Timer1.tick();

    // 1. The stock handed over was loaded and shown at its newest bar.
    EXPECT_EQ(app::shell().pan_command, "");
    EXPECT_EQ(s.handover_on, 0);
    // 2. Then the bars of the requested period were built from the rows there.
    EXPECT_EQ(s.period_mode, 10);
    EXPECT_EQ(s.last_bar, 2);
    // 3. Then the commentary loaded the index, in the minute period shown by
    //    then: its five-minute rows, and a new request for the next tick.
    EXPECT_EQ(s.cur_stk, "000  加權指數");
    EXPECT_EQ(w.L_stkno.caption(), "000 ");
    EXPECT_EQ(s.day_count, 3);
    EXPECT_EQ(s.min_count, 3);
    EXPECT_EQ(s.minute_period, 30);
    EXPECT_EQ(s.keep_date, "1030102");
    EXPECT_EQ(s.keep_blank, 0);
    EXPECT_EQ(s.right_blank, 0);  // its drawing kept the view with keep_blank
    EXPECT_EQ(s.keep_date_on, 0);
    EXPECT_EQ(s.ana_long_signal, 0);
    EXPECT_EQ(s.ana_request, 0);
    EXPECT_EQ(common::stock_list().stk_list[0], "2330  台積電");

    w.Timer1.tick();
    EXPECT_EQ(s.period_mode, 30);
    EXPECT_EQ(s.minute_period, 0);
}

TEST_F(Poller, AnUnknownWordStaysWhileTheRequestsAreServed) {
    write_records(folder.file("tec_1.inf"), {"KD", "RSI"});
    folder.insert(db::Database::comb, "tec", {{"tec_name", "KD"}, {"tec_no", 6}, {"seq", 1}});
    folder.insert(db::Database::comb, "tec", {{"tec_name", "RSI"}, {"tec_no", 7}, {"seq", 2}});
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    w.VScroll1.set_max(10);
    w.VScroll1.set_value(4);

    app::shell().pan_command = "rep_DBclick";
    s.minute_period = 5;
    app::shell().tec_changed = true;
    w.Timer1.tick();

    EXPECT_EQ(app::shell().pan_command, "rep_DBclick");
    EXPECT_EQ(s.period_mode, 5);
    EXPECT_EQ(s.minute_period, 0);
    EXPECT_FALSE(app::shell().tec_changed);
    EXPECT_EQ(s.tec_count, 2);
    EXPECT_EQ(s.tec_list_no[2], 7);
    EXPECT_EQ(w.VScroll1.value(), 1);
    EXPECT_EQ(w.VScroll1.max(), 1);

    w.Timer1.tick();
    EXPECT_EQ(app::shell().pan_command, "rep_DBclick");
    EXPECT_EQ(s.cur_stk, "1101  台泥");
}

TEST_F(Poller, NewDataOfADownloadReloadsTheShownStockOnce) {
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    ASSERT_EQ(s.cur_stk, "1101  台泥");
    ASSERT_EQ(s.day_count, 2);

    // An import adds a day while the chart is open.
    folder.add_day_bars("1101", {{"A30106", 14.8, 15.2, 14.6, 15.1, 1000}});
    w.Timer1.tick();
    EXPECT_EQ(s.day_count, 2);  // nothing handed over yet

    data::download_shared().new_data_imported = true;
    w.Timer1.tick();
    EXPECT_FALSE(data::download_shared().new_data_imported);
    EXPECT_EQ(s.day_count, 3);
    EXPECT_EQ(s.last_bar_date, "A30106");
    EXPECT_EQ(s.end_bar, s.last_bar);
    EXPECT_EQ(s.cur_stk, "1101  台泥");
    EXPECT_TRUE(ui::test::messages().empty());
}

TEST_F(Poller, AStockThatCannotBeShownIsToldOnceAndTheChartKeepsItsStock) {
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    common::stock_list().stk_list[0] = "9999  無此股";
    app::shell().pan_command = "rep_dbclick";
    ui::test::answer_next_message(ui::Button::ok);

    w.Timer1.tick();
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_NE(ui::test::messages()[0].text.find("9999"), std::string::npos);
    EXPECT_EQ(app::shell().pan_command, "");
    EXPECT_EQ(s.handover_on, 0);
    EXPECT_EQ(s.cur_stk, "1101  台泥");
    EXPECT_EQ(w.L_stkno.caption(), "1101");
    EXPECT_EQ(s.day_count, 2);

    w.Timer1.tick();
    EXPECT_EQ(ui::test::messages().size(), 1u);
}

TEST_F(Poller, LayoutWords) {
    struct Case {
        const char* word;
        bool newest;     // end_bar = last_bar
        int blank;       // right_blank afterwards
        bool cross_off;  // the cross-hair leaves every pane
    };
    const Case cases[] = {
        {"chg_wall", true, 4, false},
        {"main_rate_change", false, 0, true},
        {"chg_tec", false, 0, false},
        {"show_ans6", true, 0, false},  // the stock reloaded by its period switch
    };
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    // The start-up's "chg_wall" built the pane backgrounds.
    chart::background_writes(true);
    EXPECT_TRUE(std::filesystem::exists(folder.file("mm.jpg")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("d4r.jpg")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        s.end_bar = 1;
        s.right_blank = 0;
        s.recalc_flag = 0;
        s.cross_x = 100;
        s.cross_y.fill(50);
        app::shell().pan_command = c.word;
        w.Timer1.tick();
        EXPECT_EQ(app::shell().pan_command, "");
        EXPECT_EQ(s.end_bar, c.newest ? s.last_bar : 1);
        EXPECT_EQ(s.right_blank, c.blank);
        EXPECT_EQ(s.cross_x, c.cross_off ? -80 : 100);
        EXPECT_EQ(s.cross_y[5], c.cross_off ? -80 : 50);
    }
    EXPECT_EQ(s.cur_stk, "1101  台泥");
}

// A resize's background files are written while the panes are drawn; by
// the time the window has closed every file holds the newest resize's
// picture, whole, and a file that could not be written has been told.
TEST_F(Poller, AResizesBackgroundFilesAreWrittenByTheCloseAndAFailureIsTold) {
    chart::f_pan& w = open();
    chart::background_writes(true);
    const std::filesystem::path blocked = folder.file("d1l.jpg");
    std::filesystem::remove(blocked);
    std::filesystem::create_directory(blocked);
    ui::test::answer_next_message(ui::Button::ok);
    for (const int taller : {150, 300}) {
        app::shell().pan_area_h = static_cast<std::int16_t>(app::shell().pan_area_h + taller);
        app::shell().pan_command = "main_rate_change";
        w.Timer1.tick();
    }
    std::vector<std::pair<std::filesystem::path, ui::Picture>> newest;
    for (chart::Pane p : chart::kBackgroundPanes) {
        const std::filesystem::path file = folder.file(chart::background_file_name(p));
        if (file != blocked) newest.emplace_back(file, chart::pane_background(file));
    }
    w.unload();
    for (const auto& [file, picture] : newest) {
        SCOPED_TRACE(file.string());
        ASSERT_FALSE(picture.empty());
        EXPECT_EQ(common::read_file_bytes(file.string()), picture.bmp_bytes());
    }
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_EQ(ui::test::messages()[0].text, "d1l.jpg: 無法寫入背景檔：無法取代檔案（同名的資料夾已存在）\n");
}

TEST_F(Poller, DeskSettingsAgain) {
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    common::RecordWriter desk;
    for (int i = 1; i <= 50; ++i) {
        desk.text_line(i == 35   ? std::to_string(ui::RGB(0, 0, 255))
                       : i == 38 ? std::to_string(ui::RGB(255, 0, 0))
                       : i == 45 ? "123"
                       : i == 49 ? std::to_string(ui::RGB(0, 255, 0))
                       : i == 48 ? std::to_string(ui::RGB(1, 2, 3))
                                 : "x");
    }
    desk.save(folder.file("intable.fng").string());
    // Unlike the start-up, the desk dialog's change leaves the tips as they are.
    const ui::Color tip_before = w.L_tip[0].fore_color();
    app::shell().pan_command = "chg_setup";
    w.Timer1.tick();
    EXPECT_EQ(app::shell().pan_command, "");
    EXPECT_EQ(s.desk_setup[45], "123");
    EXPECT_EQ(s.frame_color, 123);
    EXPECT_EQ(w.C_tmp_stk.back_color(), ui::RGB(0, 0, 255));
    EXPECT_EQ(w.L_stkno.fore_color(), ui::RGB(255, 0, 0));
    EXPECT_EQ(w.L_eps.fore_color(), ui::RGB(0, 255, 0));
    EXPECT_EQ(w.L_mao.fore_color(), ui::RGB(0, 255, 0));
    EXPECT_EQ(w.L_tip[0].fore_color(), tip_before);
}

TEST_F(Poller, ACommentaryWhileTheIndexIsShownDoesNotReloadIt) {
    common::stock_list().stk_list[0] = "000  加權指數";
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    ASSERT_EQ(s.day_count, 3);
    s.day_count = 77;  // a reload would set it back to 3
    s.ana_request = -1;
    s.ana_date = "1030102";
    w.Timer1.tick();
    EXPECT_EQ(s.day_count, 77);
    EXPECT_EQ(s.ana_request, 0);
    EXPECT_EQ(s.keep_date_on, 0);
}

}  // namespace
