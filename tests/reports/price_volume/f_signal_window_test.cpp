// The signal-list windows over a small market: what the golden/death cross
// window opens on, its picture, the query dialog, re-queries, row clicks
// and the selection commands, and the eight-column on-volume window.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/shell_state.h"
#include "app/windows.h"
#include "common/dialog_protocol.h"
#include "common/stock_list.h"
#include "common/stock_list_file.h"
#include "common/text_file.h"
#include "reports/frame/f_report.h"
#include "reports/frame/rep_files.h"
#include "reports/frame/report_window_probe.h"
#include "reports/windows.h"
#include "support/data_folder.h"
#include "support/scoped_platform.h"
#include "ui_support/harness.h"

namespace reports {
namespace {

using ui::test::cell;

// 30 golden crosses (1101..1130, up 0.5) and 10 death crosses (5101..5110,
// down 0.3) on B31220; one golden cross (2330) on B31219.
class PriceSignalWindowTest : public ui::test::WindowTest {
protected:
    PriceSignalWindowTest() {
        app::register_windows();
        register_windows();
        common::dialog_vars() = common::DialogVars{};
        std::vector<db::Params> names, quotes, marks;
        auto add = [&](const std::string& code, const char* day, const char* mark, double diff) {
            names.push_back({code, "股" + code, 1});
            quotes.push_back({code, day, 20.0, diff, 1500.0, ""});
            marks.push_back({code, day, mark, "U", 1234.5});
        };
        for (int i = 1; i <= 30; ++i) add(std::to_string(1100 + i), "B31220", "G", 0.5);
        for (int i = 1; i <= 10; ++i) add(std::to_string(5100 + i), "B31220", "D", -0.3);
        add("2330", "B31219", "G", 1);
        folder.insert_rows(db::Database::comb, "stkname", {"stk_no", "stk_name", "market"}, names);
        folder.insert_rows(db::Database::comb, "alldata",
                           {"stk_no", "stk_date", "stk_c", "stk_diff", "stk_qty", "stk_ud"}, quotes);
        folder.insert_rows(db::Database::comb, "alldata",
                           {"stk_no", "stk_date", "stk_c", "stk_diff", "stk_qty", "stk_ud"},
                           {{"2330", "B31220", 500.0, 0.0, 100.0, ""}});
        folder.insert_rows(db::Database::comb, "wisescan",
                           {"stk_no", "stk_date", "ma_cross_mark", "withqty_mark", "ma10"}, marks);
    }
    ~PriceSignalWindowTest() override {
        common::dialog_vars() = common::DialogVars{};
        app::shell() = app::ShellState{};
        common::stock_list().stk_list[0].clear();
    }

    ReportWindow& open(const char* name = "F_rep_22") { return static_cast<ReportWindow&>(ui::show_form(name)); }
    // 另查 answered with a day picked in the date picker (none: the latest day).
    void query(ReportWindow& w, const std::string& picked) {
        test::answer_date_query("F_rep22_query", picked);
        ui::test::click(w.C_req);
    }

    test_support::ScopedPlatform platform;
    test_support::DataFolder folder;
};

TEST_F(PriceSignalWindowTest, OpensOnTheLatestDayWithBothListsAndIsPictured) {
    ReportWindow& w = open();
    EXPECT_EQ(w.caption(), "黃金/死亡交叉");
    EXPECT_NEAR(w.client_width(), 15240, 15);
    EXPECT_NEAR(w.client_height(), 9930, 15);
    EXPECT_EQ(w.L_title.caption(), "均線黃金/死亡交叉 [1131220]");
    EXPECT_EQ(w.L_total_page.caption(), "2");
    EXPECT_EQ(cell(w.MSF[0], 0, 1), "股　　票");
    EXPECT_EQ(cell(w.MSF[1], 0, 5), "均線交叉");
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "1101 股1101");
    EXPECT_EQ(cell(w.MSF[0], 1, 3), "△0.50");
    EXPECT_EQ(cell(w.MSF[0], 1, 4), "1500");
    EXPECT_EQ(cell(w.MSF[1], 10, 0), "10");
    EXPECT_EQ(cell(w.MSF[1], 11, 1), "");
    EXPECT_EQ(w.MSF[0].col_alignment(3), ui::CellAlign::right_center);
    for (const ui::Grid& g : w.MSF) {
        EXPECT_EQ(g.visible_rows(), 25);
        EXPECT_EQ(g.left_col(), 0);
    }
    ui::test::click(w.C_last);
    EXPECT_EQ(cell(w.MSF[0], 5, 0), "30");
    EXPECT_EQ(cell(w.MSF[1], 1, 1), "");  // the death crosses end on page 1
    ui::test::click(w.C_top);

    const std::string path = (QCoreApplication::applicationDirPath() + "/report_golden_death_cross.png").toStdString();
    ASSERT_TRUE(ui::test::save_png(w, path));
    const test::WindowPicture pic(path);
    ASSERT_FALSE(pic.img.isNull());
    // Header blue over grid 0, the shadow right of grid 1, the desk below.
    EXPECT_EQ(pic.px(825 + 30, 930 + 30), palette::header_back);
    EXPECT_EQ(pic.px(14430, 5000), ui::RGB(128, 128, 128));
    EXPECT_EQ(pic.px(300, 9800), ui::colors::white);
    // Red label text in the last column of grid 0's first row, dark green in grid 1's.
    const double label_left = 6720 * 0.82;
    EXPECT_TRUE(pic.has_ink(825 + label_left, 930 + 300, 6720 * 0.17,
                            [](ui::Color c) { return ui::red_of(c) > 200 && ui::green_of(c) < 80; }));
    EXPECT_TRUE(pic.has_ink(7635 + label_left, 930 + 300, 6720 * 0.17, [](ui::Color c) {
        return ui::green_of(c) > 40 && ui::red_of(c) < 40 && ui::blue_of(c) < 40;
    }));
}

TEST_F(PriceSignalWindowTest, ReQueriesTakeTheDayTheDialogWrites) {
    ReportWindow& w = open();
    const std::string file = folder.file("rep22.txt").string();
    ui::test::click_cell(w.MSF[0], 2, 0);
    ASSERT_EQ(w.rep_sel[0][2], "1102 股1102");

    // The latest day again: the file holds it, nothing is recomputed.
    query(w, "");
    EXPECT_EQ(common::read_file_bytes(file), "\"B31220\"\r\n");
    EXPECT_EQ(w.rep_sel[0][2], "1102 股1102");

    // A picked day after the year 2010 is written with its year letter;
    // the window computes it and drops the selection.
    query(w, "1131219");
    EXPECT_EQ(common::read_file_bytes(file), "\"B31219\"\r\n");
    EXPECT_EQ(w.L_title.caption(), "均線黃金/死亡交叉 [1131219]");
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "2330 股2330");
    EXPECT_EQ(w.L_total_page.caption(), "1");
    EXPECT_TRUE(w.rep_sel[0][2].empty());

    query(w, "1070625");
    EXPECT_EQ(common::read_file_bytes(file), "\"A70625\"\r\n");
    EXPECT_EQ(w.L_title.caption(), "均線黃金/死亡交叉 [1070625]");
    EXPECT_EQ(w.L_total_page.caption(), "0");
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "");
    query(w, "941227");
    EXPECT_EQ(common::read_file_bytes(file), "\"941227\"\r\n");

    // Cancelled: the file and the window stay.
    test::answer_date_query("F_rep22_query", "", true);
    ui::test::click(w.C_req);
    EXPECT_FALSE(common::dialog_vars().query_ok);
    EXPECT_EQ(common::read_file_bytes(file), "\"941227\"\r\n");

    // A failed computation is reported and leaves date, title and grids.
    query(w, "");
    folder.exec(db::Database::comb, "drop table wisescan");
    ui::test::click_cell(w.MSF[0], 1, 0);
    ui::test::answer_next_message(ui::Button::ok);
    query(w, "1131219");
    EXPECT_EQ(w.rep_date, "B31220");
    EXPECT_EQ(w.L_title.caption(), "均線黃金/死亡交叉 [1131220]");
    EXPECT_EQ(cell(w.MSF[0], 1, 1), "1101 股1101");
    EXPECT_EQ(w.rep_sel[0][1], "1101 股1101");
}

TEST_F(PriceSignalWindowTest, HeaderAndEmptyRowsTakeNoClicks) {
    ReportWindow& w = open();
    ui::test::click(w.C_next);
    common::dialog_vars().quick_view_on = true;
    // A header click on page 2 names no row (not the last row of page 1).
    ui::test::click_cell(w.MSF[0], 0, 2);
    EXPECT_TRUE(w.rep_sel[0][25].empty());
    EXPECT_EQ(w.MSF[0].cell_back_color(0, 0), palette::header_back);
    // Empty rows of grid 1: neither painted, stored nor handed to the chart.
    common::stock_list().stk_list[0] = "2330 台積電";
    ui::test::double_click_cell(w.MSF[1], 3, 2);
    EXPECT_NE(w.MSF[1].cell_back_color(3, 0), palette::selection);
    EXPECT_TRUE(w.rep_sel[1][28].empty());
    EXPECT_EQ(common::stock_list().stk_list[0], "2330 台積電");
    EXPECT_EQ(app::shell().pan_command, "");
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "");
    // A stock row: handed over, its selection left as it was.
    ui::test::double_click_cell(w.MSF[0], 1, 2);
    EXPECT_TRUE(w.rep_sel[0][26].empty());
    EXPECT_EQ(common::stock_list().stk_list[0], "1126 股1126");
    EXPECT_EQ(app::shell().pan_command, "rep_dbclick");
    EXPECT_EQ(common::dialog_vars().quick_view_stk, "1126 股1126");
    EXPECT_EQ(common::dialog_vars().quick_view_date, "B31220");
}

TEST_F(PriceSignalWindowTest, SelectionCommandsWorkOnTheShownPageAndSaveUnderTheReportsWord) {
    ReportWindow& w = open();
    // A page typed without Enter is not the page the commands work on.
    w.T_page.set_text("2");
    ui::test::click(w.C_page);
    EXPECT_EQ(w.rep_page, 1);
    EXPECT_EQ(w.T_page.text(), "1");
    EXPECT_EQ(w.rep_sel[0][1], "1101 股1101");
    EXPECT_TRUE(w.rep_sel[0][26].empty());
    EXPECT_EQ(w.MSF[0].cell_back_color(25, 0), palette::selection);
    // 反選 keeps the whole stock text.
    ui::test::click(w.C_inv);
    ui::test::click(w.C_inv);
    EXPECT_EQ(w.rep_sel[1][10], "5110 股5110");
    EXPECT_TRUE(w.rep_sel[1][11].empty());
    w.T_page.set_text("abc");
    ui::test::click(w.C_cls);
    EXPECT_EQ(w.rep_page, 1);
    EXPECT_TRUE(w.rep_sel[0][1].empty());

    ui::test::click(w.C_all);
    std::string proposed;
    ui::test::on_modal("F_save_stock", [&](ui::Form& f) {
        proposed = common::dialog_vars().file_dlg_path;
        common::dialog_vars().file_dlg_path = "C:\\tovek\\cross.sel";
        f.unload();
    });
    ui::test::answer_next_message(ui::Button::ok);
    ui::test::click(w.C_tmp);
    EXPECT_EQ(proposed, "1220黃金死亡交叉");
    const auto saved = common::read_stock_list(folder.file("cross.sel").string());
    ASSERT_EQ(saved.size(), 40u);  // 30 golden crosses, then 10 death crosses
    EXPECT_EQ(saved.front(), "1101 股1101");
    EXPECT_EQ(saved.back(), "5110 股5110");

    // The page box message of these windows.
    ui::test::answer_next_message(ui::Button::ok);
    w.T_page.set_text("x");
    ui::test::press_key(w.T_page, ui::keys::enter);
    EXPECT_EQ(ui::test::messages().back().text, "必須為數字!!");
}

TEST_F(PriceSignalWindowTest, TheOnVolumeWindowShowsEightColumns) {
    ReportWindow& w = open("F_rep_36");
    EXPECT_EQ(w.caption(), "帶量上漲/下跌");
    EXPECT_EQ(w.MSF[0].cols(), 8);
    EXPECT_EQ(cell(w.MSF[0], 0, 6), "10日均量");
    EXPECT_EQ(cell(w.MSF[0], 1, 4), "2.56%");  // 0.5 over 19.5
    EXPECT_EQ(cell(w.MSF[0], 1, 6), "1234");
    EXPECT_EQ(cell(w.MSF[0], 1, 7), " 帶量紅K");
    EXPECT_EQ(w.L_total_page.caption(), "2");
    EXPECT_EQ(w.MSF[0].visible_rows(), 25);
    EXPECT_EQ(w.MSF[0].left_col(), 0);
}

}  // namespace
}  // namespace reports
