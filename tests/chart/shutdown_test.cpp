// Closing the chart window and the files it saves: the user-drawn lines of a
// stock, the sub-pane count and the intraday refresh list.

#include <gtest/gtest.h>

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program_end.h"
#include "app/shell_state.h"
#include "chart/chart_state.h"
#include "chart/shell/f_pan.h"
#include "chart/shell/saved_files.h"
#include "chart/shell/startup_files.h"
#include "chart/windows.h"
#include "common/stock_list.h"
#include "common/save_files.h"
#include "common/text_file.h"
#include "data/db/connection.h"
#include "data/db/folders.h"
#include "support/child_process.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "support/temp_dir.h"
#include "ui/timer.h"
#include "ui_support/harness.h"

namespace {

class SavedChartFiles : public ui::test::WindowTest {
protected:
    SavedChartFiles() {
        chart::chart_state() = chart::ChartState{};
        platform.clock.set(2014, 1, 6, 10, 0, 0);
    }
    ~SavedChartFiles() override { chart::chart_state() = chart::ChartState{}; }

    // Three lines held for a stock.
    static void draw_three_lines(chart::ChartState& s) {
        s.cut_count = 3;
        s.cut_pts[1] = {1, 1030102, 61.55f, 1030115, 65.2f};
        s.cut_pts[2] = {0, 1021231, 58, 1030103, 0.05f};
        s.cut_pts[3] = {1, 941227, 120.5f, 1130315, 1234.56f};
        s.cut_styles[1] = ui::RGB(255, 0, 0);
        s.cut_styles[2] = ui::RGB(0, 128, 255);
        s.cut_styles[3] = 0;
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(SavedChartFiles, LinesOfAStockRoundTripAndGoWhenCleared) {
    chart::ChartState& s = chart::chart_state();
    const auto file = folder.file("cut\\2330.hst");

    // Showing 2330 (no file yet), drawing three lines, then showing 1101.
    EXPECT_FALSE(chart::change_cut_stock(s, "2330"));
    EXPECT_EQ(s.cut_stk, "2330");
    EXPECT_EQ(s.cut_count, 0);
    draw_three_lines(s);
    EXPECT_FALSE(chart::change_cut_stock(s, "1101"));
    EXPECT_EQ(s.cut_stk, "1101");
    EXPECT_EQ(s.cut_count, 0);
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto lines = common::read_lines(file.string());
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], "1030102");
    EXPECT_EQ(lines[2], "61.55");
    EXPECT_EQ(lines[5], std::to_string(ui::RGB(255, 0, 0)));
    EXPECT_FALSE(std::filesystem::exists(folder.file("cut\\1101.hst")));  // 1101 had no lines to load

    // Back on 2330: the three lines with their kinds, dates, prices and colours.
    chart::ChartState drawn;
    draw_three_lines(drawn);
    EXPECT_FALSE(chart::change_cut_stock(s, "2330"));
    ASSERT_EQ(s.cut_count, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(s.cut_pts[i], drawn.cut_pts[i]) << i;
        EXPECT_EQ(s.cut_styles[i], drawn.cut_styles[i]) << i;
    }

    // Showing the same stock again reads nothing anew.
    s.cut_count = 1;
    EXPECT_FALSE(chart::change_cut_stock(s, "2330"));
    EXPECT_EQ(s.cut_count, 1);

    // All lines cleared: the file goes at the next save; then nothing happens.
    s.cut_count = 0;
    chart::save_cut_lines(s);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_NO_THROW(chart::save_cut_lines(s));

    // Nothing held for a stock (cut_stk empty) or a text that is no code.
    s.cut_stk.clear();
    draw_three_lines(s);
    chart::save_cut_lines(s);
    s.cut_stk = "..\\x";
    chart::save_cut_lines(s);
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("cut")));
    EXPECT_TRUE(std::filesystem::exists(folder.data()));
}

TEST_F(SavedChartFiles, ABrokenLineFileKeepsItsWholeLines) {
    chart::ChartState& s = chart::chart_state();
    folder.write_file("cut\\2330.hst", "1\r\n1030102\r\n10\r\n1030103\r\n11\r\n255\r\n0\r\n1030104\r\nx\r\n");
    const auto problem = chart::change_cut_stock(s, "2330");
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("2330.hst"), std::string::npos);
    EXPECT_EQ(s.cut_count, 1);
    EXPECT_EQ(s.cut_pts[1][4], 11);
    EXPECT_EQ(s.cut_styles[1], 255);
}

class ChartClosing : public SavedChartFiles {
protected:
    ChartClosing() {
        chart::register_windows();
        app::shell() = app::ShellState{};
        common::stock_list() = common::StockList{};
        folder.add_stock("2330", "台積電");
        folder.add_day_bars("2330", {{"A30103", 14, 14.5, 13.8, 14.1, 800, 0.1}});
        common::stock_list().stk_list[0] = "2330  台積電";
    }
    ~ChartClosing() override {
        app::shell() = app::ShellState{};
        common::stock_list() = common::StockList{};
    }
    chart::f_pan& open() { return static_cast<chart::f_pan&>(ui::show_form("f_pan")); }

    // The chart window open and holding what it saves at closing: three
    // lines of 2330, four sub-panes, two stocks in the refresh list.
    chart::f_pan& open_holding_what_it_saves() {
        chart::f_pan& w = open();
        chart::ChartState& s = chart::chart_state();
        s.cut_stk = "2330";
        draw_three_lines(s);
        w.T_tec_num.set_text("4");
        s.onstk_count = 2;
        s.onstk_pts[1] = {1101, 36000.25f};
        s.onstk_pts[2] = {2330, 36100};
        return w;
    }
};

TEST_F(ChartClosing, SavesLinesPaneCountAndRefreshListForTheNextOpening) {
    chart::f_pan& w = open_holding_what_it_saves();
    chart::ChartState& s = chart::chart_state();
    std::filesystem::remove_all(folder.file("cut"));  // a missing folder is made again

    EXPECT_TRUE(w.unload());
    EXPECT_TRUE(ui::test::messages().empty());
    EXPECT_EQ(s.main_drag_on, 0);
    EXPECT_EQ(common::read_lines(folder.file("cut\\2330.hst").string()).size(), 18u);
    EXPECT_EQ(common::read_lines(folder.file("pan_info.txt").string()), std::vector<std::string>{"\"4\""});
    EXPECT_EQ(common::read_lines(folder.file("onstk.inf").string()),
              (std::vector<std::string>{"\"0106\"", "\"1101\"", "\"36000.25\"", "\"2330\"", "\"36100\""}));

    // The next opening on the same day reads them back.
    chart::Problems problems;
    EXPECT_EQ(chart::read_pan_count(folder.file("pan_info.txt")), 4);
    const auto pts = chart::read_onstk(folder.file("onstk.inf"), "0106", problems);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0][1], 36000.25f);
    EXPECT_TRUE(problems.empty());
    chart::f_pan& again = open();
    EXPECT_EQ(chart::chart_state().tec_pane_count, 4);
    EXPECT_EQ(chart::chart_state().onstk_count, 2);

    // An empty list and a typed 9: the date line only; the next opening falls back to 3.
    again.T_tec_num.set_text("9");
    chart::chart_state().onstk_count = 0;
    EXPECT_TRUE(again.unload());
    EXPECT_EQ(common::read_lines(folder.file("onstk.inf").string()), std::vector<std::string>{"\"0106\""});
    EXPECT_EQ(chart::read_pan_count(folder.file("pan_info.txt")), 3);
}

TEST_F(ChartClosing, ABrokenLineFileIsNamedOnceTheChartIsDrawn) {
    folder.write_file("cut\\2330.hst", "1\r\n1030102\r\n10\r\n1030103\r\n11\r\n255\r\n0\r\n1030104\r\nx\r\n");
    ui::test::answer_next_message(ui::Button::ok);
    chart::f_pan& w = open();
    w.Timer1.tick();  // the first drawing
    ui::do_events();
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_NE(ui::test::messages()[0].text.find("2330.hst"), std::string::npos) << ui::test::messages()[0].text;
    EXPECT_EQ(chart::chart_state().cut_count, 1);
}

TEST_F(ChartClosing, EachFileIsSavedOnItsOwn) {
    chart::f_pan& w = open();
    chart::ChartState& s = chart::chart_state();
    s.cut_stk = "2330";
    draw_three_lines(s);
    // The line file cannot be written: a folder stands in its place.
    std::filesystem::create_directories(folder.file("cut\\2330.hst\\x"));
    ui::test::answer_next_message(ui::Button::ok);

    EXPECT_TRUE(w.unload());
    ASSERT_EQ(ui::test::messages().size(), 1u);
    EXPECT_NE(ui::test::messages()[0].text.find("畫線"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder.file("pan_info.txt")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("onstk.inf")));
}

// A data folder that takes no writes (a disc, a write-protected stick; the
// start-up told it, once): the chart reads from it, and its close saves
// nothing there and tells nothing; a settings file the chart makes when
// missing is left missing. The child runs as a user whom the
// folder's permissions bind (root writes in any folder) and makes its own
// folder, read-only once filled.
TEST_F(ChartClosing, DISABLED_ChildClosesTheChartOnAFolderThatTakesNoWrites) {
    namespace fs = std::filesystem;
    db::close_idle_connections();
    ASSERT_FALSE(fs::exists(folder.file("user.fan-shm")));
    const auto open_perms = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(folder.data(), open_perms & ~fs::perms::owner_write);
    ASSERT_EQ(db::folder_writes(folder.data()), db::FolderWrites::not_permitted);
    chart::f_pan& w = open_holding_what_it_saves();
    w.Timer1.tick();
    ui::do_events();
    EXPECT_EQ(w.L_stkno.caption(), "2330");
    EXPECT_TRUE(w.unload());
    EXPECT_TRUE(ui::test::messages().empty()) << ui::test::messages().front().text;
    EXPECT_FALSE(fs::exists(folder.file("pan_info.txt")));
    EXPECT_FALSE(fs::exists(folder.file("onstk.inf")));
    fs::permissions(folder.data(), open_perms);
}

TEST_F(ChartClosing, ItsCloseSavesNothingInAFolderThatTakesNoWritesAndTellsNothing) {
    test_support::TempDir out;  // the child's temporary folders go here
    std::filesystem::permissions(out.path(), std::filesystem::perms::all);
    const auto end = test_support::run_test_in_child(
        "ChartClosing.DISABLED_ChildClosesTheChartOnAFolderThatTakesNoWrites", {"TMPDIR=" + out.path().string()},
        out / "child.txt", test_support::ChildUser::unprivileged);
    EXPECT_TRUE(end.exited && end.code == 0) << end.code << ":\n" << end.output;
    // The main chart drew whole (it makes a missing settings file where it can).
    EXPECT_EQ(end.output.find("draw_main_chart"), std::string::npos) << end.output;
}

// The display lost: the toolkit says so and ends the program at once, its
// windows open. A copy of this test program (the DISABLED_ test, run only
// as such a copy) changes what the chart saves and ends that way, telling
// where its data folder is.
TEST_F(ChartClosing, DISABLED_ChildLosesTheDisplayWithTheChartOpen) {
    open_holding_what_it_saves();
    ui::do_events();
    app::save_at_close_when_display_lost();
    std::printf("data folder: %s\n", folder.data().c_str());
    std::fflush(stdout);
    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
    std::exit(1);
}

TEST_F(ChartClosing, ALostDisplayEndsTheProgramWithTheChartFilesSaved) {
    EXPECT_TRUE(app::is_lost_display_message("The X11 connection broke: I/O error (code 1)"));
    EXPECT_FALSE(app::is_lost_display_message("QXcbConnection: XCB error: 3 (BadWindow)"));

    test_support::TempDir out;  // the child's temporary folders go here
    const auto end = test_support::run_test_in_child("ChartClosing.DISABLED_ChildLosesTheDisplayWithTheChartOpen",
                                                     {"TMPDIR=" + out.path().string()}, out / "child.txt");
    EXPECT_TRUE(end.exited && end.code == 1) << end.code << ":\n" << end.output;
    EXPECT_EQ(end.output.find("AddressSanitizer"), std::string::npos) << end.output;
    const auto at = end.output.find("data folder: ");
    ASSERT_NE(at, std::string::npos) << end.output;
    const std::filesystem::path data = end.output.substr(at + 13, end.output.find('\n', at) - (at + 13));
    EXPECT_EQ(common::read_lines((data / "pan_info.txt").string()), std::vector<std::string>{"\"4\""});
    EXPECT_EQ(common::read_lines((data / "onstk.inf").string()),
              (std::vector<std::string>{"\"0106\"", "\"1101\"", "\"36000.25\"", "\"2330\"", "\"36100\""}));
    EXPECT_EQ(common::read_lines((data / "cut" / "2330.hst").string()).size(), 18u);
    // Each file was replaced whole: no temporary file is left beside them.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
        EXPECT_FALSE(common::is_temp_file_name(entry.path().filename().string())) << entry.path();
}

}  // namespace
